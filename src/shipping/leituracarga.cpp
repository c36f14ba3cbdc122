/*
 * Sends one label to be loaded or removed and books the reply on the load's data.
 * enviaEtiquetaCarga() copies load, order, label and operator into a request, and the started
 * worker uses that copy from then on. A reply is therefore booked on the order the label was read
 * for, even if another is on screen by then. Both server methods are also registered in the read
 * catalogue with the flow's name and the function that judges their replies.
 */
#include "leituracarga.h"

#include "abrirexpedicao.h"
#include "catalogoleituras.h"
#include "dadoscarga.h"
#include "metodosservidor.h"
#include "respostacarga.h"
#include "texto.h"

namespace {

// Registration happens as a side effect of initialising this constant; the second method is
// registered only if the first call returns true.
[[maybe_unused]] const bool Registrada =
    CatalogoLeituras::registra(
        {Servidor::Metodo::CarregarEtiquetaCarga, nomeExpedicao(), &RespostaCarga::vereditoDe}) &&
    CatalogoLeituras::registra(
        {Servidor::Metodo::RemoverEtiquetaCarga, nomeExpedicao(), &RespostaCarga::vereditoDe});

// The summary of a reply of several results, on one line, followed by the last refusal when there is one.
QString resumo(const DadosCarga::Apuracao& apuracao) {
    // With 5 processed, 2 refused and 3 accepted this gives "Foram Processadas 5 etiquetas. Erros
    // : 2 Sucesso : 3", then the last refusal.
    const QString contagem = QStringLiteral("Foram Processadas %1 etiquetas. Erros : %2 Sucesso : %3")
                                 .arg(apuracao.processadas)
                                 .arg(apuracao.recusadas)
                                 .arg(apuracao.aceitas);
    return apuracao.recusadas > 0 ? contagem + QStringLiteral(". ") + apuracao.ultimaRecusa : contagem;
}

} // namespace

// Nothing here keeps the worker's pointer after start(), so the caller can neither wait for it nor
// cancel it.
void enviaEtiquetaCarga(DadosCarga& dados, qint32 tipo, qint32 filial, const QString& etiqueta) {
    RequisicaoCarga requisicao;
    requisicao.tipo = tipo;
    requisicao.filial = filial;
    requisicao.codCarga = dados.cargaEmTela();
    requisicao.codPedido = dados.pedidoEmTela();
    requisicao.etiqueta = etiqueta;
    requisicao.usuario = dados.operador().usuario;
    (new LeituraCarga(requisicao, dados))->start();
}

LeituraCarga::LeituraCarga(const RequisicaoCarga& requisicao, DadosCarga& dados)
    : LeituraDoFluxo(requisicao, dados, DadosCarga::assunto(requisicao.codCarga, requisicao.codPedido)) {}

// Only "(0" is tested but four characters go: "(00)123456789012345678" becomes
// "123456789012345678".
QString LeituraCarga::normalizaEtiqueta(const QString& etiqueta) {
    const QString semPrefixo = regraVinteCaracteres(etiqueta);
    return semPrefixo.startsWith(QLatin1String("(0")) ? semPrefixo.mid(4) : semPrefixo;
}

// Any tipo other than Carregar is sent as a removal.
PedidoServidor LeituraCarga::pedidoAoServidor() const {
    const QString etiqueta = normalizaEtiqueta(requisicao.etiqueta);
    if (requisicao.tipo == RequisicaoCarga::Carregar)
        return Servidor::Pedido::carregarEtiquetaCarga(requisicao.filial, requisicao.codCarga,
                                                       requisicao.codPedido, etiqueta, requisicao.usuario);
    return Servidor::Pedido::removerEtiquetaCarga(requisicao.filial, requisicao.codCarga,
                                                  requisicao.codPedido, etiqueta, requisicao.usuario);
}

QString LeituraCarga::mensagemDeFalha() const {
    return requisicao.tipo == RequisicaoCarga::Carregar
               ? QStringLiteral("Não foi possivel carregar a etiqueta.")
               : QStringLiteral("Não foi possivel remover a etiqueta.");
}

void LeituraCarga::processaRetorno() {
    // Read whole before anything is booked: a reply that cannot be read changes nothing.
    const RespostaCarga resposta(*m_resposta);
    // Results are booked before the operator is told, as the choice of message below depends on
    // the counts. Three accepted of three gives the summary; a single refusal gives its own
    // message; one refused and one accepted, with a refusing verdict, gives "1 de 2 recusadas."
    // and the reason.
    const DadosCarga::Apuracao apuracao =
        m_dados.aplicaRetornos(requisicao.codCarga, requisicao.codPedido, resposta);
    const VereditoLeitura veredito = resposta.veredito();

    if (veredito.desfecho == Desfecho::Falhou)
        informa(veredito.desfecho, veredito.mensagem);
    // The summary is told like any outcome: a box would wait for an answer while the operator scans on.
    else if (apuracao.recusadas > 1 || apuracao.aceitas > 1)
        informa(veredito.desfecho, resumo(apuracao));
    else if (veredito.desfecho == Desfecho::Aceita)
        informa(veredito.desfecho, aceita());
    else if (apuracao.processadas == 1)
        informa(veredito.desfecho, veredito.mensagem);
    else
        informa(veredito.desfecho, QStringLiteral("%1 de %2 recusadas. %3")
                                       .arg(apuracao.recusadas)
                                       .arg(apuracao.processadas)
                                       .arg(veredito.mensagem));
}

QString LeituraCarga::aceita() const {
    return requisicao.tipo == RequisicaoCarga::Carregar ? QStringLiteral("carregada.")
                                                        : QStringLiteral("retirada da carga.");
}

// Logs the label as it was read, not the normalised form sent to the server.
void LeituraCarga::mostraErro() {
    m_dados.registraFalha(requisicao.codCarga, requisicao.codPedido, requisicao.etiqueta, m_msgErro);
}

void LeituraCarga::leituraEncerrada() {
    m_dados.encerraLeitura(requisicao.codCarga, requisicao.codPedido);
}
