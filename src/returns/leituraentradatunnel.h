#pragma once

#include "leituraveredito.h"

#include <QString>

// One box entering the tunnel, copied on the GUI thread when it is read.
struct TReqEntradaTunnel {
    QString Filial;
    QString Etiqueta; // after the 20-character rule
    QString Usuario;
};

// Registers one box's entry into the tunnel; the server's verdict becomes a log line.
class TProcessaEntrada : public TProcessaVeredito {
public:
    TProcessaEntrada(const TReqEntradaTunnel& requisicao, TDadosDevolucao& dados);

    const TReqEntradaTunnel Requisicao;
    PedidoServidor PedidoAoServidor() const override;

protected:
    QString MensagemDeFalha() const override;
};
