// The steps every label worker shares, driven by a worker whose flow-specific parts the test sets.
#include "config.h"
#include "dialogrecorder.h"
#include "fakeserver.h"
#include "guithread.h"
#include "leituraetiqueta.h"
#include "soundrecorder.h"
#include "testhome.h"
#include "worker.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// What one worker did, kept apart from the worker, which frees itself.
struct Visto {
    bool processou = false;
    // Separates the two ways processaRetorno can run: with a parsed reply, or with m_resposta null
    // when the flow accepts having none.
    bool tinhaResposta = false;
    bool processouNaGui = false;
    QString erroMostrado; // m_msgErro when mostraErro ran
    bool mostrouErro = false;
    int encerrada = 0; // times leituraEncerrada ran on the GUI thread, after everything else
};

// The test sets the public fields between construction and start(). After start() the worker runs
// on its own and frees itself, so what it did is read only through the shared Visto.
class TrabalhoDeTeste : public LeituraEtiqueta {
public:
    TrabalhoDeTeste(AcompanhamentoLeituras& acompanhamento, std::shared_ptr<Visto> visto)
        : LeituraEtiqueta(acompanhamento, QStringLiteral("123"))
        , m_visto(std::move(visto)) {}

    QString textoDaFalhaDoTeste = QStringLiteral("Não foi possivel fazer o teste.");
    bool semRespostaNoTeste = false;
    QString prefixo;
    bool falharAoProcessar = false;

    // Caminho has to match this: the method name goes after /datasnap/rest/ and the argument
    // becomes the last segment, giving /datasnap/rest/TSMExpedicao/Teste/123.
    PedidoServidor pedidoAoServidor() const override {
        return {QStringLiteral("TSMExpedicao/Teste"), {QStringLiteral("123")}};
    }

protected:
    QString mensagemDeFalha() const override { return textoDaFalhaDoTeste; }
    bool processaSemResposta() const override { return semRespostaNoTeste; }
    QString prefixoDoErro() const override { return prefixo; }
    void processaRetorno() override {
        m_visto->processou = true;
        m_visto->processouNaGui = platform::isGuiThread();
        m_visto->tinhaResposta = bool(m_resposta);
        // RespostaOk has no such field, so get() fails and the informa below is not reached. Only
        // rows answered with 200 may set this flag, since m_resposta is dereferenced without a
        // check.
        if (falharAoProcessar)
            m_resposta->get(QStringLiteral("result[0].fields.Ausente"));
        // Without a reply the failure is the one outcome to be told. Telling Aceita here as well
        // would break the test's count of one informado per label.
        if (m_resposta)
            informa(Desfecho::Aceita, QStringLiteral("aceita."));
    }
    void mostraErro() override {
        m_visto->mostrouErro = true;
        m_visto->erroMostrado = m_msgErro;
    }
    // Counts a call only when it comes on the GUI thread with m_resposta already released. A call
    // made too early or from the worker thread leaves the counter at 0, and the final comparison
    // with 1 fails.
    void leituraEncerrada() override {
        if (platform::isGuiThread() && !m_resposta)
            ++m_visto->encerrada;
    }

private:
    std::shared_ptr<Visto> m_visto;
};

const QString Caminho = QStringLiteral("/datasnap/rest/TSMExpedicao/Teste/123");
const QByteArray RespostaOk = R"({"result":[{"fields":{"Status":"OK"}}]})";

} // namespace

using Desfecho = AcompanhamentoLeituras::Desfecho;
// Lets the enum travel in a QVariant, which the data column, QFETCH and the value<Desfecho>()
// taken from the spied signal all depend on.
Q_DECLARE_METATYPE(Desfecho)

class TstLeituraEtiqueta : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::TestHome> home;
    std::unique_ptr<testsupport::FakeServer> servidor;

