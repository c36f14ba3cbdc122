#pragma once

#include "leituraetiqueta.h"

#include <QString>

class TDadosPaletes;

// One label to put on a pallet or take off it, copied on the GUI thread when it is read.
struct TRequisicaoEtqItemPalete {
    enum : qint32 { Inserir = 0, Retirar = 1 };
    qint32 Tipo = Inserir;
    qint32 Filial = 0;
    qint32 CodPalet = 0;
    QString Etiqueta;
    QString Usuario; // empty when taking off
};

// Sends one label to the server and loads the pallet's new totals and error lines from its reply.
class TProcessaItemPaleteThread : public TProcessaEtiqueta {
public:
    TProcessaItemPaleteThread(const TRequisicaoEtqItemPalete& requisicao, TDadosPaletes& dados);

    const TRequisicaoEtqItemPalete Requisicao;
    PedidoServidor PedidoAoServidor() const override;

protected:
    QString MensagemDeFalha() const override;
    void ProcessaRetorno() override;
    void MostraErro() override;

private:
    TDadosPaletes& m_dados;
};

// Start a worker for a label read on the current pallet of `dados`, and return at once.
void InsereEtiquetaPalete(TDadosPaletes& dados, qint32 filial, const QString& etiqueta);
void RetiraEtiquetaPalete(TDadosPaletes& dados, qint32 filial, const QString& etiqueta);
