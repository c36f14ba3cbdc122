#pragma once

#include "dadospaletes.h"
#include "leituradofluxo.h"

#include <QString>

// One label to put on a pallet or take off it, copied on the GUI thread when it is read.
struct RequisicaoLeituraPalete {
    enum : qint32 { Inserir = 0, Retirar = 1 };
    qint32 tipo = Inserir;
    qint32 filial = 0;
    qint32 codPalete = 0;
    QString etiqueta;
    QString usuario; // empty when taking off
};

// Sends one label to the server and loads the pallet's new totals and error lines from its reply.
class LeituraPalete : public LeituraDoFluxo<RequisicaoLeituraPalete, DadosPaletes> {
public:
    LeituraPalete(const RequisicaoLeituraPalete& requisicao, DadosPaletes& dados);

    PedidoServidor pedidoAoServidor() const override;

protected:
    QString mensagemDeFalha() const override;
    void processaRetorno() override;
    void mostraErro() override;
};

// Start a worker for a label read on the current pallet of `dados`, and return at once.
void insereEtiquetaPalete(DadosPaletes& dados, qint32 filial, const QString& etiqueta);
void retiraEtiquetaPalete(DadosPaletes& dados, qint32 filial, const QString& etiqueta);
