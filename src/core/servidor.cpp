#include "servidor.h"

#include "config.h"
#include "dialogs.h"
#include "guithread.h"
#include "httpget.h"
#include "regiao.h"
#include "situacaoservidor.h"
#include "texto.h"

#include <QUrl>

#include <limits>

namespace {

// A DataSnap server reports a failed method as {"error":"…"}: worth showing.
QString erroDoServidor(const QByteArray& corpo) {
    QString naoJson;
    const auto documento = platform::JsonReply::parse(corpo, &naoJson);
    const platform::JsonNode erro =
        documento ? documento->find(QStringLiteral("error")) : platform::JsonNode();
    if (erro.isMissing() || erro.isNull())
        return {};
    try {
        return erro.asText();
    } catch (const platform::JsonError&) {
        return {};
    }
}

QString detalheDoStatus(const platform::HttpResult& resposta) {
    const QString erro = erroDoServidor(resposta.body);
    if (!erro.isEmpty())
        return QStringLiteral("O servidor recusou o pedido: ") + trecho(erro);
    return QStringLiteral("O servidor recusou o pedido (HTTP %1).").arg(resposta.status);
}

int inteiroPositivo(const ConfigLida& config, const QString& chave, int padrao) {
    bool ok = false;
    const qint64 valor = config.valor(chave).trimmed().toLongLong(&ok);
    return ok && valor > 0 && valor <= std::numeric_limits<int>::max() ? int(valor) : padrao;
}

platform::HttpLimits limitesConfigurados(const ConfigLida& config) {
    platform::HttpLimits limites;
    limites.connectTimeoutMs =
        inteiroPositivo(config, Config::TempoLimiteConexaoMs, limites.connectTimeoutMs);
    limites.stallTimeoutMs = inteiroPositivo(config, Config::TempoLimiteRespostaMs, limites.stallTimeoutMs);
    limites.totalTimeoutMs = inteiroPositivo(config, Config::TempoLimiteTotalMs, limites.totalTimeoutMs);
    limites.maxBytes = inteiroPositivo(config, Config::TamanhoMaximoResposta, int(limites.maxBytes));
    return limites;
}

QString segundos(int ms) {
    return regiaoDoProduto().toString(ms / 1000.0, 'g', 3);
}

RespostaServidor falhaDeTransporte(const platform::HttpResult& resposta,
                                   const platform::HttpLimits& limites) {
    using Falha = RespostaServidor::Falha;
    // Once the request is out, the server may have acted on it: that is not a connection problem.
    const Falha semResposta = resposta.requestSent ? Falha::SemResposta : Falha::Conexao;
    auto oServidor = [&](const QString& oQue) {
        return (resposta.requestSent ? QStringLiteral("O servidor recebeu o pedido, mas ")
                                     : QStringLiteral("O servidor ")) +
               oQue;
    };
    switch (resposta.failure) {
    case platform::HttpFailure::ConnectTimeout:
        return RespostaServidor::falhou(
            Falha::Conexao,
            QStringLiteral("O servidor não atendeu em %1 s.").arg(segundos(limites.connectTimeoutMs)));
    case platform::HttpFailure::Tls:
        return RespostaServidor::falhou(Falha::Certificado,
                                        QStringLiteral("O certificado do servidor não foi aceito: ") +
                                            resposta.error);
    case platform::HttpFailure::Stalled:
        return RespostaServidor::falhou(semResposta,
                                        oServidor(QStringLiteral("não respondeu a tempo (%1 s sem resposta).")
                                                      .arg(segundos(limites.stallTimeoutMs))));
    case platform::HttpFailure::Deadline:
        return RespostaServidor::falhou(
            semResposta,
            oServidor(
                QStringLiteral("não terminou a resposta em %1 s.").arg(segundos(limites.totalTimeoutMs))));
    case platform::HttpFailure::BadReply:
        return RespostaServidor::falhou(
            semResposta, oServidor(QStringLiteral("a resposta não pôde ser lida: ") + resposta.error));
    case platform::HttpFailure::TooLarge:
        return RespostaServidor::falhou(Falha::Servidor,
                                        QStringLiteral("A resposta do servidor passou do limite de %1 bytes.")
                                            .arg(regiaoDoProduto().toString(limites.maxBytes)));
    case platform::HttpFailure::BadAddress:
        return RespostaServidor::falhou(Falha::Configuracao,
                                        QStringLiteral("O endereço do servidor não pôde ser usado: ") +
                                            resposta.error);
    default:
        if (resposta.requestSent)
            return RespostaServidor::falhou(
                Falha::SemResposta,
                oServidor(QStringLiteral("a resposta não chegou inteira: ") + resposta.error));
        return RespostaServidor::falhou(
            Falha::Conexao, QStringLiteral("Não foi possivel conectar com servidor: ") + resposta.error);
    }
}

// Every way a parameter may show in a text about its request: as given, and as it travelled.
QString semSegredos(QString texto, const PedidoServidor& pedido) {
    for (const int posicao : pedido.segredos) {
        if (posicao < 0 || posicao >= pedido.params.size())
            continue;
        const QString segredo = textoDoParametro(pedido.params.at(posicao));
        if (segredo.isEmpty())
            continue;
        const QString escapado = QString::fromLatin1(platform::escapePathSegment(segredo));
        for (const QString& forma : {segredo, escapado, escapado.toLower()})
            texto.replace(forma, QStringLiteral("***"));
    }
    return texto;
}

// The base address must be http(s) with a host: anything else is a mistake in the settings.
QString problemaNoEndereco(const QString& base) {
    const QString nome = QStringLiteral("\"%1\"").arg(Config::URLServer);
    if (base.trimmed().isEmpty())
        return QStringLiteral("O endereço do servidor (configuração %1) está vazio.").arg(nome);
    const QUrl endereco(base, QUrl::StrictMode);
    const QString esquema = endereco.scheme().toLower();
    if (!endereco.isValid() || (esquema != QLatin1String("http") && esquema != QLatin1String("https")) ||
        endereco.host().isEmpty())
        return QStringLiteral(
                   "O endereço do servidor (configuração %1) não é um endereço http(s) válido: \"%2\".")
            .arg(nome, base);
    return {};
}

// base: the server's address as the settings gave it, for SituacaoServidor.
RespostaServidor chamar(const PedidoServidor& pedido, QString& base) {
    using Falha = RespostaServidor::Falha;
    QByteArray endereco;
    platform::HttpLimits limites;
    try {
        const ConfigLida config = lerConfigInteira();
        base = config.valor(Config::URLServer);
        if (const QString problema = problemaNoEndereco(base); !problema.isEmpty())
            return RespostaServidor::falhou(Falha::Configuracao, problema);
        limites = limitesConfigurados(config);
        endereco = montarEndereco(base, pedido.metodo, pedido.params);
    } catch (const std::exception& erro) {
        return RespostaServidor::falhou(Falha::Configuracao, QString::fromUtf8(erro.what()));
    }

    platform::HttpResult resposta;
    std::unique_ptr<platform::JsonReply> documento;
    QString erro;
    // The reply is parsed off the GUI thread too: a whole load's document takes a while.
    if (platform::runKeepingGuiAlive([&] {
            resposta = platform::httpGet(endereco, limites);
            if (resposta.transferOk && resposta.status == 200)
                documento = platform::JsonReply::parse(resposta.body, &erro);
        }))
        platform::showWarning(
            QStringLiteral("Uma leitura feita enquanto o servidor respondia foi descartada. "
                           "Leia de novo."));
    if (!resposta.transferOk)
        return falhaDeTransporte(resposta, limites);
    if (resposta.status != 200)
        return RespostaServidor::falhou(Falha::Servidor, detalheDoStatus(resposta));
    // A body that is not JSON is no reply: most often one cut short where nothing says how long it is.
    if (!documento)
        return RespostaServidor::falhou(Falha::SemResposta, QStringLiteral("Erro no Processo!\n") +
                                                                trecho(resposta.body) + QStringLiteral("\n") +
                                                                erro);
    return RespostaServidor::recebida(std::move(documento));
}

} // namespace

