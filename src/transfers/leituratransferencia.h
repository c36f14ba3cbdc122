#pragma once

#include "dadostransferencia.h"
#include "leituradofluxo.h"

#include <QString>

// What one scanned transfer label needs on its way to the server, copied
// on the GUI thread when the label is read.
struct RequisicaoTransferencia {
    QString filial;
    QString codTransf;
    QString etiqueta;
    qint32 idMovimento = 0;
    QString usuario;
};

// Sends one label of a transfer to the server; an accepted label is marked validated.
class LeituraTransferencia : public LeituraDoFluxo<RequisicaoTransferencia, DadosTransferencia> {
public:
    LeituraTransferencia(const RequisicaoTransferencia& requisicao, DadosTransferencia& dados);

    PedidoServidor pedidoAoServidor() const override;

protected:
    QString mensagemDeFalha() const override;
    QString prefixoDoErro() const override;
    void processaRetorno() override;
    void mostraErro() override;
};
