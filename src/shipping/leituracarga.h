#pragma once

#include "dadoscarga.h"
#include "leituradofluxo.h"

#include <QString>

// One label to load onto the truck or take off it, copied on the GUI thread when it is read.
struct RequisicaoCarga {
    enum : qint32 { Carregar = 0, Remover = 1 };
    qint32 tipo = Carregar;
    qint32 filial = 0;
    qint32 codCarga = 0;  // of the order current when the label was read
    qint32 codPedido = 0; // that order
    QString etiqueta;
    QString usuario; // the operator logged in when the label was read
};

// Sends one label of a load to the server and books the results of its reply on their orders; the
// order's error lines tell its items screen of a refusal, and a reply of several results is told as a
// summary.
class LeituraCarga : public LeituraDoFluxo<RequisicaoCarga, DadosCarga> {
public:
    LeituraCarga(const RequisicaoCarga& requisicao, DadosCarga& dados);

    // The label as the server takes it: an 18-digit SSCC read with its "00" in front, bare or in
    // parentheses ("(00)"), loses it.
    static QString normalizaEtiqueta(const QString& etiqueta);

    PedidoServidor pedidoAoServidor() const override;

protected:
    QString mensagemDeFalha() const override;
    void processaRetorno() override;
    void mostraErro() override;
    void leituraEncerrada() override;

private:
    // What the operator is told of a single accepted result.
    QString aceita() const;
};

// Starts a worker for a label read on the order the items screen works on, and returns at once.
void enviaEtiquetaCarga(DadosCarga& dados, qint32 tipo, qint32 filial, const QString& etiqueta);
