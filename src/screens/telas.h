#pragma once

#include <QDialog>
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

// Places a secondary screen on the handheld's display.
void ajustarTela(QWidget* tela);

// Whether a control can take the focus now: shown and enabled.
bool podeReceberFoco(const QWidget* controle);
