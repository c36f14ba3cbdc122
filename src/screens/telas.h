#pragma once

#include <QDialog>
#include <QSize>
#include <QString>

#include <memory>
#include <utility>

class QWidget;

// Opens a fresh screen modally and destroys it when it closes, also when
// showing it ended with an error.
template <class Tela, class... Args> void abrirTela(Args&&... args) {
    std::unique_ptr<Tela> tela(new Tela(std::forward<Args>(args)...));
    // A visible window cannot be shown modally: some screens show themselves while being built.
    tela->setVisible(false);
    tela->exec();
}

// The handheld's display the screens are laid out for. A larger display shows them scaled, at about this
// width and taller: their layouts give the extra height to their grids and logs.
inline constexpr QSize TamanhoDoProjeto(240, 320);

// Gives a window (the menu, a screen) the whole display: the screen, or on a desktop the program's window.
void ajustarTela(QWidget* tela);

// Whether a control can take the focus now: shown and enabled.
bool podeReceberFoco(const QWidget* controle);
