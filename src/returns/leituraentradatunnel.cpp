/*
 * Builds the tunnel-entry request for one label and names its failure text, while the base class,
 * told the flow is Tunnel, records the outcome.
 */
#include "leituraentradatunnel.h"

#include "abrirentradatunnel.h"
#include "catalogoleituras.h"
#include "metodosservidor.h"
#include "respostastatus.h"

namespace {

[[maybe_unused]] const bool Registrada = CatalogoLeituras::registra(
    {Servidor::Metodo::FsEntradaTunnel, nomeEntradaTunnel(), &RespostaStatus::vereditoDe});

} // namespace

LeituraEntradaTunnel::LeituraEntradaTunnel(const RequisicaoEntradaTunnel& requisicao, DadosDevolucao& dados)
    : LeituraVeredito(requisicao, dados, DadosDevolucao::Fluxo::Tunnel) {}

// Unlike a return, this request carries no document: branch, label and user are all that is sent.
PedidoServidor LeituraEntradaTunnel::pedidoAoServidor() const {
    return Servidor::Pedido::fsEntradaTunnel(requisicao.filial, requisicao.etiqueta, requisicao.usuario);
}

QString LeituraEntradaTunnel::mensagemDeFalha() const {
    return QStringLiteral("Não foi possivel dar entrada.");
}