private slots:
    // The home comes first because gravarConfig writes the settings file inside it. Each test, and
    // each data row, starts with a new home and a new server.
    void init() {
        home = std::make_unique<testsupport::TestHome>();
        servidor = std::make_unique<testsupport::FakeServer>();
        gravarConfig(Config::URLServer, QString::fromLatin1(servidor->baseUrl()));
    }
    void cleanup() {
        // This also runs after a failed check, when a worker may still be busy. Server and home
        // are torn down only once no worker is left to use them.
        QTRY_COMPARE(platform::liveWorkerCount(), 0);
        servidor.reset();
        home.reset();
    }

    // Each outcome is told where the label was read, with its sound; no message box.
    void desfechos_data() {
        QTest::addColumn<bool>("configurado"); // the settings hold a usable address
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("processaSemResposta");
        QTest::addColumn<bool>("falharAoProcessar");
        QTest::addColumn<bool>("processa");    // processaRetorno ran
        QTest::addColumn<bool>("comResposta"); // ... with a reply
        QTest::addColumn<Desfecho>("desfecho");
        QTest::addColumn<QString>("mensagem"); // the status text (a prefix)
        QTest::addColumn<QString>("erro");     // m_msgErro given to mostraErro (a prefix); empty: not run

        // Hides the member of the same name inside this function, so that the first column reads
        // as a word instead of a bare true.
        const bool servidor = true;
        // The flow's own failure text comes first, then the server's reason on a second line:
        // "fora" is taken from the error body that desfechos() sends with a 500.
        const QString recusa = QStringLiteral(
            "Etiqueta 123: Não foi possivel fazer o teste.\nO servidor recusou o pedido: fora");
        const QString campo = QStringLiteral("ERRO:Campo \"result[0].fields.Ausente\"");
        QTest::newRow("resposta aplicada na GUI")
            << servidor << 200 << false << false << true << true << Desfecho::Aceita
            << QStringLiteral("Etiqueta 123: aceita.") << QString();
        QTest::newRow("servidor recusou: nada aplicado")
            << servidor << 500 << false << false << false << false << Desfecho::Falhou << recusa << QString();
        QTest::newRow("servidor recusou: o fluxo processa sem resposta")
            << servidor << 500 << true << false << true << false << Desfecho::Falhou << recusa << QString();
        const QString semConfiguracao =
            QStringLiteral("Etiqueta 123: Não foi possivel fazer o teste.\nO endereço do servidor");
        QTest::newRow("sem configuração: nada processado")
            << false << 200 << false << false << false << false << Desfecho::Falhou << semConfiguracao
            << QString();
        // Compare with the refused row that also processes without a reply: there processaRetorno
        // runs and mostraErro does not. Here no request could be made, so processaRetorno is
        // skipped and mostraErro receives the reason behind the prefix.
        QTest::newRow("sem configuração: o fluxo que registra tudo registra o motivo")
            << false << 200 << true << false << false << false << Desfecho::Falhou << semConfiguracao
            << QStringLiteral("ERRO:O endereço do servidor");
        // processaRetorno did start, so it counts as run with a reply, yet the outcome is Falhou.
        // The prefixed text appears both in the status message, after the label, and in m_msgErro.
        QTest::newRow("resposta sem o campo vira linha de erro")
            << servidor << 200 << false << true << true << true << Desfecho::Falhou
            << QStringLiteral("Etiqueta 123: ") + campo << campo;
    }

    void desfechos() {
        QFETCH(bool, configurado);
        QFETCH(int, status);
        QFETCH(bool, processaSemResposta);
        QFETCH(bool, falharAoProcessar);
        QFETCH(bool, processa);
        QFETCH(bool, comResposta);
        QFETCH(Desfecho, desfecho);
        QFETCH(QString, mensagem);
        QFETCH(QString, erro);

        // Replaces the address saved by init() with one that has no scheme or port, which is
        // refused before any request is sent.
        if (!configurado)
            gravarConfig(Config::URLServer, QStringLiteral("servidor"));
        servidor->reply(Caminho, status, status == 200 ? RespostaOk : QByteArray(R"({"error":"fora"})"));
        testsupport::DialogRecorder dialogos;
        testsupport::SoundRecorder sons;
        AcompanhamentoLeituras acompanhamento;
        QSignalSpy informados(&acompanhamento, &AcompanhamentoLeituras::informado);
        auto visto = std::make_shared<Visto>();
        // No delete follows, as the worker frees itself when done. The pointer must not be used
        // after start(); the checks below go through visto and acompanhamento.
        auto* trabalho = new TrabalhoDeTeste(acompanhamento, visto);
        trabalho->semRespostaNoTeste = processaSemResposta;
        trabalho->falharAoProcessar = falharAoProcessar;
        trabalho->prefixo = QStringLiteral("ERRO:");
        trabalho->start();
        // Keeps the event loop turning while it waits, so the steps the worker hands to the GUI
        // thread can run. A plain blocking wait would hold them up.
        QTRY_COMPARE(platform::liveWorkerCount(), 0);

        QCOMPARE(visto->processou, processa);
        if (processa) {
            QVERIFY(visto->processouNaGui);
            QCOMPARE(visto->tinhaResposta, comResposta);
        }
        QCOMPARE(acompanhamento.ultimoDesfecho(), desfecho);
        QVERIFY2(acompanhamento.ultimaMensagem().startsWith(mensagem),
                 qPrintable(acompanhamento.ultimaMensagem()));
        // Told once, and of this label: what the soak counts every read by.
        QCOMPARE(informados.size(), 1);
        QCOMPARE(informados.first().at(0).toString(), QStringLiteral("123"));
        QCOMPARE(informados.first().at(1).value<Desfecho>(), desfecho);
        const platform::Sound som =
            desfecho == Desfecho::Aceita ? platform::Sound::Accepted : platform::Sound::Error;
        QCOMPARE(sons.played(), QList<platform::Sound>{som});
        QVERIFY(dialogos.entries().isEmpty());
        QCOMPARE(acompanhamento.pendentes(), 0);
        QCOMPARE(visto->mostrouErro, !erro.isEmpty());
        QVERIFY2(visto->erroMostrado.startsWith(erro), qPrintable(visto->erroMostrado));
        // Whatever came of it, the flow hears once that the label is done with (its reply released).
        QCOMPARE(visto->encerrada, 1);
    }

    // A server out of reach: the flow's action, the wireless, and the cause.
    void servidorForaDeAlcanceNomeiaOWireless() {
        // Nothing normally listens on port 1 of the local machine, so the connection is refused
        // quickly and needs no real network.
        gravarConfig(Config::URLServer, QStringLiteral("http://127.0.0.1:1"));
        AcompanhamentoLeituras acompanhamento;
        auto visto = std::make_shared<Visto>();
        (new TrabalhoDeTeste(acompanhamento, visto))->start();
        QTRY_COMPARE(platform::liveWorkerCount(), 0);
        QVERIFY2(acompanhamento.ultimaMensagem().startsWith(
                     QStringLiteral("Etiqueta 123: Não foi possivel fazer o teste. Verifique Wireless.\nNão "
                                    "foi possivel conectar")),
                 qPrintable(acompanhamento.ultimaMensagem()));
        QVERIFY(!visto->processou);
    }

    // Labels count as waiting from the read until their reply has been applied, and no longer.
    void pendentesSobemEDescem() {
        // Both replies are held for the same path, so the test decides when each label finishes.
        // Which worker gets which reply does not matter, as only the count is checked.
        testsupport::ReplyGate primeira = servidor->holdReply(Caminho, 200, RespostaOk);
        testsupport::ReplyGate segunda = servidor->holdReply(Caminho, 200, RespostaOk);
        AcompanhamentoLeituras acompanhamento;
        QList<int> vistos;
        connect(&acompanhamento, &AcompanhamentoLeituras::mudou, this,
                [&] { vistos << acompanhamento.pendentes(); });
        (new TrabalhoDeTeste(acompanhamento, std::make_shared<Visto>()))->start();
        (new TrabalhoDeTeste(acompanhamento, std::make_shared<Visto>()))->start();
        // Checked before the event loop turns again: a label must already count when start()
        // returns, not when its request goes out.
        QCOMPARE(acompanhamento.pendentes(), 2);
        // Both requests must be at the server before a gate opens, so that releasing one reply
        // brings the count from 2 to exactly 1.
        QVERIFY(servidor->waitForRequests(2));
        primeira.release();
        QTRY_COMPARE(acompanhamento.pendentes(), 1);
        segunda.release();
        QTRY_COMPARE(acompanhamento.pendentes(), 0);
        QTRY_COMPARE(platform::liveWorkerCount(), 0);
        // Only the ends of the recorded sequence are fixed: the first change shows one label
        // waiting and the last shows none.
        QCOMPARE(vistos.first(), 1);
        QCOMPARE(vistos.last(), 0);
    }

    // Sounds can be turned off in the settings; the outcome is still shown.
    void sonsDesligados() {
        gravarConfig(Config::Sons, QStringLiteral("N"));
        testsupport::SoundRecorder sons;
        AcompanhamentoLeituras acompanhamento;
        acompanhamento.informa(Desfecho::Recusada, QStringLiteral("x"));
        QCOMPARE(acompanhamento.ultimaMensagem(), QStringLiteral("x"));
        QVERIFY(sons.played().isEmpty());
        // The same acompanhamento is used after the change, so the setting has to be looked up at
        // each outcome. The single Refused sound belongs to "y"; "x" left none.
        gravarConfig(Config::Sons, QStringLiteral("S"));
        acompanhamento.informa(Desfecho::Recusada, QStringLiteral("y"));
        QCOMPARE(sons.played(), QList<platform::Sound>{platform::Sound::Refused});
    }
};

QTEST_GUILESS_MAIN(TstLeituraEtiqueta)
#include "tst_leituraetiqueta.moc"
