#include "arquivodiario.h"
#include "config.h"
#include "dialogrecorder.h"
#include "diarioleituras.h"
#include "fakeserver.h"
#include "httpget.h"
#include "inifile.h"
#include "metodosservidor.h"
#include "rawhttprecorder.h"
#include "servidor.h"
#include "testhome.h"

#include <QTest>

#include <limits>
#include <memory>

using platform::DialogKind;
using Comportamento = testsupport::RawHttpRecorder::Behaviour;

namespace {

// A request as it went out after a round trip through the label journal, as a read resumed after a
// restart is sent.
PedidoServidor passadoPeloDiario(const PedidoServidor& pedido, const QString& pasta) {
    const QString caminho = QDir(pasta).filePath(QStringLiteral("leituras.diario"));
    QFile::remove(caminho);
    {
        DiarioLeituras diario(caminho);
        RegistroLeitura registro;
        registro.numero = 1;
        registro.quando = QDateTime::currentDateTimeUtc();
        registro.usuario = QStringLiteral("ana");
        registro.pedido = pedido;
        diario.acrescenta(registro);
    } // written out before the journal's thread stops
    QString erro;
    const QList<RegistroLeitura> registros =
        ArquivoDiario(caminho)
            .aguardando(QStringLiteral("ana"), std::numeric_limits<qint64>::max(), erro)
            .value_or(QList<RegistroLeitura>());
    return registros.isEmpty() ? PedidoServidor{} : registros.first().pedido;
}

} // namespace

Q_DECLARE_METATYPE(QList<Parametro>)

class TstServidor : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::TestHome> home;

