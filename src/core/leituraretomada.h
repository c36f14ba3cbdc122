#pragma once

#include "arquivodiario.h"
#include "leituraetiqueta.h"

// A read left in the journal by an earlier run: its screen is gone, so the server's verdict, as its
// flow's reply reader gives it (see CatalogoLeituras), is only told.
class LeituraRetomada : public LeituraEtiqueta {
public:
    LeituraRetomada(AcompanhamentoLeituras& acompanhamento, const RegistroLeitura& registro);

    PedidoServidor pedidoAoServidor() const override { return m_pedido; }

protected:
    QString mensagemDeFalha() const override;
    void processaRetorno() override;
    void mostraErro() override {}

private:
    const PedidoServidor m_pedido;
};
