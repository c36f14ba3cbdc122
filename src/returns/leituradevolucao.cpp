/*
 * Turns one returned label into the server's return request and supplies the failure text; what
 * happens to the reply is left to the base class.
 */
#include "leituradevolucao.h"

#include "abrirdevolucoes.h"
#include "catalogoleituras.h"
#include "metodosservidor.h"
#include "respostastatus.h"

namespace {

// Registration happens as a side effect of initialising this constant, so no function has to call
// it; the bool only gives the call a place to run.
[[maybe_unused]] const bool Registrada =
    CatalogoLeituras::registra({Servidor::Metodo::Devolver, nomeDevolucoes(), &RespostaStatus::vereditoDe});

} // namespace

LeituraDevolucao::LeituraDevolucao(const RequisicaoDevolucao& requisicao, DadosDevolucao& dados)
    : LeituraVeredito(requisicao, dados, DadosDevolucao::Fluxo::Devolucao) {}

PedidoServidor LeituraDevolucao::pedidoAoServidor() const {
    return Servidor::Pedido::devolver(requisicao.filial, requisicao.etiqueta, requisicao.usuario,
                                      requisicao.documento);
}

QString LeituraDevolucao::mensagemDeFalha() const {
    return QStringLiteral("Não foi possivel fazer devolucao.");
}
