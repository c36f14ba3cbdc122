#include "regiao.h"

QLocale RegiaoDoProduto()
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil);
}

void UsarRegiaoDoProduto()
{
    QLocale::setDefault(RegiaoDoProduto());
}
