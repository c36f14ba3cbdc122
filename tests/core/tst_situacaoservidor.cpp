// Whether the server answers, as the calls the program makes find it.
#include "config.h"
#include "fakeserver.h"
#include "servidor.h"
#include "situacaoservidor.h"
#include "testhome.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <memory>
#include <thread>

using Falha = RespostaServidor::Falha;
using Situacao = SituacaoServidor::Situacao;

class TstSituacaoServidor : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::TestHome> home;

    static SituacaoServidor& situacao() { return SituacaoServidor::instancia(); }

    static QByteArray desligado() {
        testsupport::FakeServer servidor;
        return servidor.baseUrl(); // nothing listens there once it is gone: connections are refused
    }

private slots:
    void init() { home = std::make_unique<testsupport::TestHome>(); }
    void cleanup() { home.reset(); }

    // A server that answers, even with an error, is there; a call that could not be made tells nothing.
    void cadaFalhaDizOQueSabe_data() {
        QTest::addColumn<int>("falha");
        QTest::addColumn<int>("situacao"); // -1: nothing known
        QTest::newRow("erro do servidor") << int(Falha::Servidor) << int(Situacao::Responde);
        QTest::newRow("sem conexão") << int(Falha::Conexao) << int(Situacao::SemConexao);
        QTest::newRow("sem resposta inteira") << int(Falha::SemResposta) << int(Situacao::SemResposta);
        QTest::newRow("certificado") << int(Falha::Certificado) << int(Situacao::Certificado);
        QTest::newRow("endereço inutilizável") << int(Falha::Configuracao) << -1;
    }

    void cadaFalhaDizOQueSabe() {
        QFETCH(int, falha);
        QFETCH(int, situacao);
        const std::optional<Situacao> sabido =
            SituacaoServidor::situacaoDe(RespostaServidor::falhou(Falha(falha), QStringLiteral("x")));
        QCOMPARE(sabido ? int(*sabido) : -1, situacao);
    }

    // The calls of any thread tell it, and the screens hear of a change on the GUI thread.
    void chamadasContamComoEsta() {
        QSignalSpy mudou(&situacao(), &SituacaoServidor::mudou);
        QThread* threadDoSinal = nullptr;
        connect(&situacao(), &SituacaoServidor::mudou, this,
                [&] { threadDoSinal = QThread::currentThread(); });

        const QString fora = QString::fromLatin1(desligado());
        gravarConfig(Config::URLServer, fora);
        std::thread([] { chamarServidor(QStringLiteral("TSMExpedicao/X"), {}); }).join();
        QCOMPARE(situacao().ultima().situacao, Situacao::SemConexao);
        QCOMPARE(situacao().ultima().endereco, fora);
        QTRY_VERIFY(!mudou.isEmpty());
        QCOMPARE(threadDoSinal, thread());

        testsupport::FakeServer servidor;
        servidor.reply(QStringLiteral("/datasnap/rest/TSMExpedicao/X"), 500, R"({"error":"recusado"})");
        const QString ligado = QString::fromLatin1(servidor.baseUrl());
        gravarConfig(Config::URLServer, ligado);
        const QDateTime antes = QDateTime::currentDateTime();
        mudou.clear();
        chamarServidor(QStringLiteral("TSMExpedicao/X"), {});
        QCOMPARE(situacao().ultima().situacao, Situacao::Responde);
        QCOMPARE(situacao().ultima().endereco, ligado);
        QVERIFY(situacao().ultima().quando >= antes);
        QTRY_VERIFY(!mudou.isEmpty());

        // Settings that hold no usable address: no call is made, and what is known stays.
        gravarConfig(Config::URLServer, QStringLiteral("servidor:8080"));
        chamarServidor(QStringLiteral("TSMExpedicao/X"), {});
        QCOMPARE(situacao().ultima().situacao, Situacao::Responde);
        QCOMPARE(situacao().ultima().endereco, ligado);
    }
};

QTEST_MAIN(TstSituacaoServidor)
#include "tst_situacaoservidor.moc"
