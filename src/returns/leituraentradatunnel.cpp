#include "leituraentradatunnel.h"

#include "metodosservidor.h"

TProcessaEntrada::TProcessaEntrada(const TReqEntradaTunnel& requisicao, TDadosDevolucao& dados)
    : TProcessaVeredito(dados, TDadosDevolucao::Fluxo::Tunnel, requisicao.Etiqueta)
    , Requisicao(requisicao) {}

PedidoServidor TProcessaEntrada::PedidoAoServidor() const {
    return Servidor::Pedido::fsEntradaTunnel(Requisicao.Filial, Requisicao.Etiqueta, Requisicao.Usuario);
}

QString TProcessaEntrada::MensagemDeFalha() const {
    return QStringLiteral("Não foi possivel dar entrada.");
}
