#pragma once

#include "leituraveredito.h"

#include <QString>

// One box entering the tunnel, copied on the GUI thread when it is read.
struct RequisicaoEntradaTunnel {
    QString filial;
    QString etiqueta; // after the 20-character rule
    QString usuario;
};

// Registers one box's entry into the tunnel; the server's verdict becomes a log line.
class LeituraEntradaTunnel : public LeituraVeredito<RequisicaoEntradaTunnel> {
public:
    LeituraEntradaTunnel(const RequisicaoEntradaTunnel& requisicao, DadosDevolucao& dados);

    PedidoServidor pedidoAoServidor() const override;

protected:
    QString mensagemDeFalha() const override;
};
