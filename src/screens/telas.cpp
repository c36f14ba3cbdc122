#include "telas.h"

void ajustarTela(QWidget* tela) {
    tela->setGeometry(0, 0, 240, 300);
}

bool podeReceberFoco(const QWidget* controle) {
    return controle->isVisible() && controle->isEnabled();
}
