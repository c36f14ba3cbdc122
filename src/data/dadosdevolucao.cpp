#include "dadosdevolucao.h"

#include "dadospaletes.h"
#include "jsonreply.h"
#include "logleituras.h"
#include "texto.h"

namespace {

const QString Erro = QStringLiteral("Erro");

// Box labels are 12 characters or fewer; 18 is a pallet's or a box's SSCC.
bool tamanhoDeEtiqueta(qsizetype tamanho)
{
    return tamanho <= 12 || tamanho == 18;
}

} // namespace

TDadosDevolucao::TDadosDevolucao(const TPermissoesColetor& operador, TLogLeituras& log, TDadosPaletes& paletes)
    : cdsErros(log.cdsErros)
    , m_operador(operador)
    , m_log(log)
    , m_paletes(paletes)
{
}

void TDadosDevolucao::LimpaLog()
{
    if (!cdsErros.isOpen())
        cdsErros.open();
    cdsErros.emptyTable();
}

TDadosDevolucao::Veredito TDadosDevolucao::RegistraVeredito(const platform::JsonReply& resposta)
{
    const platform::JsonNode campos = resposta.get(QStringLiteral("result[0].fields"));
    Veredito veredito;
    veredito.Status = campos.get(QStringLiteral("Status")).asText();
    veredito.Mensagem = campos.get(QStringLiteral("Mensagem")).asText();
    veredito.CodBarra = campos.get(QStringLiteral("CodBarra")).asText();
    m_log.Adiciona(veredito.Mensagem,
                   veredito.CodBarra + QStringLiteral(" : ") + veredito.Status + QLatin1Char(' ') + veredito.Mensagem);
    return veredito;
}

void TDadosDevolucao::RegistraErro(const QString& etiqueta, const QString& msgErro)
{
    m_log.Adiciona(Erro, etiqueta + QStringLiteral(" : ") + msgErro);
}

void TDadosDevolucao::RecusaLeitura(const QString& motivo)
{
    m_log.Adiciona(Erro, motivo);
    Acompanhamento.Informa(TAcompanhamentoLeituras::Desfecho::Recusada, motivo);
}

std::optional<QString> TDadosDevolucao::SSCCDoPaleteDaCaixa(const QString& leitura)
{
    const QString codigo = RegraVinteCaracteres(Aparar(leitura));
    if (codigo.isEmpty())
        return std::nullopt;
    if (!tamanhoDeEtiqueta(codigo.size())) {
        RecusaLeitura(QStringLiteral("Etiqueta invalida: tamanho:") + QString::number(codigo.size()));
        return std::nullopt;
    }
    if (!m_paletes.GetPaletBySSCC(codigo, QStringLiteral("I")))
        return QString();
    return m_paletes.SSCCAtual();
}
