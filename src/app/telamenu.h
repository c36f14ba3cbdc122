#pragma once

#include <QWidget>

#include <functional>

class QFrame;
class QLabel;
class QPushButton;
class TDMDados;

// The main menu and main window: closing it ends the program.
class TFormInicio : public QWidget {
    Q_OBJECT
public:
    explicit TFormInicio(TDMDados& dados, QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;

private:
    void criarControles();
    void conectar();
    void FormCreate();
    void FormActivate();
    void BtnLoginClick();
    void BtnConfigClick();
    void BtnExpedirClick();
    void BtnPaletizacaoClick();
    void BtnEntradaTunnelClick();
    void BtnDevolucoesClick();
    void btnTransferenciaClick();
    void btnLeiturasPendentesClick();
    void btnSairClick();
    // Opens a screen from the menu; the menu is brought up to date when it closes, even after an error.
    void abrir(const std::function<void()>& abrirTela);
    void aplicarPermissoes();

    TDMDados& m_dados;

    QPushButton* btnSair;
    QPushButton* BtnLogin;
    QPushButton* BtnConfig;
    QLabel* Image1;
    QLabel* Label3;
    QFrame* Panel2;
    QLabel* Label1;
    QPushButton* BtnEntradaTunnel;
    QPushButton* BtnPaletizacao;
    QPushButton* BtnExpedir;
    QFrame* Panel3;
    QLabel* Label2;
    QPushButton* BtnDevolucoes;
    QPushButton* btnTransferencia;
    QPushButton* btnLeiturasPendentes;
    QPushButton* Button1;
    QLabel* lblServidor;
    QFrame* Panel1;
};
