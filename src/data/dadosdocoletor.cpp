#include "dadosdocoletor.h"

#include "regiao.h"

DadosDoColetor::DadosDoColetor(QObject* parent)
    : QObject(parent)
    , carga(permissoes, log)
    , paletes(permissoes)
    , transferencia(permissoes, log)
    , devolucao(permissoes, log, paletes) {
    setObjectName(QStringLiteral("DadosDoColetor"));
    // The tables convert dates and numbers with the regional settings: the product's, on any machine.
    usarRegiaoDoProduto();
}
