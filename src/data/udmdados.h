#pragma once

#include "dataset.h"
#include "permissoes.h"

#include <QObject>

namespace platform {
class JsonReply;
}

// Owns the working tables of the whole run and the logged-in operator's record.
// Tables are touched only on the GUI thread.
class TDMDados : public QObject {
    Q_OBJECT
public:
    explicit TDMDados(QObject* parent = nullptr);

    platform::Dataset cdsCarga;
    platform::Dataset cdsPedido;
    platform::Dataset cdsPedidoItem;
    platform::Dataset cdsErros;
    platform::Dataset cdsTransportadora;
    platform::Dataset cdsPalet;
    platform::Dataset cdsErrosPalet;
    platform::Dataset cdsTransferencia;
    platform::Dataset cdsTransferenciaItens;

    TPermissoesColetor Permissoes;

    // Replaces the current transfer with the one in a "BuscarTransferencia" reply.
    void CarregaTransferencia(const platform::JsonReply& resposta);

private:
    void DataModuleCreate();
    void cdsPaletAfterScroll();
};

// The program's one data module, created before the main menu.
extern TDMDados* DMDados;
