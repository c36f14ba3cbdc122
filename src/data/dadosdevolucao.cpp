/*
 * Turns server verdicts and the handheld's own refusals for returns and tunnel entry into lines of
 * a shared log. A screen calls abre first, which empties that log and sets what the outcomes are
 * about; later lines are filed under the flow each call names, not under the one opened last. The
 * box lookup goes through the shared pallet data, so a successful one also changes the current
 * pallet there.
 */
#include "dadosdevolucao.h"

#include "dadospaletes.h"
#include "jsonreply.h"
#include "logleituras.h"
#include "texto.h"

namespace {

const QString Erro = QStringLiteral("Erro");
using Desfecho = AcompanhamentoLeituras::Desfecho;

} // namespace

DadosDevolucao::DadosDevolucao(const PermissoesColetor& operador, LogLeituras& log, DadosPaletes& paletes)
    : m_operador(operador)
    , m_log(log)
    , m_paletes(paletes) {}

void DadosDevolucao::abre(Fluxo fluxo) {
    m_log.limpa();
    m_emTela = fluxo;
    acompanhamento.abre(assunto(fluxo));
    acompanhamento.esqueceDesfecho();
}

QString DadosDevolucao::assunto(Fluxo fluxo) {
    return fluxo == Fluxo::Tunnel ? QStringLiteral("entrada no tunnel") : QStringLiteral("devolução");
}

RespostaStatus DadosDevolucao::registraVeredito(Fluxo fluxo, const platform::JsonReply& resposta,
                                                bool reenviada) {
    const RespostaStatus veredito(resposta);
    const QString codBarra = veredito.codBarra();
    // Whether this note is empty also picks the outcome below: a refusal is Recusada on a first
    // send and Reenviada on a resend, while an accepted resend carries no note.
    const QString reenvio =
        reenviada && !veredito.aceita() ? QStringLiteral("reenviada após perda da resposta: ") : QString();
    const Desfecho desfecho = veredito.aceita()   ? Desfecho::Aceita
                              : reenvio.isEmpty() ? Desfecho::Recusada
                                                  : Desfecho::Reenviada;
    m_log.adiciona(fluxo, veredito.mensagem(),
                   codBarra + QStringLiteral(" : ") + reenvio + veredito.status() + QLatin1Char(' ') +
                       veredito.mensagem(),
                   desfecho);
    return veredito;
}

void DadosDevolucao::registraErro(Fluxo fluxo, const QString& etiqueta, const QString& msgErro) {
    m_log.adiciona(fluxo, Erro, etiqueta + QStringLiteral(" : ") + msgErro, Desfecho::Falhou);
}

void DadosDevolucao::recusaLeitura(Fluxo fluxo, const QString& motivo) {
    m_log.adiciona(fluxo, Erro, motivo, Desfecho::Recusada);
    acompanhamento.informa(Desfecho::Recusada, motivo);
}

std::optional<QString> DadosDevolucao::ssccDoPaleteDaCaixa(const QString& leitura) {
    const QString codigo = regraVinteCaracteres(aparar(leitura));
    if (codigo.isEmpty())
        return std::nullopt;
    if (!tamanhoDeEtiqueta(codigo.size())) {
        recusaLeitura(Fluxo::Devolucao, motivoTamanhoInvalido(codigo.size()));
        return std::nullopt;
    }
    // The explicit "I" keeps normalizaBusca from guessing: with an empty type, an 18-digit code
    // starting with 3 would be searched as a pallet.
    if (!m_paletes.getPaleteBySSCC(codigo, QStringLiteral("I")))
        return QString();
    return m_paletes.ssccAtual();
}
