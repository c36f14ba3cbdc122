// What both label workers of these screens write into the log, and how they outlive their screen.
#include "aparencia.h"
#include "devolucaofixture.h"
#include "grid.h"
#include "soundrecorder.h"
#include "worker.h"

#include <QAbstractItemModel>

// Lets a Sound be stored in a QVariant, which the "som" column of the outcome table and its QFETCH
// need.
Q_DECLARE_METATYPE(platform::Sound)

using Desfecho = AcompanhamentoLeituras::Desfecho;

// Each test gets its own fixture, with a fresh fake server, data and log. The tests open a screen
// through it, read labels, and then look at what the fixture holds, since the log and the count of
// pending reads outlive the screen.
class TstVereditos : public QObject {
    Q_OBJECT
    std::unique_ptr<DevolucaoFixture> f;

    // Shared data for the tests that must hold on both screens: each runs once per Fluxo, with the
    // reply set up for that flow's own server method.
    static void porFluxo() {
        QTest::addColumn<Fluxo>("fluxo");
        QTest::newRow("devolução") << Fluxo::Devolucao;
        QTest::newRow("túnel") << Fluxo::Tunnel;
    }

private slots:
    void init() { f = std::make_unique<DevolucaoFixture>(); }
    // A worker can still be running after its screen is gone, so the wait comes before the
    // fixture, with its server and data, is destroyed.
    void cleanup() {
        QTRY_COMPARE(platform::liveWorkerCount(), 0);
        f.reset();
    }

    // Every outcome is one line, in the grid, with its sound; none opens a box.
    void linhaDeCadaDesfecho_data() {
        QTest::addColumn<Fluxo>("fluxo");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("corpo");
        QTest::addColumn<QString>("linha");    // MensagemFormatada (a prefix)
        QTest::addColumn<QString>("mensagem"); // Mensagem
        QTest::addColumn<platform::Sound>("som");
        QTest::addColumn<Desfecho>("desfecho"); // told by the row's colour

        // Both flows get the same five cases with the same expected lines, so a difference between
        // the two workers shows up as a failing row under that flow's name, such as "túnel:
        // recusada".
        for (Fluxo fluxo : {Fluxo::Devolucao, Fluxo::Tunnel}) {
            const char* nome = fluxo == Fluxo::Devolucao ? "devolução" : "túnel";
            QTest::addRow("%s: aceita", nome)
                << fluxo << 200
                << DevolucaoFixture::veredito(QStringLiteral("OK"), QStringLiteral("Devolvido: QUEIJO."),
                                              QStringLiteral("40000021"))
                << QStringLiteral("40000021 : OK Devolvido: QUEIJO.") << QStringLiteral("Devolvido: QUEIJO.")
                << platform::Sound::Accepted << Desfecho::Aceita;
            // The server's status is shown as it comes; only "OK" sounds accepted.
            QTest::addRow("%s: recusada", nome)
                << fluxo << 200
                << DevolucaoFixture::veredito(QStringLiteral("ERRO"),
                                              QStringLiteral("Etiqueta já foi devolvida."),
                                              QStringLiteral("0040000021"))
                << QStringLiteral("0040000021 : ERRO Etiqueta já foi devolvida.")
                << QStringLiteral("Etiqueta já foi devolvida.") << platform::Sound::Refused
                << Desfecho::Recusada;
            // There is no verdict to take a code from here, so the line starts with the label as
            // it was read.
            QTest::addRow("%s: o servidor recusou o pedido", nome)
                << fluxo << 500 << QByteArray(R"({"error":"fora do ar"})")
                << QStringLiteral("40000021 : ERRO NO PROCESSO") << QStringLiteral("Erro")
                << platform::Sound::Error << Desfecho::Falhou;
            // A body that cannot be read is no reply: the server may have taken the label.
            QTest::addRow("%s: resposta que não é JSON", nome)
                << fluxo << 200 << QByteArray("<html>")
                << QStringLiteral("40000021 : sem resposta do servidor") << QStringLiteral("Erro")
                << platform::Sound::Error << Desfecho::Falhou;
            // Status 200 and a Status field of "OK" are not enough: a verdict lacking its code
            // counts as failed, and the line names the JSON path of the field that is missing.
            QTest::addRow("%s: resposta sem CodBarra", nome)
                << fluxo << 200 << QByteArray(R"({"result":[{"fields":{"Status":"OK","Mensagem":"m"}}]})")
                << QStringLiteral("40000021 : ERRO:Campo \"result[0].fields.CodBarra\"")
                << QStringLiteral("Erro") << platform::Sound::Error << Desfecho::Falhou;
        }
    }

