#pragma once

#include "leituraetiqueta.h"

#include <QString>

class TDadosTransferencia;

// What one scanned transfer label needs on its way to the server, copied
// on the GUI thread when the label is read.
struct TReqTransferencia {
    QString Filial;
    QString CodTransf;
    QString Etiqueta;
    qint32 BNI_IDMOV = 0;
    QString Usuario;
};

// Sends one label of a transfer to the server; an accepted label is marked validated.
class TProcessaTransferencia : public TProcessaEtiqueta {
public:
    TProcessaTransferencia(const TReqTransferencia& requisicao, TDadosTransferencia& dados);

    const TReqTransferencia Requisicao;
    PedidoServidor PedidoAoServidor() const override;

protected:
    QString MensagemDeFalha() const override;
    QString PrefixoDoErro() const override;
    void ProcessaRetorno() override;
    void MostraErro() override;

private:
    TDadosTransferencia& m_dados;
};
