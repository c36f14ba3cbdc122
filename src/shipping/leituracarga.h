#pragma once

#include "leituraetiqueta.h"

#include <QString>

class TDadosCarga;
class TFormPedidoItens;

// One label to load onto the truck or take off it, copied on the GUI thread when it is read.
struct TRequisicao {
    enum : qint32 { Carregar = 0, Remover = 1 };
    qint32 Tipo = Carregar;
    qint32 Filial = 0;
    qint32 CodCarga = 0;  // of the order current when the label was read
    qint32 CodPedido = 0; // that order
    QString Etiqueta;
    QString Usuario; // the operator logged in when the label was read
};

// Sends one label of a load to the server and books the results of its reply on their orders; a
// refusal opens the items screen's error panel, and a reply of several results is told as a summary.
class TProcessaEtqThread : public TProcessaEtiqueta {
public:
    TProcessaEtqThread(const TRequisicao& requisicao, TDadosCarga& dados);

    const TRequisicao Requisicao;

    // The label as the server takes it: an 18-digit SSCC read with its "00" in front, bare or in
    // parentheses ("(00)"), loses it.
    static QString NormalizaEtiqueta(const QString& etiqueta);

    PedidoServidor PedidoAoServidor() const override;

protected:
    QString MensagemDeFalha() const override;
    void ProcessaRetorno() override;
    void MostraErro() override;
    void LeituraEncerrada() override;

private:
    // What the operator is told of a single accepted result.
    QString aceita() const;
    // The items screen, while it is on the order this label was read for.
    TFormPedidoItens* telaDoPedido() const;

    TDadosCarga& m_dados;
};

// Starts a worker for a label read on the order the items screen works on, and returns at once.
void EnviaEtiquetaCarga(TDadosCarga& dados, qint32 tipo, qint32 filial, const QString& etiqueta);
