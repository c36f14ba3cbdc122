#include "leituracarga.h"

#include "dadoscarga.h"
#include "metodosservidor.h"
#include "telaitenspedido.h"
#include "texto.h"

namespace {

// The summary of a reply of several results, on one line, followed by the last refusal when there is one.
QString resumo(const DadosCarga::Apuracao& apuracao) {
    const QString contagem = QStringLiteral("Foram Processadas %1 etiquetas. Erros : %2 Sucesso : %3")
                                 .arg(apuracao.processadas)
                                 .arg(apuracao.recusadas)
                                 .arg(apuracao.aceitas);
    return apuracao.recusadas > 0 ? contagem + QStringLiteral(". ") + apuracao.ultimaRecusa : contagem;
}

} // namespace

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
    : LeituraEtiqueta(dados.acompanhamento, requisicao.etiqueta,
                      DadosCarga::assunto(requisicao.codCarga, requisicao.codPedido))
    , requisicao(requisicao)
    , m_dados(dados) {}

QString LeituraCarga::normalizaEtiqueta(const QString& etiqueta) {
    const QString semPrefixo = regraVinteCaracteres(etiqueta);
    return semPrefixo.startsWith(QLatin1String("(0")) ? semPrefixo.mid(4) : semPrefixo;
}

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
    const DadosCarga::Apuracao apuracao = m_dados.aplicaRetornos(DadosCarga::leRetornosEtiqueta(*m_resposta));
    // The items screen, if the operator is still on this order; the tables change either way.
    TelaItensPedido* tela = telaDoPedido();
    if (tela != nullptr && apuracao.recusadas > 0)
        tela->mostraErros();

    if (apuracao.processadas == 0)
        informa(Desfecho::Falhou, QStringLiteral("o servidor não devolveu nenhum resultado."));
    // The summary is told like any outcome: a box would wait for an answer while the operator scans on.
    else if (apuracao.recusadas > 1 || apuracao.aceitas > 1)
        informa(apuracao.recusadas > 0 ? Desfecho::Recusada : Desfecho::Aceita, resumo(apuracao));
    else if (apuracao.recusadas == 0)
        informa(Desfecho::Aceita, aceita());
    else if (apuracao.processadas == 1)
        informa(Desfecho::Recusada, apuracao.ultimaRecusa);
    else
        informa(Desfecho::Recusada, QStringLiteral("%1 de %2 recusadas. %3")
                                        .arg(apuracao.recusadas)
                                        .arg(apuracao.processadas)
                                        .arg(apuracao.ultimaRecusa));
}

QString LeituraCarga::aceita() const {
    return requisicao.tipo == RequisicaoCarga::Carregar ? QStringLiteral("carregada.")
                                                        : QStringLiteral("retirada da carga.");
}

void LeituraCarga::mostraErro() {
    m_dados.registraFalha(requisicao.etiqueta, m_msgErro);
    if (TelaItensPedido* tela = telaDoPedido())
        tela->mostraErros();
}

void LeituraCarga::leituraEncerrada() {
    if (TelaItensPedido* tela = telaDoPedido())
        tela->escondeProcessando();
}

TelaItensPedido* LeituraCarga::telaDoPedido() const {
    if (m_dados.pedidoEmTela() != requisicao.codPedido || m_dados.cargaEmTela() != requisicao.codCarga)
        return nullptr;
    return TelaItensPedido::aberta();
}
