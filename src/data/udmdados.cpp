#include "udmdados.h"

TDMDados* DMDados = nullptr;

TDMDados::TDMDados(QObject* parent)
    : QObject(parent)
    , Transferencia(Permissoes, Log)
{
    setObjectName(QStringLiteral("DMDados"));
}
