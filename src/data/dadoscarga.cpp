#include "dadoscarga.h"

#include "tabelas.h"

TDadosCarga::TDadosCarga()
    : cdsCarga(QStringLiteral("cdsCarga"), Tabelas::carga())
    , cdsPedido(QStringLiteral("cdsPedido"), Tabelas::pedido())
    , cdsPedidoItem(QStringLiteral("cdsPedidoItem"), Tabelas::pedidoItem())
    , cdsTransportadora(QStringLiteral("cdsTransportadora"), Tabelas::transportadora())
{
    cdsPedidoItem.setIndexFieldNames(QStringLiteral("CodPedido;CodItem"));
    for (platform::Dataset* tabela : {&cdsCarga, &cdsPedido, &cdsPedidoItem, &cdsTransportadora})
        tabela->open();
}
