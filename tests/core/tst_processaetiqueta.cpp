// The steps every label worker shares, driven by a worker whose flow-specific parts the test sets.
#include "config.h"
#include "dialogrecorder.h"
#include "fakeserver.h"
#include "guithread.h"
#include "processaetiqueta.h"
#include "testhome.h"

#include <QtTest>

#include <memory>

namespace {

// What one worker did, kept apart from the worker, which frees itself.
struct Visto {
    bool processou = false;
    bool tinhaResposta = false;
    bool processouNaGui = false;
    QString erroMostrado; // MsgErro when MostraErro ran
    bool mostrouErro = false;
};

enum class Chamada { Servidor, SemConfiguracao };

class TrabalhoDeTeste : public TProcessaEtiqueta {
public:
    TrabalhoDeTeste(Chamada chamada, std::shared_ptr<Visto> visto)
        : m_chamada(chamada)
        , m_visto(std::move(visto))
    {
    }

    QString mensagemDeFalha = QStringLiteral("Não foi possivel fazer o teste.");
    bool processaSemResposta = false;
    QString prefixo;
    bool falharAoProcessar = false;

protected:
    RespostaServidor Chamar() override
    {
        if (m_chamada == Chamada::SemConfiguracao)
            return RespostaServidor::falhou(RespostaServidor::Falha::Configuracao,
                                            QStringLiteral("configuração ilegível"));
        return ChamarServidor(QStringLiteral("TSMExpedicao/Teste"), {QStringLiteral("123")});
    }
    QString MensagemDeFalha() const override { return mensagemDeFalha; }
    bool ProcessaSemResposta() const override { return processaSemResposta; }
    QString PrefixoDoErro() const override { return prefixo; }
    void ProcessaRetorno() override
    {
        m_visto->processou = true;
        m_visto->processouNaGui = platform::isGuiThread();
        m_visto->tinhaResposta = bool(Resposta);
        if (falharAoProcessar)
            Resposta->get(QStringLiteral("result[0].fields.Ausente"));
    }
    void MostraErro() override
    {
        m_visto->mostrouErro = true;
        m_visto->erroMostrado = MsgErro;
    }

private:
    Chamada m_chamada;
    std::shared_ptr<Visto> m_visto;
};

const QString Caminho = QStringLiteral("/datasnap/rest/TSMExpedicao/Teste/123");
const QByteArray RespostaOk = R"({"result":[{"fields":{"Status":"OK"}}]})";

} // namespace

class TstProcessaEtiqueta : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::TestHome> home;
    std::unique_ptr<testsupport::FakeServer> servidor;

private slots:
    void init()
    {
        home = std::make_unique<testsupport::TestHome>();
        servidor = std::make_unique<testsupport::FakeServer>();
        GravarConfig(Config::URLServer, QString::fromLatin1(servidor->baseUrl()));
    }
    void cleanup()
    {
        QTRY_COMPARE(platform::liveWorkerCount(), 0);
        servidor.reset();
        home.reset();
    }

    void desfechos_data()
    {
        QTest::addColumn<int>("chamada");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("processaSemResposta");
        QTest::addColumn<bool>("falharAoProcessar");
        QTest::addColumn<bool>("processa");    // ProcessaRetorno ran
        QTest::addColumn<bool>("comResposta"); // ... with a reply
        QTest::addColumn<QString>("caixa");    // the one message box, exactly; empty: none
        QTest::addColumn<QString>("erro");     // MsgErro given to MostraErro (a prefix); empty: not run

        const int servidor = int(Chamada::Servidor);
        const QString recusa = QStringLiteral("Não foi possivel fazer o teste.\nO servidor recusou o pedido: fora");
        QTest::newRow("resposta aplicada na GUI")
            << servidor << 200 << false << false << true << true << QString() << QString();
        QTest::newRow("servidor recusou: uma caixa, nada aplicado")
            << servidor << 500 << false << false << false << false << recusa << QString();
        QTest::newRow("servidor recusou: o fluxo processa sem resposta")
            << servidor << 500 << true << false << true << false << recusa << QString();
        QTest::newRow("sem configuração: uma caixa, nada processado")
            << int(Chamada::SemConfiguracao) << 200 << true << false << false << false
            << QStringLiteral("Não foi possivel fazer o teste.\nconfiguração ilegível") << QString();
        QTest::newRow("resposta sem o campo vira linha de erro")
            << servidor << 200 << false << true << true << true << QString()
            << QStringLiteral("ERRO:Campo \"result[0].fields.Ausente\"");
    }

    void desfechos()
    {
        QFETCH(int, chamada);
        QFETCH(int, status);
        QFETCH(bool, processaSemResposta);
        QFETCH(bool, falharAoProcessar);
        QFETCH(bool, processa);
        QFETCH(bool, comResposta);
        QFETCH(QString, caixa);
        QFETCH(QString, erro);

        servidor->reply(Caminho, status, status == 200 ? RespostaOk : QByteArray(R"({"error":"fora"})"));
        testsupport::DialogRecorder dialogos;
        auto visto = std::make_shared<Visto>();
        auto* trabalho = new TrabalhoDeTeste(Chamada(chamada), visto);
        trabalho->processaSemResposta = processaSemResposta;
        trabalho->falharAoProcessar = falharAoProcessar;
        trabalho->prefixo = QStringLiteral("ERRO:");
        trabalho->start();
        QTRY_COMPARE(platform::liveWorkerCount(), 0);

        QCOMPARE(visto->processou, processa);
        if (processa) {
            QVERIFY(visto->processouNaGui);
            QCOMPARE(visto->tinhaResposta, comResposta);
        }
        QCOMPARE(dialogos.texts(), caixa.isEmpty() ? QStringList() : QStringList{caixa});
        QCOMPARE(visto->mostrouErro, !erro.isEmpty());
        QVERIFY2(visto->erroMostrado.startsWith(erro), qPrintable(visto->erroMostrado));
    }

    // A server out of reach: the flow's action, the wireless, and the cause, in one box.
    void servidorForaDeAlcanceNomeiaOWireless()
    {
        GravarConfig(Config::URLServer, QStringLiteral("http://127.0.0.1:1"));
        testsupport::DialogRecorder dialogos;
        auto visto = std::make_shared<Visto>();
        (new TrabalhoDeTeste(Chamada::Servidor, visto))->start();
        QTRY_COMPARE(platform::liveWorkerCount(), 0);
        QCOMPARE(dialogos.count(), 1);
        QVERIFY2(dialogos.texts().first().startsWith(
                     QStringLiteral("Não foi possivel fazer o teste. Verifique Wireless.\nNão foi possivel conectar")),
                 qPrintable(dialogos.texts().first()));
        QVERIFY(!visto->processou);
    }

    // A flow without an action of its own still tells the cause.
    void semMensagemDeFalhaMostraACausa()
    {
        testsupport::DialogRecorder dialogos;
        auto visto = std::make_shared<Visto>();
        auto* trabalho = new TrabalhoDeTeste(Chamada::SemConfiguracao, visto);
        trabalho->mensagemDeFalha.clear();
        trabalho->start();
        QTRY_COMPARE(platform::liveWorkerCount(), 0);
        QCOMPARE(dialogos.texts(), QStringList{QStringLiteral("configuração ilegível")});
        QVERIFY(!visto->processou && !visto->mostrouErro);
    }
};

QTEST_GUILESS_MAIN(TstProcessaEtiqueta)
#include "tst_processaetiqueta.moc"
