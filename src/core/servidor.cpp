#include "servidor.h"

#include "config.h"
#include "dialogs.h"
#include "guithread.h"
#include "httpget.h"
#include "regiao.h"

#include <QUrl>

#include <limits>

namespace {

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

// A body in a message: its start only, so a page of HTML never fills the screen.
QString trecho(const QByteArray& corpo)
{
    constexpr qsizetype maximo = 300;
    const QString texto = QString::fromUtf8(corpo.left(maximo * 4));
    return texto.size() > maximo ? texto.left(maximo) + QStringLiteral("…") : texto;
}

QString detalheDoStatus(const platform::HttpResult& resposta)
{
    const QString erro = erroDoServidor(resposta.body);
    if (!erro.isEmpty())
        return QStringLiteral("O servidor recusou o pedido: ") + trecho(erro.toUtf8());
    return QStringLiteral("O servidor recusou o pedido (HTTP %1).").arg(resposta.status);
}

int inteiroPositivo(const QString& chave, int padrao)
{
    bool ok = false;
    const qint64 valor = LerConfig(chave).trimmed().toLongLong(&ok);
    return ok && valor > 0 && valor <= std::numeric_limits<int>::max() ? int(valor) : padrao;
}

platform::HttpLimits limitesConfigurados()
{
    platform::HttpLimits limites;
    limites.connectTimeoutMs = inteiroPositivo(Config::TempoLimiteConexaoMs, limites.connectTimeoutMs);
    limites.stallTimeoutMs = inteiroPositivo(Config::TempoLimiteRespostaMs, limites.stallTimeoutMs);
    limites.maxBytes = inteiroPositivo(Config::TamanhoMaximoResposta, int(limites.maxBytes));
    return limites;
}

QString segundos(int ms)
{
    return RegiaoDoProduto().toString(ms / 1000.0, 'g', 3);
}

RespostaServidor falhaDeTransporte(const platform::HttpResult& resposta, const platform::HttpLimits& limites)
{
    using Falha = RespostaServidor::Falha;
    switch (resposta.failure) {
    case platform::HttpFailure::ConnectTimeout:
        return RespostaServidor::falhou(
            Falha::Conexao, QStringLiteral("O servidor não atendeu em %1 s.").arg(segundos(limites.connectTimeoutMs)));
    case platform::HttpFailure::Stalled:
        return RespostaServidor::falhou(
            Falha::Conexao,
            QStringLiteral("O servidor não respondeu a tempo (%1 s sem resposta).").arg(segundos(limites.stallTimeoutMs)));
    case platform::HttpFailure::TooLarge:
        return RespostaServidor::falhou(Falha::Servidor,
                                        QStringLiteral("A resposta do servidor passou do limite de %1 bytes.")
                                            .arg(RegiaoDoProduto().toString(limites.maxBytes)));
    case platform::HttpFailure::BadAddress:
        return RespostaServidor::falhou(Falha::Configuracao,
                                        QStringLiteral("O endereço do servidor não pôde ser usado: ") + resposta.error);
    default:
        return RespostaServidor::falhou(Falha::Conexao,
                                        QStringLiteral("Não foi possivel conectar com servidor: ") + resposta.error);
    }
}

// The base address must be http(s) with a host: anything else is a mistake in the settings.
QString problemaNoEndereco(const QString& base)
{
    const QString nome = QStringLiteral("\"%1\"").arg(Config::URLServer);
    if (base.trimmed().isEmpty())
        return QStringLiteral("O endereço do servidor (configuração %1) está vazio.").arg(nome);
    const QUrl endereco(base, QUrl::StrictMode);
    const QString esquema = endereco.scheme().toLower();
    if (!endereco.isValid() || (esquema != QLatin1String("http") && esquema != QLatin1String("https"))
        || endereco.host().isEmpty())
        return QStringLiteral("O endereço do servidor (configuração %1) não é um endereço http(s) válido: \"%2\".")
            .arg(nome, base);
    return {};
}

} // namespace

QString TextoDoParametro(const Parametro& p)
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

QByteArray MontarEndereco(const QString& base, const QString& metodo, const QList<Parametro>& params)
{
    QByteArray endereco = base.toUtf8() + "/datasnap/rest/" + metodo.toUtf8();
    for (const Parametro& p : params)
        endereco += '/' + platform::escapePathSegment(TextoDoParametro(p));
    return endereco;
}

RespostaServidor RespostaServidor::recebida(std::unique_ptr<platform::JsonReply> documento)
{
    RespostaServidor resposta;
    resposta.documento_ = std::move(documento);
    return resposta;
}

RespostaServidor RespostaServidor::falhou(Falha falha, const QString& detalhe)
{
    RespostaServidor resposta;
    resposta.falha_ = falha;
    resposta.detalhe_ = detalhe;
    return resposta;
}

RespostaServidor ChamarServidor(const QString& metodo, const QList<Parametro>& params)
{
    using Falha = RespostaServidor::Falha;
    QByteArray endereco;
    platform::HttpLimits limites;
    try {
        const QString base = LerConfig(Config::URLServer);
        if (const QString problema = problemaNoEndereco(base); !problema.isEmpty())
            return RespostaServidor::falhou(Falha::Configuracao, problema);
        limites = limitesConfigurados();
        endereco = MontarEndereco(base, metodo, params);
    } catch (const std::exception& erro) {
        return RespostaServidor::falhou(Falha::Configuracao, QString::fromUtf8(erro.what()));
    }

    platform::HttpResult resposta;
    if (platform::runKeepingGuiAlive([&] { resposta = platform::httpGet(endereco, limites); }))
        platform::showWarning(QStringLiteral("Uma leitura feita enquanto o servidor respondia foi descartada. "
                                             "Leia de novo."));
    if (!resposta.transferOk)
        return falhaDeTransporte(resposta, limites);
    if (resposta.status != 200)
        return RespostaServidor::falhou(Falha::Servidor, detalheDoStatus(resposta));
    QString erro;
    auto documento = platform::JsonReply::parse(resposta.body, &erro);
    if (!documento)
        return RespostaServidor::falhou(Falha::Servidor, QStringLiteral("Erro no Processo!\n") + trecho(resposta.body)
                                                              + QStringLiteral("\n") + erro);
    return RespostaServidor::recebida(std::move(documento));
}

RespostaServidor ChamarServidor(const PedidoServidor& pedido)
{
    return ChamarServidor(pedido.metodo, pedido.params);
}

QString TextoDaFalha(const QString& acao, const RespostaServidor& resposta)
{
    if (resposta.falha() == RespostaServidor::Falha::Conexao) {
        const QString inicio = acao.isEmpty() ? QStringLiteral("Não foi possivel conectar com servidor.") : acao;
        return inicio + QStringLiteral(" Verifique Wireless.\n") + resposta.detalhe();
    }
    return acao.isEmpty() ? resposta.detalhe() : acao + QStringLiteral("\n") + resposta.detalhe();
}
