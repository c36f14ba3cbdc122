#pragma once

#include "leituraetiqueta.h"

#include <QString>

class DadosTransferencia;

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
class LeituraTransferencia : public LeituraEtiqueta {
public:
    LeituraTransferencia(const RequisicaoTransferencia& requisicao, DadosTransferencia& dados);

    const RequisicaoTransferencia requisicao;
    PedidoServidor pedidoAoServidor() const override;

protected:
    QString mensagemDeFalha() const override;
    QString prefixoDoErro() const override;
    void processaRetorno() override;
    void mostraErro() override;

private:
    DadosTransferencia& m_dados;
};
