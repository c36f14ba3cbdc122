#pragma once

#include "permissoes.h"

#include <QWidget>

#include <functional>
#include <map>

class QFrame;
class QLabel;
class QPushButton;

// The main menu and main window: closing it ends the program.
class TFormInicio : public QWidget {
    Q_OBJECT
public:
    enum class Fluxo { Expedicao, Paletizacao, EntradaTunnel, Devolucoes, Transferencia };

    explicit TFormInicio(TPermissoesColetor& permissoes, QWidget* parent = nullptr);

    // The flows live in their own libraries; the program tells the menu how to open each.
    void setAbridorFluxo(Fluxo fluxo, std::function<void()> abrir);

protected:
    bool event(QEvent* event) override;

private:
    void FormCreate();
    void FormActivate();
    void BtnLoginClick();
    void BtnConfigClick();
    void btnSairClick();
    void abrirFluxo(Fluxo fluxo);
    void aplicarPermissoes();

    TPermissoesColetor& m_permissoes;
    std::map<Fluxo, std::function<void()>> m_abridores;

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
    QPushButton* Button1;
    QLabel* lblServidor;
    QFrame* Panel1;
};
