#include "dadosdocoletor.h"

#include "regiao.h"

TDMDados::TDMDados(QObject* parent)
    : QObject(parent)
    , Carga(Permissoes, Log)
    , Paletes(Permissoes)
    , Transferencia(Permissoes, Log)
    , Devolucao(Permissoes, Log, Paletes)
{
    setObjectName(QStringLiteral("DMDados"));
    // The tables convert dates and numbers with the regional settings: the product's, on any machine.
    UsarRegiaoDoProduto();
}
