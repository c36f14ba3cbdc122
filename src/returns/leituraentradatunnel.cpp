#include "leituraentradatunnel.h"

#include "metodosservidor.h"

LeituraEntradaTunnel::LeituraEntradaTunnel(const RequisicaoEntradaTunnel& requisicao, DadosDevolucao& dados)
    : LeituraVeredito(dados, DadosDevolucao::Fluxo::Tunnel, requisicao.etiqueta)
    , requisicao(requisicao) {}

PedidoServidor LeituraEntradaTunnel::pedidoAoServidor() const {
    return Servidor::Pedido::fsEntradaTunnel(requisicao.filial, requisicao.etiqueta, requisicao.usuario);
}

QString LeituraEntradaTunnel::mensagemDeFalha() const {
    return QStringLiteral("Não foi possivel dar entrada.");
}
