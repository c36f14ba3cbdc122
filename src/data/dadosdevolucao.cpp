#include "dadosdevolucao.h"

#include "dadospaletes.h"
#include "jsonreply.h"
#include "logleituras.h"
#include "texto.h"

namespace {

const QString Erro = QStringLiteral("Erro");

} // namespace

DadosDevolucao::DadosDevolucao(const PermissoesColetor& operador, LogLeituras& log, DadosPaletes& paletes)
    : tabelaErros(log.tabelaErros)
    , m_operador(operador)
    , m_log(log)
    , m_paletes(paletes) {}

void DadosDevolucao::abre(Fluxo fluxo) {
    if (!tabelaErros.isOpen())
        tabelaErros.open();
    tabelaErros.emptyTable();
    m_log.mostra(fluxo);
    acompanhamento.abre(assunto(fluxo));
}

QString DadosDevolucao::assunto(Fluxo fluxo) {
    return fluxo == Fluxo::Tunnel ? QStringLiteral("entrada no tunnel") : QStringLiteral("devolução");
}

DadosDevolucao::Veredito DadosDevolucao::registraVeredito(Fluxo fluxo, const platform::JsonReply& resposta,
                                                          bool reenviada) {
    const platform::JsonNode campos = resposta.get(QStringLiteral("result[0].fields"));
    Veredito veredito;
    veredito.status = campos.get(QStringLiteral("Status")).asText();
    veredito.mensagem = campos.get(QStringLiteral("Mensagem")).asText();
    veredito.codBarra = campos.get(QStringLiteral("CodBarra")).asText();
    const QString reenvio =
        reenviada && !veredito.aceito() ? QStringLiteral("reenviada após perda da resposta: ") : QString();
    m_log.adiciona(fluxo, veredito.mensagem,
                   veredito.codBarra + QStringLiteral(" : ") + reenvio + veredito.status + QLatin1Char(' ') +
                       veredito.mensagem);
    return veredito;
}

void DadosDevolucao::registraErro(Fluxo fluxo, const QString& etiqueta, const QString& msgErro) {
    m_log.adiciona(fluxo, Erro, etiqueta + QStringLiteral(" : ") + msgErro);
}

void DadosDevolucao::recusaLeitura(Fluxo fluxo, const QString& motivo) {
    m_log.adiciona(fluxo, Erro, motivo);
    acompanhamento.informa(AcompanhamentoLeituras::Desfecho::Recusada, motivo);
}

std::optional<QString> DadosDevolucao::ssccDoPaleteDaCaixa(const QString& leitura) {
    const QString codigo = regraVinteCaracteres(aparar(leitura));
    if (codigo.isEmpty())
        return std::nullopt;
    if (!tamanhoDeEtiqueta(codigo.size())) {
        recusaLeitura(Fluxo::Devolucao, motivoTamanhoInvalido(codigo.size()));
        return std::nullopt;
    }
    if (!m_paletes.getPaleteBySSCC(codigo, QStringLiteral("I")))
        return QString();
    return m_paletes.ssccAtual();
}
