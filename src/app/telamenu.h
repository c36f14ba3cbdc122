#pragma once

#include <QWidget>

#include <functional>

class QFrame;
class QLabel;
class QPushButton;
class DadosDoColetor;

// The main menu and main window: closing it ends the program.
class TelaMenu : public QWidget {
    Q_OBJECT
public:
    explicit TelaMenu(DadosDoColetor& dados, QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;

private:
    void criarControles();
    void conectar();
    void preparar();
    void aoAtivar();
    void onBtnLoginClicked();
    void onBtnConfigClicked();
    void onBtnExpedirClicked();
    void onBtnPaletizacaoClicked();
    void onBtnEntradaTunnelClicked();
    void onBtnDevolucoesClicked();
    void onBtnTransferenciaClicked();
    void onBtnLeiturasPendentesClicked();
    void onBtnSairClicked();
    // Opens a screen from the menu; the menu is brought up to date when it closes, even after an error.
    void abrir(const std::function<void()>& abrirTela);
    void aplicarPermissoes();

    DadosDoColetor& m_dados;

    QPushButton* btnSair;
    QPushButton* btnLogin;
    QPushButton* btnConfig;
    QLabel* lblBanner;
    QLabel* lblVersao;
    QFrame* pnlNaEmpresa;
    QLabel* lblNaEmpresa;
    QPushButton* btnEntradaTunnel;
    QPushButton* btnPaletizacao;
    QPushButton* btnExpedir;
    QFrame* pnlSaiuDaEmpresa;
    QLabel* lblSaiuDaEmpresa;
    QPushButton* btnDevolucoes;
    QPushButton* btnTransferencia;
    QPushButton* btnLeiturasPendentes;
    QPushButton* btnLoginRodape;
    QLabel* lblServidor;
    QFrame* pnlRodape;
};
