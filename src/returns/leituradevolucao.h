#pragma once

#include "leituraveredito.h"

#include <QString>

// One returned box (or a pallet's SSCC) on its way to the server, copied on the GUI thread when it is read.
struct TReqDevolucao {
    QString Filial;
    QString Etiqueta; // after the 20-character rule
    QString Usuario;
    QString Documento;
};

// Registers one label against a return document; the server's verdict becomes a log line.
class TProcessaDevolucao : public TProcessaVeredito {
public:
    TProcessaDevolucao(const TReqDevolucao& requisicao, TDadosDevolucao& dados);

    const TReqDevolucao Requisicao;
    PedidoServidor PedidoAoServidor() const override;

protected:
    QString MensagemDeFalha() const override;
};
