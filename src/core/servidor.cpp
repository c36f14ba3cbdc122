#include "servidor.h"

#include "config.h"
#include "dialogs.h"
#include "httpget.h"

namespace {

QString textoDoParametro(const Parametro& p)
{
    return std::visit(
        [](const auto& valor) -> QString {
            using T = std::decay_t<decltype(valor)>;
            if constexpr (std::is_same_v<T, QString>)
                return valor;
            else if constexpr (std::is_same_v<T, QChar>)
                return QString(valor);
            else
                return QString::number(valor);
        },
        p);
}

// A DataSnap server reports a failed method as {"error":"…"}: worth showing.
QString erroDoServidor(const QByteArray& corpo)
{
    QString naoJson;
    const auto documento = platform::JsonReply::parse(corpo, &naoJson);
    const platform::JsonNode erro = documento ? documento->find(QStringLiteral("error")) : platform::JsonNode();
    if (erro.isMissing() || erro.isNull())
        return {};
    try {
        return erro.asText();
    } catch (const platform::JsonError&) {
        return {};
    }
}

QString detalheDoStatus(const platform::HttpResult& resposta)
{
    QString detalhe = QStringLiteral("HTTP status %1").arg(resposta.status);
    const QString erro = erroDoServidor(resposta.body);
    if (!erro.isEmpty())
        detalhe += QStringLiteral(": ") + erro;
    return detalhe;
}

void avisarConexao(const QString& detalhe)
{
    platform::showWarning(QStringLiteral("Não foi possivel conectar com servidor\r\nVerifique o Wireless...\r\n")
                          + detalhe);
}

} // namespace

QByteArray MontarEndereco(const QString& base, const QString& metodo, const QList<Parametro>& params)
{
    QByteArray endereco = base.toUtf8() + "/datasnap/rest/" + metodo.toUtf8();
    for (const Parametro& p : params)
        endereco += '/' + platform::escapePathSegment(textoDoParametro(p));
    return endereco;
}

RespostaServidor RespostaServidor::recebida(std::unique_ptr<platform::JsonReply> documento)
{
    RespostaServidor resposta;
    resposta.documento_ = std::move(documento);
    return resposta;
}

RespostaServidor RespostaServidor::avisada()
{
    RespostaServidor resposta;
    resposta.falha_ = Falha::Avisada;
    return resposta;
}

RespostaServidor RespostaServidor::erro(const QString& texto)
{
    RespostaServidor resposta;
    resposta.falha_ = Falha::Erro;
    resposta.erro_ = texto;
    return resposta;
}

RespostaServidor ChamarServidor(const QString& metodo, const QList<Parametro>& params)
{
    QByteArray endereco;
    try {
        endereco = MontarEndereco(LerConfig(Config::URLServer), metodo, params);
    } catch (const std::exception& erro) {
        return RespostaServidor::erro(QString::fromUtf8(erro.what()));
    }
    const platform::HttpResult resposta = platform::httpGet(endereco);
    if (!resposta.transferOk) {
        avisarConexao(resposta.error);
        return RespostaServidor::avisada();
    }
    if (resposta.status != 200) {
        avisarConexao(detalheDoStatus(resposta));
        return RespostaServidor::avisada();
    }
    QString erro;
    auto documento = platform::JsonReply::parse(resposta.body, &erro);
    if (!documento) {
        platform::showWarning(QStringLiteral("Erro no Processo!\r\n") + QString::fromUtf8(resposta.body)
                              + QStringLiteral("\r\n") + erro);
        return RespostaServidor::avisada();
    }
    return RespostaServidor::recebida(std::move(documento));
}
