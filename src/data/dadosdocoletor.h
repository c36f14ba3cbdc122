#pragma once

#include "dadoscarga.h"
#include "dadosdevolucao.h"
#include "dadospaletes.h"
#include "dadostransferencia.h"
#include "logleituras.h"
#include "permissoescoletor.h"

#include <QObject>

// Owns the working data of the whole run: the logged-in operator's record, the log of label
// operations, and one data class per flow. Screens and workers are handed the part they use.
// Tables are touched only on the GUI thread.
class TDMDados : public QObject {
    Q_OBJECT
public:
    explicit TDMDados(QObject* parent = nullptr);

    TPermissoesColetor Permissoes;
    TLogLeituras Log;
    TDadosCarga Carga;
    TDadosPaletes Paletes;
    TDadosTransferencia Transferencia;
    TDadosDevolucao Devolucao;

    // The nine tables, under the names every flow knows them by.
    platform::Dataset& cdsCarga = Carga.cdsCarga;
    platform::Dataset& cdsPedido = Carga.cdsPedido;
    platform::Dataset& cdsPedidoItem = Carga.cdsPedidoItem;
    platform::Dataset& cdsErros = Log.cdsErros;
    platform::Dataset& cdsTransportadora = Carga.cdsTransportadora;
    platform::Dataset& cdsPalet = Paletes.cdsPalet;
    platform::Dataset& cdsErrosPalet = Paletes.cdsErrosPalet;
    platform::Dataset& cdsTransferencia = Transferencia.cdsTransferencia;
    platform::Dataset& cdsTransferenciaItens = Transferencia.cdsTransferenciaItens;
};
