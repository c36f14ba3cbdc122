#include "udmdados.h"

TDMDados::TDMDados(QObject* parent)
    : QObject(parent)
    , Transferencia(Permissoes, Log)
{
    setObjectName(QStringLiteral("DMDados"));
}