    // Reads one label and checks its outcome everywhere it must appear: the request sent, the log
    // line, the grid row and its colour, the sound, and the absence of dialogs.
    void linhaDeCadaDesfecho() {
        QFETCH(Fluxo, fluxo);
        QFETCH(int, status);
        QFETCH(QByteArray, corpo);
        QFETCH(QString, linha);
        QFETCH(QString, mensagem);
        QFETCH(platform::Sound, som);
        QFETCH(Desfecho, desfecho);
        testsupport::SoundRecorder sons;
        f->servidor.reply(DevolucaoFixture::metodo(fluxo), status, corpo);
        const auto tela = f->abrir(fluxo);
        DevolucaoFixture::lerEtiqueta(*tela, QStringLiteral("40000021"));
        // The checks below do not retry, so they depend on this wait for the worker to finish.
        QTRY_COMPARE(platform::liveWorkerCount(), 0);

        QCOMPARE(f->servidor.paths(),
                 QStringList{DevolucaoFixture::pedido(fluxo, QStringLiteral("40000021"))});
        const QStringList log = f->log();
        QCOMPARE(log.size(), 1);
        // Only the start is compared, because error lines may go on with more detail. In the
        // refused case the line starts with 0040000021, the code in the reply, although 40000021
        // was read.
        QVERIFY2(log.first().startsWith(linha), qPrintable(log.first()));
        QCOMPARE(f->dados.log.linhas().rows().back().mensagem, mensagem);
        const auto* grade = filho<platform::Grid>(*tela, "grdErros");
        QCOMPARE(grade->model()->rowCount(), 1);
        QCOMPARE(grade->rowColor(grade->model()->index(0, 0)), corDaLinha(desfecho));
        // Comparing the whole list also catches a second sound for the same read.
        QCOMPARE(sons.played(), QList<platform::Sound>{som});
        QVERIFY(f->dialogos.entries().isEmpty());
    }

    // A call that cannot even be made (no usable address) still leaves its line, with the reason.
    void chamadaImpossivelDeixaOMotivo_data() { porFluxo(); }
    void chamadaImpossivelDeixaOMotivo() {
        QFETCH(Fluxo, fluxo);
        // The address is emptied before the read, so the call fails on the device and the line
        // must carry that reason after the label.
        gravarConfig(Config::URLServer, QString());
        const auto tela = f->abrir(fluxo);
        DevolucaoFixture::lerEtiqueta(*tela, QStringLiteral("123"));
        QTRY_COMPARE(f->log().size(), 1);
        QVERIFY2(f->log().first().startsWith(QStringLiteral("123 : ERRO:O endereço do servidor")),
                 qPrintable(f->log().first()));
        QVERIFY(f->dialogos.entries().isEmpty());
    }

    // Lines come in the order the replies do, not the order of the reads.
    void linhasNaOrdemDasRespostas_data() { porFluxo(); }
    void linhasNaOrdemDasRespostas() {
        QFETCH(Fluxo, fluxo);
        // Each gate is tied to the full request path, label included, so the two replies can be
        // let go separately and in reverse.
        testsupport::ReplyGate primeira = f->servidor.holdReply(
            DevolucaoFixture::pedido(fluxo, QStringLiteral("111")), 200,
            DevolucaoFixture::veredito(QStringLiteral("OK"), QStringLiteral("a"), QStringLiteral("111")));
        testsupport::ReplyGate segunda = f->servidor.holdReply(
            DevolucaoFixture::pedido(fluxo, QStringLiteral("222")), 200,
            DevolucaoFixture::veredito(QStringLiteral("OK"), QStringLiteral("b"), QStringLiteral("222")));
        const auto tela = f->abrir(fluxo);
        DevolucaoFixture::lerEtiqueta(*tela, QStringLiteral("111"));
        DevolucaoFixture::lerEtiqueta(*tela, QStringLiteral("222"));
        // Both requests must be at the server while neither has been answered, which also shows
        // that the second read does not wait for the first reply.
        QVERIFY(f->servidor.waitForRequests(2));
        segunda.release();
        // Waiting for this line before releasing the other reply fixes the order; releasing both
        // at once could let either arrive first.
        QTRY_COMPARE(f->log(), QStringList{QStringLiteral("222 : OK b")});
        primeira.release();
        QTRY_COMPARE(f->log(), (QStringList{QStringLiteral("222 : OK b"), QStringLiteral("111 : OK a")}));
        // The grid shows the newest line.
        const auto* grade = filho<platform::Grid>(*tela, "grdErros");
        // Row 1 is the line of 111, read first but answered last, so the selection follows
        // arrival.
        QCOMPARE(grade->selectedSourceRow(), 1);
        QCOMPARE(grade->currentIndex().data().toString(), QStringLiteral("111 : OK a"));
    }

