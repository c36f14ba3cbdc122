#include "leituradevolucao.h"

#include "metodosservidor.h"

TProcessaDevolucao::TProcessaDevolucao(const TReqDevolucao& requisicao, TDadosDevolucao& dados)
    : TProcessaVeredito(dados, TDadosDevolucao::Fluxo::Devolucao, requisicao.Etiqueta)
    , Requisicao(requisicao) {}

PedidoServidor TProcessaDevolucao::PedidoAoServidor() const {
    return Servidor::Pedido::Devolver(Requisicao.Filial, Requisicao.Etiqueta, Requisicao.Usuario,
                                      Requisicao.Documento);
}

QString TProcessaDevolucao::MensagemDeFalha() const {
    return QStringLiteral("Não foi possivel fazer devolucao.");
}
