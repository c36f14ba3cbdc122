#include "dadosdevolucao.h"

#include "dadospaletes.h"
#include "jsonreply.h"
#include "logleituras.h"
#include "texto.h"

namespace {

const QString Erro = QStringLiteral("Erro");

} // namespace

TDadosDevolucao::TDadosDevolucao(const TPermissoesColetor& operador, TLogLeituras& log,
                                 TDadosPaletes& paletes)
    : cdsErros(log.cdsErros)
    , m_operador(operador)
    , m_log(log)
    , m_paletes(paletes) {}

void TDadosDevolucao::Abre(Fluxo fluxo) {
    if (!cdsErros.isOpen())
        cdsErros.open();
    cdsErros.emptyTable();
    m_log.Mostra(fluxo);
    Acompanhamento.Abre(Assunto(fluxo));
}

QString TDadosDevolucao::Assunto(Fluxo fluxo) {
    return fluxo == Fluxo::Tunnel ? QStringLiteral("entrada no tunnel") : QStringLiteral("devolução");
}

TDadosDevolucao::Veredito TDadosDevolucao::RegistraVeredito(Fluxo fluxo, const platform::JsonReply& resposta,
                                                            bool reenviada) {
    const platform::JsonNode campos = resposta.get(QStringLiteral("result[0].fields"));
    Veredito veredito;
    veredito.Status = campos.get(QStringLiteral("Status")).asText();
    veredito.Mensagem = campos.get(QStringLiteral("Mensagem")).asText();
    veredito.CodBarra = campos.get(QStringLiteral("CodBarra")).asText();
    const QString reenvio =
        reenviada && !veredito.aceito() ? QStringLiteral("reenviada após perda da resposta: ") : QString();
    m_log.Adiciona(fluxo, veredito.Mensagem,
                   veredito.CodBarra + QStringLiteral(" : ") + reenvio + veredito.Status + QLatin1Char(' ') +
                       veredito.Mensagem);
    return veredito;
}

void TDadosDevolucao::RegistraErro(Fluxo fluxo, const QString& etiqueta, const QString& msgErro) {
    m_log.Adiciona(fluxo, Erro, etiqueta + QStringLiteral(" : ") + msgErro);
}

void TDadosDevolucao::RecusaLeitura(Fluxo fluxo, const QString& motivo) {
    m_log.Adiciona(fluxo, Erro, motivo);
    Acompanhamento.Informa(TAcompanhamentoLeituras::Desfecho::Recusada, motivo);
}

std::optional<QString> TDadosDevolucao::SSCCDoPaleteDaCaixa(const QString& leitura) {
    const QString codigo = RegraVinteCaracteres(Aparar(leitura));
    if (codigo.isEmpty())
        return std::nullopt;
    if (!TamanhoDeEtiqueta(codigo.size())) {
        RecusaLeitura(Fluxo::Devolucao, MotivoTamanhoInvalido(codigo.size()));
        return std::nullopt;
    }
    if (!m_paletes.GetPaletBySSCC(codigo, QStringLiteral("I")))
        return QString();
    return m_paletes.SSCCAtual();
}
