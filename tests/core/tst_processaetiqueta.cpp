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

enum class Chamada { Servidor, ErroAntes };

class TrabalhoDeTeste : public TProcessaEtiqueta {
public:
    TrabalhoDeTeste(Chamada chamada, std::shared_ptr<Visto> visto)
        : m_chamada(chamada)
        , m_visto(std::move(visto))
    {
    }

    QString mensagemDeFalha = QStringLiteral("Não foi possivel fazer o teste. Verifique Wireless.");
    bool avisaSemResposta = false;
    QString prefixo;
    bool falharAoProcessar = false;

protected:
    RespostaServidor Chamar() override
    {
        if (m_chamada == Chamada::ErroAntes)
            return RespostaServidor::erro(QStringLiteral("configuração ilegível"));
        return ChamarServidor(QStringLiteral("TSMExpedicao/Teste"), {QStringLiteral("123")});
    }
    QString MensagemDeFalha() const override { return mensagemDeFalha; }
    bool AvisaSemResposta() const override { return avisaSemResposta; }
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
        QTest::addColumn<bool>("avisaSemResposta");
        QTest::addColumn<bool>("falharAoProcessar");
        QTest::addColumn<bool>("processa");      // ProcessaRetorno ran
        QTest::addColumn<bool>("comResposta");   // ... with a reply
        QTest::addColumn<QStringList>("caixas"); // message boxes, in order (prefixes)
        QTest::addColumn<QString>("erro");       // MsgErro given to MostraErro; empty: not run

        const QString conexao = QStringLiteral("Não foi possivel conectar com servidor");
        const QString falha = QStringLiteral("Não foi possivel fazer o teste. Verifique Wireless.");
        const int servidor = int(Chamada::Servidor);
        QTest::newRow("resposta aplicada na GUI")
            << servidor << 200 << false << false << true << true << QStringList{} << QString();
        QTest::newRow("canal avisou: o fluxo decide sem resposta")
            << servidor << 500 << false << false << true << false << QStringList{conexao} << QString();
        QTest::newRow("canal avisou: o fluxo também avisa")
            << servidor << 500 << true << false << false << false << QStringList{conexao, falha} << QString();
        QTest::newRow("erro antes da chamada")
            << int(Chamada::ErroAntes) << 200 << false << false << false << false << QStringList{falha} << QString();
        QTest::newRow("resposta sem o campo vira linha de erro")
            << servidor << 200 << false << true << true << true << QStringList{}
            << QStringLiteral("ERRO:Campo \"result[0].fields.Ausente\"");
    }

    void desfechos()
    {
        QFETCH(int, chamada);
        QFETCH(int, status);
        QFETCH(bool, avisaSemResposta);
        QFETCH(bool, falharAoProcessar);
        QFETCH(bool, processa);
        QFETCH(bool, comResposta);
        QFETCH(QStringList, caixas);
        QFETCH(QString, erro);

        servidor->reply(Caminho, status, RespostaOk);
        testsupport::DialogRecorder dialogos;
        auto visto = std::make_shared<Visto>();
        auto* trabalho = new TrabalhoDeTeste(Chamada(chamada), visto);
        trabalho->avisaSemResposta = avisaSemResposta;
        trabalho->falharAoProcessar = falharAoProcessar;
        trabalho->prefixo = QStringLiteral("ERRO:");
        trabalho->start();
        QTRY_COMPARE(platform::liveWorkerCount(), 0);

        QCOMPARE(visto->processou, processa);
        if (processa) {
            QVERIFY(visto->processouNaGui);
            QCOMPARE(visto->tinhaResposta, comResposta);
        }
        const QStringList textos = dialogos.texts();
        QCOMPARE(textos.size(), caixas.size());
        for (int i = 0; i < caixas.size(); ++i)
            QVERIFY2(textos[i].startsWith(caixas[i]), qPrintable(textos[i]));
        QCOMPARE(visto->mostrouErro, !erro.isEmpty());
        QVERIFY2(visto->erroMostrado.startsWith(erro), qPrintable(visto->erroMostrado));
    }

    // A flow without a failure message of its own shows nothing when the call fails.
    void semMensagemDeFalhaNadaAparece()
    {
        testsupport::DialogRecorder dialogos;
        auto visto = std::make_shared<Visto>();
        auto* trabalho = new TrabalhoDeTeste(Chamada::ErroAntes, visto);
        trabalho->mensagemDeFalha.clear();
        trabalho->start();
        QTRY_COMPARE(platform::liveWorkerCount(), 0);
        QVERIFY(dialogos.entries().isEmpty());
        QVERIFY(!visto->processou && !visto->mostrouErro);
    }
};

QTEST_GUILESS_MAIN(TstProcessaEtiqueta)
#include "tst_processaetiqueta.moc"
