/*
 * Thin helpers over the window placement and the widgets' own state.
 */
#include "telas.h"

#include "windowplacement.h"

void ajustarTela(QWidget* tela) {
    platform::fillDisplay(tela, TamanhoDoProjeto);
}

bool podeReceberFoco(const QWidget* controle) {
    return controle->isVisible() && controle->isEnabled();
}
