#pragma once

#include "leituraveredito.h"

#include <QString>

// One returned box (or a pallet's SSCC) on its way to the server, copied on the GUI thread when it is read.
struct RequisicaoDevolucao {
    QString filial;
    QString etiqueta; // after the 20-character rule
    QString usuario;
    QString documento;
};

// Registers one label against a return document; the server's verdict becomes a log line.
class LeituraDevolucao : public LeituraVeredito<RequisicaoDevolucao> {
public:
    LeituraDevolucao(const RequisicaoDevolucao& requisicao, DadosDevolucao& dados);

    PedidoServidor pedidoAoServidor() const override;

protected:
    QString mensagemDeFalha() const override;
};