private slots:
    void init() { home = std::make_unique<testsupport::TestHome>(); }
    void cleanup() { home.reset(); }

    void endereco_data() {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("metodo");
        QTest::addColumn<QList<Parametro>>("params");
        QTest::addColumn<QByteArray>("esperado");
        const QString b = QStringLiteral("http://h:1");
        QTest::newRow("inteiro 42") << b << QStringLiteral("TSMExpedicao/ImprimirPalete")
                                    << QList<Parametro>{qint32(42)}
                                    << QByteArray("http://h:1/datasnap/rest/TSMExpedicao/ImprimirPalete/42");
        QTest::newRow("inteiro negativo")
            << b << QStringLiteral("TSMExpedicao/X") << QList<Parametro>{qint32(-5)}
            << QByteArray("http://h:1/datasnap/rest/TSMExpedicao/X/-5");
        QTest::newRow("barra e espaço")
            << b << QStringLiteral("TSMExpedicao/X") << QList<Parametro>{QStringLiteral("a/b c")}
            << QByteArray("http://h:1/datasnap/rest/TSMExpedicao/X/a%2Fb%20c");
        QTest::newRow("sem parâmetros") << b << QStringLiteral("TSMExpedicao/X") << QList<Parametro>{}
                                        << QByteArray("http://h:1/datasnap/rest/TSMExpedicao/X");
        QTest::newRow("base vazia") << QString() << QStringLiteral("TSMExpedicao/X") << QList<Parametro>{}
                                    << QByteArray("/datasnap/rest/TSMExpedicao/X");
        QTest::newRow("base com barra final")
            << QStringLiteral("http://h:1/") << QStringLiteral("TSMExpedicao/X")
            << QList<Parametro>{QChar(u'S')} << QByteArray("http://h:1//datasnap/rest/TSMExpedicao/X/S");
        QTest::newRow("não ASCII e ordem")
            << b << QStringLiteral("TSMExpedicao/X")
            << QList<Parametro>{QStringLiteral("01"), QStringLiteral("João"), QStringLiteral(" 7 "),
                                QStringLiteral("-._~")}
            << QByteArray("http://h:1/datasnap/rest/TSMExpedicao/X/01/Jo%C3%A3o/"
                          "%207%20/-._~");
    }

    void endereco() {
        QFETCH(QString, base);
        QFETCH(QString, metodo);
        QFETCH(QList<Parametro>, params);
        QFETCH(QByteArray, esperado);
        QCOMPARE(montarEndereco(base, metodo, params), esperado);
    }

    void respostaValidaEntregueAoChamador() {
        testsupport::FakeServer servidor;
        servidor.reply(QStringLiteral("/datasnap/rest/TSMExpedicao/ImprimirPalete/42"), 200,
                       R"({"result":[{"fields":{"Status":"OK"}}]})");
        gravarConfig(Config::URLServer, QString::fromLatin1(servidor.baseUrl()));
        testsupport::DialogRecorder dialogos;

        const auto resposta = Servidor::imprimirPalete(42);
        QVERIFY(resposta);
        QCOMPARE(resposta->get(QStringLiteral("result[0].fields.Status")).asText(), QStringLiteral("OK"));
        QVERIFY(dialogos.entries().isEmpty());
        QCOMPARE(servidor.paths(),
                 QStringList{QStringLiteral("/datasnap/rest/TSMExpedicao/ImprimirPalete/42")});
    }

    // Every failure is one outcome with its cause; the channel itself shows nothing.
    void falhas_data() {
        using Falha = RespostaServidor::Falha;
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("corpo");
        QTest::addColumn<int>("falha");
        QTest::addColumn<QString>("texto"); // textoDaFalha with the action "Não foi possivel X."
        const QString acao = QStringLiteral("Não foi possivel X.\n");
        QTest::newRow("erro do DataSnap")
            << 500 << QByteArray(R"({"error":"Carga bloqueada"})") << int(Falha::Servidor)
            << acao + QStringLiteral("O servidor recusou o pedido: Carga bloqueada");
        QTest::newRow("não encontrado") << 404 << QByteArray("nada") << int(Falha::Servidor)
                                        << acao + QStringLiteral("O servidor recusou o pedido (HTTP 404).");
        QTest::newRow("redirecionado") << 302 << QByteArray() << int(Falha::Servidor)
                                       << acao + QStringLiteral("O servidor recusou o pedido (HTTP 302).");
        QTest::newRow("página HTML") << 200 << QByteArray("<html><body>Proxy</body></html>")
                                     << int(Falha::SemResposta)
                                     << acao + QStringLiteral(
                                                   "Erro no Processo!\n<html><body>Proxy</body></html>\n");
    }

    void falhas() {
        QFETCH(int, status);
        QFETCH(QByteArray, corpo);
        QFETCH(int, falha);
        QFETCH(QString, texto);
        testsupport::FakeServer servidor;
        servidor.reply(QStringLiteral("/datasnap/rest/TSMExpedicao/X"), status, corpo);
        gravarConfig(Config::URLServer, QString::fromLatin1(servidor.baseUrl()));
        testsupport::DialogRecorder dialogos;

        const RespostaServidor resposta = chamarServidor(QStringLiteral("TSMExpedicao/X"), {});
        QVERIFY(!resposta);
        QCOMPARE(int(resposta.falha()), falha);
        const QString mensagem = textoDaFalha(QStringLiteral("Não foi possivel X."), resposta);
        QVERIFY2(mensagem.startsWith(texto), qPrintable(mensagem));
        QVERIFY(!mensagem.contains(QStringLiteral("Wireless")));
        QVERIFY(dialogos.entries().isEmpty());
    }

    // A proxy's or a captive portal's page: the message keeps to its first few hundred characters.
    void paginaGrandeNaoEncheATela() {
        testsupport::FakeServer servidor;
        servidor.reply(QStringLiteral("/datasnap/rest/TSMExpedicao/X"), 200,
                       "<html>" + QByteArray(200 * 1024, 'p') + "</html>");
        gravarConfig(Config::URLServer, QString::fromLatin1(servidor.baseUrl()));
        const QString mensagem = textoDaFalha(QStringLiteral("Não foi possivel X."),
                                              chamarServidor(QStringLiteral("TSMExpedicao/X"), {}));
        QVERIFY2(mensagem.size() < 500, qPrintable(QString::number(mensagem.size())));
        QVERIFY(mensagem.startsWith(QStringLiteral("Não foi possivel X.\nErro no Processo!\n<html>ppp")));
    }

    void servidorForaDoAr() {
        QByteArray endereco;
        {
            testsupport::FakeServer desligado;
            endereco = desligado.baseUrl();
        } // nothing listens there now: the connection is refused
        gravarConfig(Config::URLServer, QString::fromLatin1(endereco));
        testsupport::DialogRecorder dialogos;

        const RespostaServidor resposta = chamarServidor(QStringLiteral("TSMExpedicao/X"), {});
        QCOMPARE(resposta.falha(), RespostaServidor::Falha::Conexao);
        QVERIFY(textoDaFalha(QStringLiteral("Não foi possivel X."), resposta)
                    .startsWith(QStringLiteral(
                        "Não foi possivel X. Verifique Wireless.\nNão foi possivel conectar com servidor")));
        QVERIFY(dialogos.entries().isEmpty());
    }

    // An address that cannot be used is the settings' fault, not the wireless's: the message names the key.
    void enderecoInutilizavelNomeiaAConfiguracao_data() {
        QTest::addColumn<QString>("endereco");
        QTest::newRow("vazio") << QString();
        QTest::newRow("sem esquema") << QStringLiteral("servidor:8080");
        QTest::newRow("outro esquema") << QStringLiteral("ftp://servidor");
        QTest::newRow("sem máquina") << QStringLiteral("http://");
        QTest::newRow("malformado") << QStringLiteral("http://serv idor:80");
    }

    void enderecoInutilizavelNomeiaAConfiguracao() {
        QFETCH(QString, endereco);
        gravarConfig(Config::URLServer, endereco);
        const RespostaServidor resposta = chamarServidor(QStringLiteral("TSMExpedicao/X"), {});
        QCOMPARE(resposta.falha(), RespostaServidor::Falha::Configuracao);
        const QString mensagem = textoDaFalha(QStringLiteral("Não foi possivel X."), resposta);
        QVERIFY2(mensagem.contains(QStringLiteral("\"URLServer\"")), qPrintable(mensagem));
        QVERIFY(!mensagem.contains(QStringLiteral("Wireless")));
    }

    // Each parameter travels as exactly one path segment, whatever it holds and however the address in
    // the settings ends, sent at once or replayed from the journal. The raw request line is what any
    // server sees: nothing between the wire and the test folds slashes or resolves dots.
    void cadaParametroUmSegmento_data() {
        QTest::addColumn<QString>("parametro");
        QTest::addColumn<QByteArray>("segmento");
        QTest::addColumn<bool>("doDiario");
        const QList<QPair<QString, QByteArray>> parametros{
            {QStringLiteral("."), "%2E"},     {QStringLiteral(".."), "%2E%2E"},
            {QStringLiteral("./x"), ".%2Fx"}, {QStringLiteral("x/.."), "x%2F.."},
            {QStringLiteral("%2e"), "%252e"}, {QString(), ""},
            {QStringLiteral("a/b"), "a%2Fb"}, {QStringLiteral("ç"), "%C3%A7"}};
        for (const auto& [parametro, segmento] : parametros) {
            for (const bool doDiario : {false, true})
                QTest::addRow("\"%s\" %s", qUtf8Printable(parametro), doDiario ? "do diário" : "ao vivo")
                    << parametro << segmento << doDiario;
        }
    }

    void cadaParametroUmSegmento() {
        QFETCH(QString, parametro);
        QFETCH(QByteArray, segmento);
        QFETCH(bool, doDiario);
        testsupport::RawHttpRecorder servidor;
        PedidoServidor pedido{QStringLiteral("TSMExpedicao/fsEntradaTunnel"),
                              {QStringLiteral("1"), parametro, QStringLiteral("ana")}};
        if (doDiario)
            pedido = passadoPeloDiario(pedido, home->path());
        const QByteArray esperada =
            "GET /datasnap/rest/TSMExpedicao/fsEntradaTunnel/1/" + segmento + "/ana HTTP/1.1";
        for (const QByteArray& fim : {QByteArray(), QByteArray("/"), QByteArray("//")}) {
            // Written by hand, as a device's file may be: the address is tidied when it is read. The mark
            // tells when the program has seen the edit.
            const QString marca = QStringLiteral("barras %1").arg(fim.size());
            platform::IniFile(caminhoConfig())
                .writeStrings(Config::Secao,
                              {{Config::URLServer, QString::fromLatin1(servidor.baseUrl() + fim)},
                               {QStringLiteral("Marca"), marca}});
            QTRY_COMPARE(lerConfig(QStringLiteral("Marca")), marca);
            QVERIFY(chamarServidor(pedido));
            QCOMPARE(servidor.requestLines().last(), esperada);
        }
        QCOMPARE(servidor.requestLines().size(), 3);
    }

    // A server that quotes the request in its error text (the path, or the parameter it read) never
    // gets the password into a message.
    void senhaNuncaAparece_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("corpo"); // CAMINHO and SENHA stand for what the server received
        QTest::newRow("caminho no erro") << 404 << QByteArray(R"({"error":"GET CAMINHO: não atendido"})");
        QTest::newRow("senha lida no erro") << 500 << QByteArray(R"({"error":"A senha SENHA expirou"})");
        QTest::newRow("caminho na página") << 200 << QByteArray("<html>CAMINHO</html>");
    }

    void senhaNuncaAparece() {
        QFETCH(int, status);
        QFETCH(QByteArray, corpo);
        const QString senha = QStringLiteral("s3nh@ é/x");
        const QByteArray caminho =
            "/datasnap/rest/TSMExpedicao/fsLogin/ana/" + platform::escapePathSegment(senha);
        testsupport::RawHttpRecorder servidor;
        servidor.answerByDefault(
            Comportamento::Whole, status,
            QByteArray(corpo).replace("CAMINHO", caminho).replace("SENHA", senha.toUtf8()));
        gravarConfig(Config::URLServer, QString::fromLatin1(servidor.baseUrl()));

        const QString mensagem = textoDaFalha(QStringLiteral("Não foi possivel buscar usuário."),
                                              Servidor::fsLogin(QStringLiteral("ana"), senha));
        QCOMPARE(servidor.requestLines(), QList<QByteArray>{"GET " + caminho + " HTTP/1.1"});
        QVERIFY2(mensagem.contains(QStringLiteral("***")), qPrintable(mensagem));
        for (const QString& forma :
             {senha, QString::fromLatin1(platform::escapePathSegment(senha)), QStringLiteral("s3nh")})
            QVERIFY2(!mensagem.contains(forma, Qt::CaseInsensitive), qPrintable(mensagem));
    }

    // A certificate the handheld refuses is told as such, never as the wireless.
    void certificadoRecusadoNaoEOWireless() {
        testsupport::RawHttpRecorder servidor;
        servidor.useTls();
        gravarConfig(Config::URLServer, QString::fromLatin1(servidor.baseUrl()));

        const RespostaServidor resposta = chamarServidor(QStringLiteral("TSMExpedicao/X"), {});
        QCOMPARE(resposta.falha(), RespostaServidor::Falha::Certificado);
        const QString mensagem = textoDaFalha(QStringLiteral("Não foi possivel X."), resposta);
        QVERIFY2(mensagem.startsWith(
                     QStringLiteral("Não foi possivel X.\nO certificado do servidor não foi aceito: ")),
                 qPrintable(mensagem));
        QVERIFY2(mensagem.contains(QStringLiteral("certificate")),
                 qPrintable(mensagem)); // libcurl's own detail
        QVERIFY(!mensagem.contains(QStringLiteral("Wireless")));
        QCOMPARE(servidor.connectionCount(), 1);
        QVERIFY(servidor.requestLines().isEmpty());
    }

    // The request reached the server and no whole reply came back: the server may have acted on it, so
    // this is not told as a connection problem. Every call ends by the deadline, however the server
    // trickles its bytes.
    void pedidoChegouSemRespostaInteira_data() {
        QTest::addColumn<int>("comportamento");
        QTest::addColumn<QString>("chave");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("detalhe");
        const QString recebeu = QStringLiteral("O servidor recebeu o pedido, mas ");
        QTest::newRow("cortada no meio") << int(Comportamento::CutMidBody) << QString() << QString()
                                         << recebeu + QStringLiteral("a resposta não chegou inteira: ");
        QTest::newRow("não é HTTP") << int(Comportamento::NotHttp) << QString() << QString()
                                    << recebeu + QStringLiteral("a resposta não pôde ser lida: ");
        QTest::newRow("muda") << int(Comportamento::Silent) << Config::TempoLimiteRespostaMs
                              << QStringLiteral("300")
                              << recebeu + QStringLiteral("não respondeu a tempo (0,3 s sem resposta).");
        QTest::newRow("um byte de cada vez")
            << int(Comportamento::Trickle) << Config::TempoLimiteTotalMs << QStringLiteral("600")
            << recebeu + QStringLiteral("não terminou a resposta em 0,6 s.");
    }

    void pedidoChegouSemRespostaInteira() {
        QFETCH(int, comportamento);
        QFETCH(QString, chave);
        QFETCH(QString, valor);
        QFETCH(QString, detalhe);
        testsupport::RawHttpRecorder servidor;
        servidor.setTrickleInterval(50);
        servidor.answerByDefault(Comportamento(comportamento), 200,
                                 R"({"result":[{"fields":{"Status":"OK"}}]})");
        gravarConfig(Config::URLServer, QString::fromLatin1(servidor.baseUrl()));
        if (!chave.isEmpty())
            gravarConfig(chave, valor);

        const RespostaServidor resposta = chamarServidor(QStringLiteral("TSMExpedicao/X"), {});
        QCOMPARE(resposta.falha(), RespostaServidor::Falha::SemResposta);
        QVERIFY2(resposta.detalhe().startsWith(detalhe), qPrintable(resposta.detalhe()));
        QVERIFY(!textoDaFalha(QStringLiteral("Não foi possivel X."), resposta)
                     .contains(QStringLiteral("Wireless")));
        QCOMPARE(servidor.requestLines().size(), 1);
    }

    // A reply over the size limit is dropped, not held.
    void respostaGrandeDemaisEDescartada() {
        testsupport::FakeServer servidor;
        servidor.reply(QStringLiteral("/datasnap/rest/TSMExpedicao/X"), 200,
                       R"({"result":[")" + QByteArray(2 * 1024 * 1024, 'x') + R"("]})");
        gravarConfig({{Config::URLServer, QString::fromLatin1(servidor.baseUrl())},
                      {Config::TamanhoMaximoResposta, QStringLiteral("1048576")}});

        const RespostaServidor resposta = chamarServidor(QStringLiteral("TSMExpedicao/X"), {});
        QCOMPARE(resposta.falha(), RespostaServidor::Falha::Servidor);
        QVERIFY2(resposta.detalhe().contains(QStringLiteral("passou do limite de 1.048.576 bytes")),
                 qPrintable(resposta.detalhe()));
    }
};

QTEST_MAIN(TstServidor)
#include "tst_servidor.moc"