    // A reply that comes after its screen has closed still writes its line; the next visit starts empty.
    void telaFechadaComLeituraPendente_data() { porFluxo(); }
    void telaFechadaComLeituraPendente() {
        QFETCH(Fluxo, fluxo);
        testsupport::ReplyGate resposta = f->servidor.holdReply(
            DevolucaoFixture::metodo(fluxo), 200,
            DevolucaoFixture::veredito(QStringLiteral("OK"), QStringLiteral("ok"), QStringLiteral("333")));
        // A leftover line that the screen must not show when it opens. It is a Devolucao line in
        // both runs, so for the tunnel it comes from the other screen.
        f->dados.log.adiciona(LogLeituras::Fluxo::Devolucao, QStringLiteral("x"),
                              QStringLiteral("linha de outra visita"),
                              AcompanhamentoLeituras::Desfecho::Aceita);
        {
            // The inner block destroys the screen while the reply is still held. The request has
            // to reach the server first, or there would be no pending read to test.
            const auto tela = f->abrir(fluxo);
            QVERIFY(f->log().isEmpty());
            DevolucaoFixture::lerEtiqueta(*tela, QStringLiteral("333"));
            QVERIFY(f->servidor.waitForRequests(1));
        }
        // The count lives in the shared data, not in the screen, so closing the screen leaves the
        // read pending.
        QCOMPARE(f->dados.devolucao.acompanhamento.pendentes(), 1);
        resposta.release();
        QTRY_COMPARE(f->log(), QStringList{QStringLiteral("333 : OK ok")});
        QTRY_COMPARE(f->dados.devolucao.acompanhamento.pendentes(), 0);

        const auto outraVisita = f->abrir(fluxo);
        QVERIFY(f->log().isEmpty());
    }

    // A verdict that comes once the operator is on the other screen is kept, but neither shown in that
    // screen's log nor sounded there.
    void respostaAtrasadaNaoEntraNaOutraTela_data() { porFluxo(); }
    void respostaAtrasadaNaoEntraNaOutraTela() {
        QFETCH(Fluxo, fluxo);
        const Fluxo outro = fluxo == Fluxo::Devolucao ? Fluxo::Tunnel : Fluxo::Devolucao;
        testsupport::ReplyGate resposta =
            f->servidor.holdReply(DevolucaoFixture::metodo(fluxo), 200,
                                  DevolucaoFixture::veredito(QStringLiteral("ERRO"), QStringLiteral("tarde"),
                                                             QStringLiteral("333")));
        // The two flows call different server methods, so this one answers at once while the first
        // stays held.
        f->servidor.reply(
            DevolucaoFixture::metodo(outro), 200,
            DevolucaoFixture::veredito(QStringLiteral("OK"), QStringLiteral("aqui"), QStringLiteral("444")));
        {
            const auto tela = f->abrir(fluxo);
            DevolucaoFixture::lerEtiqueta(*tela, QStringLiteral("333"));
            QVERIFY(f->servidor.waitForRequests(1));
        }
        const auto tela = f->abrir(outro);
        // Recording starts after the first screen has closed and before 444 is read, so it would
        // catch a sound made by the late reply.
        testsupport::SoundRecorder sons;
        DevolucaoFixture::lerEtiqueta(*tela, QStringLiteral("444"));
        QTRY_COMPARE(f->log(), QStringList{QStringLiteral("444 : OK aqui")});
        resposta.release();
        // Only when nothing is pending has the late reply been handled. Checking the log sooner
        // would pass merely because the reply had not arrived.
        QTRY_COMPARE(f->dados.devolucao.acompanhamento.pendentes(), 0);
        QCOMPARE(f->log(), QStringList{QStringLiteral("444 : OK aqui")});
        // The late "ERRO" would have added a Refused sound to this list.
        QCOMPARE(sons.played(), QList<platform::Sound>{platform::Sound::Accepted});
    }
};

QTEST_MAIN(TstVereditos)
#include "tst_vereditos.moc"
