#include "telas.h"

#include <QLineEdit>

void AjustarTela(QWidget* tela)
{
    tela->setGeometry(0, 0, 240, 300);
}

bool PodeReceberFoco(const QWidget* controle)
{
    return controle->isVisible() && controle->isEnabled();
}

QString& UltimaLeitura()
{
    static QString ultima;
    return ultima;
}

bool LeituraNova(QLineEdit* edit)
{
    const QString texto = edit->text();
    if (texto == UltimaLeitura()) {
        edit->clear();
        edit->setFocus();
        return false;
    }
    UltimaLeitura() = texto;
    return true;
}
