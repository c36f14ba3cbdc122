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

    // Appends a line to the log of label operations (cdsErros), as its grids show it.
    void AdicionaLog(const QString& mensagem, const QString& mensagemFormatada);

    // Replaces the current transfer with the one in a "BuscarTransferencia" reply.
    void CarregaTransferencia(const platform::JsonReply& resposta);
    // Makes the transfer label of that number current (leading zeros and surrounding blanks do not
    // matter); false when the transfer has no such label. Throws when the text is not a label number.
    bool LocalizaEtiquetaTransferencia(const QString& etiqueta);
    // Applies the server's acceptance of a label: marks it validated by the operator today and counts
    // it once. False when the transfer has no such label.
    bool MarcaEtiquetaTransferida(const QString& etiqueta, const QString& usuario);
    // Every label of the transfer has been validated.
    bool TransferenciaValidada() const;

private:
    void DataModuleCreate();
    void cdsPaletAfterScroll();
};

// The program's one data module, created before the main menu.
extern TDMDados* DMDados;
