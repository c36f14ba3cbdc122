#pragma once

#include "fluxos.h"

#include <QList>
#include <QWidget>

#include <functional>

class QFrame;
class QKeyEvent;
class QLabel;
class QPushButton;
class QVBoxLayout;
class DadosDoColetor;

// The main menu and main window: closing it ends the program. Its flow buttons are those of
// fluxosDoMenu(), each shown while the operator's permission allows it. Its foot tells who is logged in,
// how many label reads wait for the server, and whether the server answered the last call made to it.
class TelaMenu : public QWidget {
    Q_OBJECT
public:
    explicit TelaMenu(DadosDoColetor& dados, QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
    // A button's digit presses it; Enter presses the button that has the focus.
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct BotaoDeFluxo {
        const FluxoDoMenu* fluxo;
        QPushButton* botao;
    };
    struct Tecla {
        int tecla;
        QPushButton* botao;
    };

    void criarControles();
    QVBoxLayout* colunaDe(const FluxoDoMenu& fluxo) const;
    void conectar();
    void preparar();
    void aoAtivar();
    void onBtnLoginClicked();
    void onBtnConfigClicked();
    void onBtnLeiturasPendentesClicked();
    void onBtnSairClicked();
    void abrirFluxo(const FluxoDoMenu& fluxo);
    bool permitido(const FluxoDoMenu& fluxo) const;
    // Opens a screen from the menu; the menu is brought up to date when it closes, even after an error.
    void abrir(const std::function<void()>& abrirTela);
    // Shows the buttons the operator may use: at activation those that follow it (AoAtivar), when the login
    // screen closes every one.
    void aplicarPermissoes(FluxoDoMenu::Visibilidade momento);
    void criarSituacao();
    void darTeclas();
    void mostrarOperador();
    void mostrarLeituras();
    void mostrarConexao();

    DadosDoColetor& m_dados;
    // The server's address as the settings gave it when the menu was last active; empty when unreadable.
    QString m_endereco;

    QPushButton* btnSair;
    QPushButton* btnLogin;
    QPushButton* btnConfig;
    QWidget* pnlFigura;
    QLabel* lblBanner;
    QLabel* lblVersao;
    QFrame* pnlNaEmpresa;
    QLabel* lblNaEmpresa;
    QVBoxLayout* m_colunaNaEmpresa;
    QFrame* pnlSaiuDaEmpresa;
    QLabel* lblSaiuDaEmpresa;
    QVBoxLayout* m_colunaSaiuDaEmpresa;
    QList<BotaoDeFluxo> m_botoesDeFluxo;
    QPushButton* btnLeiturasPendentes;
    QWidget* pnlSituacao;
    QLabel* lblTituloOperador;
    QLabel* lblOperador;
    QPushButton* btnLoginRodape;
    QLabel* lblTituloLeituras;
    QLabel* lblLeituras;
    QLabel* lblServidor;
    QFrame* pnlRodape;
    QLabel* lblConexao;
    // The menu's key table: a digit a button.
    QList<Tecla> m_teclas;
};
