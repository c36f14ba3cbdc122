#include "leituracarga.h"

#include "dadoscarga.h"
#include "metodosservidor.h"
#include "texto.h"
#include "telaitenspedido.h"

namespace {

// The summary of a reply of several results, on one line, followed by the last refusal when there is one.
QString resumo(const TDadosCarga::Apuracao& apuracao)
{
    const QString contagem = QStringLiteral("Foram Processadas %1 etiquetas. Erros : %2 Sucesso : %3")
                                 .arg(apuracao.processadas)
                                 .arg(apuracao.recusadas)
                                 .arg(apuracao.aceitas);
    return apuracao.recusadas > 0 ? contagem + QStringLiteral(". ") + apuracao.ultimaRecusa : contagem;
}

} // namespace

void EnviaEtiquetaCarga(TDadosCarga& dados, qint32 tipo, qint32 filial, const QString& etiqueta) {
    TRequisicao requisicao;
    requisicao.Tipo = tipo;
    requisicao.Filial = filial;
    requisicao.CodCarga = dados.CargaEmTela();
    requisicao.CodPedido = dados.PedidoEmTela();
    requisicao.Etiqueta = etiqueta;
    requisicao.Usuario = dados.Operador().Usuario;
    (new TProcessaEtqThread(requisicao, dados))->start();
}

TProcessaEtqThread::TProcessaEtqThread(const TRequisicao& requisicao, TDadosCarga& dados)
    : TProcessaEtiqueta(dados.Acompanhamento, requisicao.Etiqueta,
                        TDadosCarga::Assunto(requisicao.CodCarga, requisicao.CodPedido))
    , Requisicao(requisicao)
    , m_dados(dados) {}

QString TProcessaEtqThread::NormalizaEtiqueta(const QString& etiqueta) {
    const QString semPrefixo = RegraVinteCaracteres(etiqueta);
    return semPrefixo.startsWith(QLatin1String("(0")) ? semPrefixo.mid(4) : semPrefixo;
}

PedidoServidor TProcessaEtqThread::PedidoAoServidor() const {
    const QString etiqueta = NormalizaEtiqueta(Requisicao.Etiqueta);
    if (Requisicao.Tipo == TRequisicao::Carregar)
        return Servidor::Pedido::CarregarEtiqueta_Carga(Requisicao.Filial, Requisicao.CodCarga,
                                                        Requisicao.CodPedido, etiqueta, Requisicao.Usuario);
    return Servidor::Pedido::RemoverEtiqueta_Carga(Requisicao.Filial, Requisicao.CodCarga,
                                                   Requisicao.CodPedido, etiqueta, Requisicao.Usuario);
}

QString TProcessaEtqThread::MensagemDeFalha() const {
    return Requisicao.Tipo == TRequisicao::Carregar ? QStringLiteral("Não foi possivel carregar a etiqueta.")
                                                    : QStringLiteral("Não foi possivel remover a etiqueta.");
}

void TProcessaEtqThread::ProcessaRetorno() {
    // Read whole before anything is booked: a reply that cannot be read changes nothing.
    const TDadosCarga::Apuracao apuracao = m_dados.AplicaRetornos(TDadosCarga::LeRetornosEtiqueta(*Resposta));
    // The items screen, if the operator is still on this order; the tables change either way.
    TFormPedidoItens* tela = telaDoPedido();
    if (tela != nullptr && apuracao.recusadas > 0)
        tela->MostraErros();

    if (apuracao.processadas == 0)
        Informa(Desfecho::Falhou, QStringLiteral("o servidor não devolveu nenhum resultado."));
    // The summary is told like any outcome: a box would wait for an answer while the operator scans on.
    else if (apuracao.recusadas > 1 || apuracao.aceitas > 1)
        Informa(apuracao.recusadas > 0 ? Desfecho::Recusada : Desfecho::Aceita, resumo(apuracao));
    else if (apuracao.recusadas == 0)
        Informa(Desfecho::Aceita, aceita());
    else if (apuracao.processadas == 1)
        Informa(Desfecho::Recusada, apuracao.ultimaRecusa);
    else
        Informa(Desfecho::Recusada, QStringLiteral("%1 de %2 recusadas. %3")
                                        .arg(apuracao.recusadas)
                                        .arg(apuracao.processadas)
                                        .arg(apuracao.ultimaRecusa));
}

QString TProcessaEtqThread::aceita() const
{
    return Requisicao.Tipo == TRequisicao::Carregar ? QStringLiteral("carregada.")
                                                    : QStringLiteral("retirada da carga.");
}

void TProcessaEtqThread::MostraErro() {
    m_dados.RegistraFalha(Requisicao.Etiqueta, MsgErro);
    if (TFormPedidoItens* tela = telaDoPedido())
        tela->MostraErros();
}

void TProcessaEtqThread::LeituraEncerrada() {
    if (TFormPedidoItens* tela = telaDoPedido())
        tela->EscondeProcessando();
}

TFormPedidoItens* TProcessaEtqThread::telaDoPedido() const {
    if (m_dados.PedidoEmTela() != Requisicao.CodPedido || m_dados.CargaEmTela() != Requisicao.CodCarga)
        return nullptr;
    return TFormPedidoItens::Aberta();
}
