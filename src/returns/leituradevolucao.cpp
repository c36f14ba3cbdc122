#include "leituradevolucao.h"

#include "metodosservidor.h"

LeituraDevolucao::LeituraDevolucao(const RequisicaoDevolucao& requisicao, DadosDevolucao& dados)
    : LeituraVeredito(dados, DadosDevolucao::Fluxo::Devolucao, requisicao.etiqueta)
    , requisicao(requisicao) {}

PedidoServidor LeituraDevolucao::pedidoAoServidor() const {
    return Servidor::Pedido::devolver(requisicao.filial, requisicao.etiqueta, requisicao.usuario,
                                      requisicao.documento);
}

QString LeituraDevolucao::mensagemDeFalha() const {
    return QStringLiteral("Não foi possivel fazer devolucao.");
}