QString textoDoParametro(const Parametro& p) {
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

QByteArray montarEndereco(const QString& base, const QString& metodo, const QList<Parametro>& params) {
    QByteArray endereco = base.toUtf8() + "/datasnap/rest/" + metodo.toUtf8();
    for (const Parametro& p : params)
        endereco += '/' + platform::escapePathSegment(textoDoParametro(p));
    return endereco;
}

RespostaServidor RespostaServidor::recebida(std::unique_ptr<platform::JsonReply> documento) {
    RespostaServidor resposta;
    resposta.documento_ = std::move(documento);
    return resposta;
}

RespostaServidor RespostaServidor::falhou(Falha falha, const QString& detalhe) {
    RespostaServidor resposta;
    resposta.falha_ = falha;
    resposta.detalhe_ = detalhe;
    return resposta;
}

RespostaServidor chamarServidor(const PedidoServidor& pedido) {
    QString base;
    RespostaServidor resposta = chamar(pedido, base);
    SituacaoServidor::instancia().registra(base, resposta);
    if (resposta || pedido.segredos.isEmpty())
        return resposta;
    return RespostaServidor::falhou(resposta.falha(), semSegredos(resposta.detalhe(), pedido));
}

RespostaServidor chamarServidor(const QString& metodo, const QList<Parametro>& params) {
    return chamarServidor(PedidoServidor{metodo, params});
}

QString textoDaFalha(const QString& acao, const RespostaServidor& resposta) {
    if (resposta.falha() == RespostaServidor::Falha::Conexao) {
        const QString inicio =
            acao.isEmpty() ? QStringLiteral("Não foi possivel conectar com servidor.") : acao;
        return inicio + QStringLiteral(" Verifique Wireless.\n") + resposta.detalhe();
    }
    return acao.isEmpty() ? resposta.detalhe() : acao + QStringLiteral("\n") + resposta.detalhe();
}
