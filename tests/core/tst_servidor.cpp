#include "config.h"
#include "dialogrecorder.h"
#include "fakeserver.h"
#include "metodosservidor.h"
#include "servidor.h"
#include "testhome.h"

#include <QtTest>

#include <memory>

using platform::DialogKind;

Q_DECLARE_METATYPE(QList<Parametro>)

class TstServidor : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::TestHome> home;

private slots:
    void init() { home = std::make_unique<testsupport::TestHome>(); }
    void cleanup() { home.reset(); }

    void endereco_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("metodo");
        QTest::addColumn<QList<Parametro>>("params");
        QTest::addColumn<QByteArray>("esperado");
        const QString b = QStringLiteral("http://h:1");
        QTest::newRow("inteiro 42") << b << QStringLiteral("TSMExpedicao/ImprimirPalete")
                                    << QList<Parametro>{qint32(42)}
                                    << QByteArray("http://h:1/datasnap/rest/TSMExpedicao/ImprimirPalete/42");
        QTest::newRow("inteiro negativo") << b << QStringLiteral("TSMExpedicao/X") << QList<Parametro>{qint32(-5)}
                                          << QByteArray("http://h:1/datasnap/rest/TSMExpedicao/X/-5");
        QTest::newRow("barra e espaço") << b << QStringLiteral("TSMExpedicao/X")
                                        << QList<Parametro>{QStringLiteral("a/b c")}
                                        << QByteArray("http://h:1/datasnap/rest/TSMExpedicao/X/a%2Fb%20c");
        QTest::newRow("sem parâmetros") << b << QStringLiteral("TSMExpedicao/X") << QList<Parametro>{}
                                        << QByteArray("http://h:1/datasnap/rest/TSMExpedicao/X");
        QTest::newRow("base vazia") << QString() << QStringLiteral("TSMExpedicao/X") << QList<Parametro>{}
                                    << QByteArray("/datasnap/rest/TSMExpedicao/X");
        QTest::newRow("base com barra final") << QStringLiteral("http://h:1/") << QStringLiteral("TSMExpedicao/X")
                                              << QList<Parametro>{QChar(u'S')}
                                              << QByteArray("http://h:1//datasnap/rest/TSMExpedicao/X/S");
        QTest::newRow("não ASCII e ordem") << b << QStringLiteral("TSMExpedicao/X")
                                           << QList<Parametro>{QStringLiteral("01"), QStringLiteral("João"),
                                                               QStringLiteral(" 7 "), QStringLiteral("-._~")}
                                           << QByteArray("http://h:1/datasnap/rest/TSMExpedicao/X/01/Jo%C3%A3o/"
                                                         "%207%20/-._~");
    }

    void endereco()
    {
        QFETCH(QString, base);
        QFETCH(QString, metodo);
        QFETCH(QList<Parametro>, params);
        QFETCH(QByteArray, esperado);
        QCOMPARE(MontarEndereco(base, metodo, params), esperado);
    }

    void respostaValidaEntregueAoChamador()
    {
        testsupport::FakeServer servidor;
        servidor.reply(QStringLiteral("/datasnap/rest/TSMExpedicao/ImprimirPalete/42"), 200,
                       R"({"result":[{"fields":{"Status":"OK"}}]})");
        GravarConfig(Config::URLServer, QString::fromLatin1(servidor.baseUrl()));
        testsupport::DialogRecorder dialogos;

        const auto resposta = Servidor::ImprimirPalete(42);
        QVERIFY(resposta);
        QCOMPARE(resposta->get(QStringLiteral("result[0].fields.Status")).asText(), QStringLiteral("OK"));
        QVERIFY(dialogos.entries().isEmpty());
        QCOMPARE(servidor.paths(), QStringList{QStringLiteral("/datasnap/rest/TSMExpedicao/ImprimirPalete/42")});
    }

    // Every failure is one outcome with its cause; the channel itself shows nothing.
    void falhas_data()
    {
        using Falha = RespostaServidor::Falha;
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("corpo");
        QTest::addColumn<int>("falha");
        QTest::addColumn<QString>("texto"); // TextoDaFalha with the action "Não foi possivel X."
        const QString acao = QStringLiteral("Não foi possivel X.\n");
        QTest::newRow("erro do DataSnap") << 500 << QByteArray(R"({"error":"Carga bloqueada"})") << int(Falha::Servidor)
                                          << acao + QStringLiteral("O servidor recusou o pedido: Carga bloqueada");
        QTest::newRow("não encontrado") << 404 << QByteArray("nada") << int(Falha::Servidor)
                                        << acao + QStringLiteral("O servidor recusou o pedido (HTTP 404).");
        QTest::newRow("redirecionado") << 302 << QByteArray() << int(Falha::Servidor)
                                       << acao + QStringLiteral("O servidor recusou o pedido (HTTP 302).");
        QTest::newRow("página HTML") << 200 << QByteArray("<html><body>Proxy</body></html>") << int(Falha::Servidor)
                                     << acao + QStringLiteral("Erro no Processo!\n<html><body>Proxy</body></html>\n");
    }

    void falhas()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, corpo);
        QFETCH(int, falha);
        QFETCH(QString, texto);
        testsupport::FakeServer servidor;
        servidor.reply(QStringLiteral("/datasnap/rest/TSMExpedicao/X"), status, corpo);
        GravarConfig(Config::URLServer, QString::fromLatin1(servidor.baseUrl()));
        testsupport::DialogRecorder dialogos;

        const RespostaServidor resposta = ChamarServidor(QStringLiteral("TSMExpedicao/X"), {});
        QVERIFY(!resposta);
        QCOMPARE(int(resposta.falha()), falha);
        const QString mensagem = TextoDaFalha(QStringLiteral("Não foi possivel X."), resposta);
        QVERIFY2(mensagem.startsWith(texto), qPrintable(mensagem));
        QVERIFY(!mensagem.contains(QStringLiteral("Wireless")));
        QVERIFY(dialogos.entries().isEmpty());
    }

    // A proxy's or a captive portal's page: the message keeps to its first few hundred characters.
    void paginaGrandeNaoEncheATela()
    {
        testsupport::FakeServer servidor;
        servidor.reply(QStringLiteral("/datasnap/rest/TSMExpedicao/X"), 200,
                       "<html>" + QByteArray(200 * 1024, 'p') + "</html>");
        GravarConfig(Config::URLServer, QString::fromLatin1(servidor.baseUrl()));
        const QString mensagem = TextoDaFalha(QStringLiteral("Não foi possivel X."),
                                              ChamarServidor(QStringLiteral("TSMExpedicao/X"), {}));
        QVERIFY2(mensagem.size() < 500, qPrintable(QString::number(mensagem.size())));
        QVERIFY(mensagem.startsWith(QStringLiteral("Não foi possivel X.\nErro no Processo!\n<html>ppp")));
    }

    void servidorForaDoAr()
    {
        QByteArray endereco;
        {
            testsupport::FakeServer desligado;
            endereco = desligado.baseUrl();
        } // nothing listens there now: the connection is refused
        GravarConfig(Config::URLServer, QString::fromLatin1(endereco));
        testsupport::DialogRecorder dialogos;

        const RespostaServidor resposta = ChamarServidor(QStringLiteral("TSMExpedicao/X"), {});
        QCOMPARE(resposta.falha(), RespostaServidor::Falha::Conexao);
        QVERIFY(TextoDaFalha(QStringLiteral("Não foi possivel X."), resposta)
                    .startsWith(QStringLiteral("Não foi possivel X. Verifique Wireless.\nNão foi possivel conectar com servidor")));
        QVERIFY(dialogos.entries().isEmpty());
    }

    // An address that cannot be used is the settings' fault, not the wireless's: the message names the key.
    void enderecoInutilizavelNomeiaAConfiguracao_data()
    {
        QTest::addColumn<QString>("endereco");
        QTest::newRow("vazio") << QString();
        QTest::newRow("sem esquema") << QStringLiteral("servidor:8080");
        QTest::newRow("outro esquema") << QStringLiteral("ftp://servidor");
        QTest::newRow("sem máquina") << QStringLiteral("http://");
        QTest::newRow("malformado") << QStringLiteral("http://serv idor:80");
    }

    void enderecoInutilizavelNomeiaAConfiguracao()
    {
        QFETCH(QString, endereco);
        GravarConfig(Config::URLServer, endereco);
        const RespostaServidor resposta = ChamarServidor(QStringLiteral("TSMExpedicao/X"), {});
        QCOMPARE(resposta.falha(), RespostaServidor::Falha::Configuracao);
        const QString mensagem = TextoDaFalha(QStringLiteral("Não foi possivel X."), resposta);
        QVERIFY2(mensagem.contains(QStringLiteral("\"URLServer\"")), qPrintable(mensagem));
        QVERIFY(!mensagem.contains(QStringLiteral("Wireless")));
    }

    // A server that accepts the connection and never answers: the call ends at the stall limit.
    void servidorMudoEsgotaOTempo()
    {
        testsupport::FakeServer servidor;
        testsupport::ReplyGate mudo = servidor.holdReply(QStringLiteral("/datasnap/rest/TSMExpedicao/X"), 200, "{}");
        GravarConfig({{Config::URLServer, QString::fromLatin1(servidor.baseUrl())},
                      {Config::TempoLimiteRespostaMs, QStringLiteral("300")}});

        const RespostaServidor resposta = ChamarServidor(QStringLiteral("TSMExpedicao/X"), {});
        // The request was sent: a slow server thread may only now be taking it.
        QVERIFY(servidor.waitForRequests(1));
        QCOMPARE(resposta.falha(), RespostaServidor::Falha::Conexao);
        QVERIFY2(resposta.detalhe().contains(QStringLiteral("não respondeu a tempo")), qPrintable(resposta.detalhe()));
        QVERIFY(resposta.detalhe().contains(QStringLiteral("0,3 s")));
    }

    // A reply over the size limit is dropped, not held.
    void respostaGrandeDemaisEDescartada()
    {
        testsupport::FakeServer servidor;
        servidor.reply(QStringLiteral("/datasnap/rest/TSMExpedicao/X"), 200,
                       R"({"result":[")" + QByteArray(2 * 1024 * 1024, 'x') + R"("]})");
        GravarConfig({{Config::URLServer, QString::fromLatin1(servidor.baseUrl())},
                      {Config::TamanhoMaximoResposta, QStringLiteral("1048576")}});

        const RespostaServidor resposta = ChamarServidor(QStringLiteral("TSMExpedicao/X"), {});
        QCOMPARE(resposta.falha(), RespostaServidor::Falha::Servidor);
        QVERIFY2(resposta.detalhe().contains(QStringLiteral("passou do limite de 1.048.576 bytes")),
                 qPrintable(resposta.detalhe()));
    }
};

QTEST_MAIN(TstServidor)
#include "tst_servidor.moc"
