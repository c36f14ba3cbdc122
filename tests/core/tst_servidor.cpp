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

    void falhas_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("corpo");
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<QString>("detalhe");
        QTest::newRow("erro do DataSnap") << 500 << QByteArray(R"({"error":"Carga bloqueada"})")
                                          << QStringLiteral("Não foi possivel conectar com servidor\r\nVerifique o Wireless...\r\n")
                                          << QStringLiteral("500");
        QTest::newRow("não encontrado") << 404 << QByteArray("nada")
                                        << QStringLiteral("Não foi possivel conectar com servidor\r\nVerifique o Wireless...\r\n")
                                        << QStringLiteral("404");
        QTest::newRow("página HTML") << 200 << QByteArray("<html><body>Proxy</body></html>")
                                     << QStringLiteral("Erro no Processo!\r\n<html><body>Proxy</body></html>\r\n")
                                     << QString();
    }

    void falhas()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, corpo);
        QFETCH(QString, inicio);
        QFETCH(QString, detalhe);
        testsupport::FakeServer servidor;
        servidor.reply(QStringLiteral("/datasnap/rest/TSMExpedicao/X"), status, corpo);
        GravarConfig(Config::URLServer, QString::fromLatin1(servidor.baseUrl()));
        testsupport::DialogRecorder dialogos;

        QVERIFY(!ChamarServidor(QStringLiteral("TSMExpedicao/X"), {}));
        QCOMPARE(dialogos.entries().size(), 1);
        const auto aviso = dialogos.entries().first();
        QCOMPARE(aviso.kind, DialogKind::Warning);
        QVERIFY2(aviso.text.startsWith(inicio), qPrintable(aviso.text));
        QVERIFY2(aviso.text.size() > inicio.size(), "the detail follows the fixed lines");
        QVERIFY2(aviso.text.contains(detalhe), qPrintable(aviso.text));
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

        QVERIFY(!ChamarServidor(QStringLiteral("TSMExpedicao/X"), {}));
        QCOMPARE(dialogos.entries().size(), 1);
        QVERIFY(dialogos.entries().first().text.startsWith(QStringLiteral("Não foi possivel conectar com servidor")));
    }

    void enderecoVazioAvisaConexao()
    {
        testsupport::DialogRecorder dialogos;
        QVERIFY(!ChamarServidor(QStringLiteral("TSMExpedicao/X"), {}));
        QCOMPARE(dialogos.entries().size(), 1);
        QVERIFY(dialogos.entries().first().text.startsWith(QStringLiteral("Não foi possivel conectar com servidor")));
    }
};

QTEST_MAIN(TstServidor)
#include "tst_servidor.moc"
