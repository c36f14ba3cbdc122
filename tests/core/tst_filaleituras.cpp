// The label queue: reads made while the server is out of reach are kept, sent again in reading order
// once it answers, survive the program, and never go out twice.
#include "config.h"
#include "dialogrecorder.h"
#include "diarioleituras.h"
#include "fakeserver.h"
#include "filaleituras.h"
#include "guithread.h"
#include "leituradeteste.h"
#include "rawhttprecorder.h"
#include "soundrecorder.h"
#include "testhome.h"
#include "worker.h"

#include <QTest>

namespace {

using Comportamento = testsupport::RawHttpRecorder::Behaviour;
using Desfecho = AcompanhamentoLeituras::Desfecho;

QString caminhoDe(const QString& etiqueta) {
    return LeituraDeTeste::Metodo + QStringLiteral("1/%1/ana").arg(etiqueta);
}

QStringList etiquetasPedidas(const testsupport::FakeServer& servidor) {
    QStringList etiquetas;
    for (const QString& caminho : servidor.paths())
        etiquetas << caminho.section(u'/', -2, -2);
    return etiquetas;
}

QList<RegistroLeitura> aguardandoNoDiario(const QString& caminho,
                                          const QString& usuario = QStringLiteral("ana")) {
    QString erro;
    return ArquivoDiario(caminho)
        .aguardando(usuario, std::numeric_limits<qint64>::max(), erro)
        .value_or(QList<RegistroLeitura>());
}

// The labels of the requests that reached the raw server, in arrival order.
QStringList etiquetasPedidas(const testsupport::RawHttpRecorder& servidor) {
    QStringList etiquetas;
    for (const QByteArray& linha : servidor.requestLines())
        etiquetas << QString::fromUtf8(linha).section(u' ', 1, 1).section(u'/', -2, -2);
    return etiquetas;
}

using Leitura = FilaLeituras::Leitura;

// The listed read of that label; none when it is not listed.
const Leitura* leituraDe(const FilaLeituras& fila, const QString& etiqueta) {
    const int linha = fila.leituras().indexWhere([&](const Leitura& l) { return l.etiqueta == etiqueta; });
    return linha < 0 ? nullptr : &fila.leituras().at(linha);
}

QString estadoDe(const FilaLeituras& fila, const QString& etiqueta) {
    const Leitura* leitura = leituraDe(fila, etiqueta);
    return leitura ? textoDoEstado(leitura->estado) : QString();
}

QString mensagemDe(const FilaLeituras& fila, const QString& etiqueta) {
    const Leitura* leitura = leituraDe(fila, etiqueta);
    return leitura ? leitura->mensagem : QString();
}

// A text of every listed read, in the list's order.
QStringList coluna(const FilaLeituras& fila, QString Leitura::*texto) {
    QStringList valores;
    for (const Leitura& leitura : fila.leituras())
        valores << leitura.*texto;
    return valores;
}

// The state of every listed read, as the list shows it.
QStringList estados(const FilaLeituras& fila) {
    QStringList valores;
    for (const Leitura& leitura : fila.leituras())
        valores << textoDoEstado(leitura.estado);
    return valores;
}

} // namespace

class TstFilaLeituras : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::TestHome> home;
    std::unique_ptr<testsupport::FakeServer> servidor;
    QString diario;

    // Points the settings at a port nothing listens on: every connection is refused.
    void derrubaRede() { gravarConfig(Config::URLServer, QStringLiteral("http://127.0.0.1:1")); }
    void restauraRede() { gravarConfig(Config::URLServer, QString::fromLatin1(servidor->baseUrl())); }

    void le(AcompanhamentoLeituras& acompanhamento, const QStringList& etiquetas) {
        for (const QString& etiqueta : etiquetas)
            (new LeituraDeTeste(acompanhamento, etiqueta))->start();
    }

private slots:
    void init() {
        home = std::make_unique<testsupport::TestHome>();
        servidor = std::make_unique<testsupport::FakeServer>();
        servidor->reply(LeituraDeTeste::Metodo, 200, LeituraDeTeste::veredito("OK", "entrou"));
        diario = QDir(home->documentsPath()).filePath(QStringLiteral("Tervalo/leituras.diario"));
        restauraRede();
    }
    void cleanup() {
        QTRY_COMPARE(platform::liveWorkerCount(), 0);
        FilaLeituras::instala(nullptr);
        servidor.reset();
        home.reset();
    }

    // The drop: reads are kept with one error sound; back online, each goes out once, in reading order,
    // and is applied as if it had gone through at once.
    void quedaGuardaEReenviaEmOrdem() {
        testsupport::SoundRecorder sons;
        testsupport::DialogRecorder dialogos;
        FilaLeituras fila(diario);
        FilaLeituras::instala(&fila);
        fila.retoma(QStringLiteral("ana"));
        AcompanhamentoLeituras acompanhamento;

        for (const QString& etiqueta : {QStringLiteral("A1"), QStringLiteral("A2")}) {
            le(acompanhamento, {etiqueta});
            QTRY_COMPARE(acompanhamento.pendentes(), 0);
        }
        derrubaRede();
        const QStringList naQueda{QStringLiteral("B1"), QStringLiteral("B2"), QStringLiteral("B3"),
                                  QStringLiteral("B4"), QStringLiteral("B5")};
        le(acompanhamento, naQueda);
        QTRY_VERIFY(fila.semConexao());
        QTRY_COMPARE(acompanhamento.guardadas(), 5);
        QCOMPARE(acompanhamento.pendentes(), 5);
        // Kept means on the disk.
        QTRY_COMPARE(acompanhamento.soNaMemoria(), 0);
        QCOMPARE(aguardandoNoDiario(diario).size(), 5);
        QCOMPARE(acompanhamento.ultimoDesfecho(), AcompanhamentoLeituras::Desfecho::Falhou);
        QVERIFY(acompanhamento.ultimaMensagem().startsWith(QStringLiteral("Sem conexão")));
        QCOMPARE(sons.played().count(platform::Sound::Error), 1);
        // Reads made during the drop wait behind the others.
        le(acompanhamento, {QStringLiteral("B6")});
        QCOMPARE(acompanhamento.guardadas(), 6);

        restauraRede();
        QTRY_COMPARE_WITH_TIMEOUT(acompanhamento.pendentes(), 0, 15000);
        QCOMPARE(acompanhamento.guardadas(), 0);
        QVERIFY(!fila.semConexao());
        QCOMPARE(etiquetasPedidas(*servidor), QStringList({QStringLiteral("A1"), QStringLiteral("A2")}) +
                                                  naQueda + QStringList{QStringLiteral("B6")});
        QCOMPARE(sons.played().count(platform::Sound::Error), 1);
        QCOMPARE(sons.played().count(platform::Sound::Accepted), 8);
        QCOMPARE(acompanhamento.ultimaMensagem(), QStringLiteral("Etiqueta B6: entrou"));
        QCOMPARE(estados(fila), QStringList(8, QStringLiteral("aceita")));
        QVERIFY(dialogos.entries().isEmpty());
        // Nothing waits in the journal any more.
        QTRY_VERIFY(aguardandoNoDiario(diario).isEmpty());
    }

    // A server that answers is not a drop, and with the queue turned off a drop ends the read as before.
    void naoGuarda_data() {
        QTest::addColumn<bool>("queda");
        QTest::addColumn<QString>("fila");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("erro do servidor")
            << false << QString()
            << QStringLiteral("Etiqueta X: Não foi possivel dar entrada.\nO servidor recusou");
        QTest::newRow("fila desligada")
            << true << QStringLiteral("N")
            << QStringLiteral("Etiqueta X: Não foi possivel dar entrada. Verifique Wireless.");
    }
    void naoGuarda() {
        QFETCH(bool, queda);
        QFETCH(QString, fila);
        QFETCH(QString, mensagem);
        gravarConfig(Config::FilaDeLeituras, fila);
        servidor->reply(LeituraDeTeste::Metodo, 500, R"({"error":"tabela travada"})");
        if (queda)
            derrubaRede();
        FilaLeituras filaDeLeituras(diario);
        FilaLeituras::instala(&filaDeLeituras);
        AcompanhamentoLeituras acompanhamento;
        le(acompanhamento, {QStringLiteral("X")});
        QTRY_COMPARE(acompanhamento.pendentes(), 0);
        QVERIFY2(acompanhamento.ultimaMensagem().startsWith(mensagem),
                 qPrintable(acompanhamento.ultimaMensagem()));
        QCOMPARE(acompanhamento.guardadas(), 0);
        QVERIFY(!filaDeLeituras.semConexao());
        QCOMPARE(servidor->requestCount(), queda ? 0 : 1);
    }

    // The program gone with reads waiting: after the next login the operator's reads go out with the
    // request recorded at the read, each once, though the branch setting has changed meanwhile; another
    // operator's stay in the file, not in memory, for that operator.
    void leiturasVoltamDepoisDoLogin() {
        derrubaRede();
        {
            FilaLeituras fila(diario);
            FilaLeituras::instala(&fila);
            AcompanhamentoLeituras acompanhamento;
            fila.retoma(QStringLiteral("ana"));
            le(acompanhamento, {QStringLiteral("C1"), QStringLiteral("C2"), QStringLiteral("C3")});
            fila.retoma(QStringLiteral("bruno"));
            le(acompanhamento, {QStringLiteral("D1")});
            QTRY_COMPARE(acompanhamento.guardadas(), 4);
            FilaLeituras::instala(nullptr);
        }
        QTRY_COMPARE(platform::liveWorkerCount(), 0);
        // Recorded with the branch its request went to.
        QCOMPARE(aguardandoNoDiario(diario).first().filial, QStringLiteral("1"));
        restauraRede();
        gravarConfig(Config::Filial, QStringLiteral("2"));
        servidor->reply(caminhoDe(QStringLiteral("C2")), 200,
                        LeituraDeTeste::veredito("ERRO", "etiqueta já entrou"));

        FilaLeituras fila(diario);
        FilaLeituras::instala(&fila);
        fila.retoma(QStringLiteral("ana"));
        QTRY_COMPARE(servidor->requestCount(), 3);
        QTRY_COMPARE(fila.acompanhamento.pendentes(), 0);
        // Sent as recorded (the operator in the request is the one who read it), in reading order.
        QCOMPARE(servidor->paths(),
                 QStringList({caminhoDe(QStringLiteral("C1")), caminhoDe(QStringLiteral("C2")),
                              caminhoDe(QStringLiteral("C3"))}));
        QCOMPARE(coluna(fila, &Leitura::etiqueta),
                 QStringList({QStringLiteral("C1"), QStringLiteral("C2"), QStringLiteral("C3")}));
        QCOMPARE(estados(fila), QStringList({QStringLiteral("aceita"), QStringLiteral("recusada"),
                                             QStringLiteral("aceita")}));
        QCOMPARE(coluna(fila, &Leitura::mensagem).at(1), QStringLiteral("etiqueta já entrou"));
        QCOMPARE(coluna(fila, &Leitura::fluxo).first(), QStringLiteral("Entrada Tunnel"));

        QCOMPARE(fila.aguardando(), 0);
        QCOMPARE(aguardandoNoDiario(diario, QStringLiteral("bruno")).first().etiqueta, QStringLiteral("D1"));
        fila.retoma(QStringLiteral("bruno"));
        QTRY_COMPARE(servidor->requestCount(), 4);
        QTRY_COMPARE(fila.acompanhamento.pendentes(), 0);
        QCOMPARE(servidor->paths().last().section(u'/', -2, -2), QStringLiteral("D1"));
    }

    // A waiting read can be dropped on purpose: it never reaches the server.
    void descartarLeituraGuardada() {
        derrubaRede();
        FilaLeituras fila(diario);
        FilaLeituras::instala(&fila);
        AcompanhamentoLeituras acompanhamento;
        le(acompanhamento, {QStringLiteral("E1"), QStringLiteral("E2")});
        QTRY_COMPARE(acompanhamento.guardadas(), 2);
        // The second: only the oldest read is tried while the server is out of reach.
        QVERIFY(leituraDe(fila, QStringLiteral("E2")));
        const qint64 numero = leituraDe(fila, QStringLiteral("E2"))->numero;
        QVERIFY(fila.descarta(numero));
        QVERIFY(!fila.descarta(numero));
        QCOMPARE(acompanhamento.pendentes(), 1);
        QCOMPARE(acompanhamento.guardadas(), 1);
        QCOMPARE(coluna(fila, &Leitura::etiqueta), QStringList{QStringLiteral("E1")});

        restauraRede();
        QTRY_COMPARE_WITH_TIMEOUT(acompanhamento.pendentes(), 0, 15000);
        QCOMPARE(etiquetasPedidas(*servidor), QStringList{QStringLiteral("E1")});
    }

    // A read whose reply is always cut reached the server each time: it is tried three times, apart
    // from the others, which go through meanwhile and are never kept; then it ends as "sem resposta do
    // servidor" and stays listed. Sent again by hand, the server (which took an earlier try) refuses
    // it, and that is told as a resend.
    void respostaPerdidaNaoSeguraAsOutras() {
        testsupport::RawHttpRecorder bruto;
        bruto.answer("/P/", Comportamento::CutMidBody, 200, LeituraDeTeste::veredito("OK", "entrou"), 3);
        bruto.answer("/P/", Comportamento::Whole, 200,
                     LeituraDeTeste::veredito("ERRO", "etiqueta já entrou"));
        bruto.answerByDefault(Comportamento::Whole, 200, LeituraDeTeste::veredito("OK", "entrou"));
        gravarConfig(Config::URLServer, QString::fromLatin1(bruto.baseUrl()));
        testsupport::SoundRecorder sons;
        FilaLeituras fila(diario);
        FilaLeituras::instala(&fila);
        fila.retoma(QStringLiteral("ana"));
        AcompanhamentoLeituras acompanhamento;
        int guardadas = 0;
        connect(&acompanhamento, &AcompanhamentoLeituras::mudou, this,
                [&] { guardadas = std::max(guardadas, acompanhamento.guardadas()); });

        le(acompanhamento, {QStringLiteral("P")});
        QTRY_COMPARE(etiquetasPedidas(bruto).count(QStringLiteral("P")), 1);
        le(acompanhamento, {QStringLiteral("A1"), QStringLiteral("A2")});
        QTRY_COMPARE(acompanhamento.pendentes(), 0);
        const QStringList pedidas = etiquetasPedidas(bruto);
        QCOMPARE(pedidas.count(QStringLiteral("P")), 3);
        QVERIFY2(pedidas.indexOf(QStringLiteral("A2")) < pedidas.lastIndexOf(QStringLiteral("P")),
                 qPrintable(pedidas.join(u' ')));
        QCOMPARE(guardadas, 0);
        QVERIFY(!fila.guardando());
        QCOMPARE(acompanhamento.ultimoDesfecho(), Desfecho::Falhou);
        QCOMPARE(acompanhamento.ultimaMensagem(), QStringLiteral("Etiqueta P: sem resposta do servidor"));
        QCOMPARE(sons.played().count(platform::Sound::Error), 1);
        QCOMPARE(estadoDe(fila, QStringLiteral("P")), QStringLiteral("sem resposta"));
        QCOMPARE(mensagemDe(fila, QStringLiteral("P")), QStringLiteral("sem resposta do servidor"));
        QCOMPARE(estadoDe(fila, QStringLiteral("A2")), QStringLiteral("aceita"));

        QVERIFY(leituraDe(fila, QStringLiteral("A1")));
        QVERIFY(!fila.podeReenviar(leituraDe(fila, QStringLiteral("A1"))->numero));
        QVERIFY(leituraDe(fila, QStringLiteral("P")));
        const qint64 numero = leituraDe(fila, QStringLiteral("P"))->numero;
        QVERIFY(fila.reenvia(numero));
        QVERIFY(!fila.reenvia(numero));
        QTRY_COMPARE(estadoDe(fila, QStringLiteral("P")), QStringLiteral("reenviada"));
        QCOMPARE(acompanhamento.pendentes(), 0);
        QCOMPARE(acompanhamento.ultimoDesfecho(), Desfecho::Reenviada);
        QCOMPARE(acompanhamento.ultimaMensagem(),
                 QStringLiteral("Etiqueta P: reenviada após perda da resposta: etiqueta já entrou"));
        QCOMPARE(etiquetasPedidas(bruto).count(QStringLiteral("P")), 4);
        QCOMPARE(sons.played().count(platform::Sound::Refused), 1);
    }

    // Sent again by the queue after a lost reply: only a refusal is told apart, since the lost try may
    // have been the one the server applied.
    void reenvioContadoComoTal_data() {
        QTest::addColumn<int>("cortes");
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<int>("desfecho");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("recusada de primeira")
            << 0 << QByteArray("ERRO") << int(Desfecho::Recusada) << QStringLiteral("Etiqueta R: já entrou");
        QTest::newRow("recusada no reenvio")
            << 1 << QByteArray("ERRO") << int(Desfecho::Reenviada)
            << QStringLiteral("Etiqueta R: reenviada após perda da resposta: já entrou");
        QTest::newRow("aceita no reenvio")
            << 2 << QByteArray("OK") << int(Desfecho::Aceita) << QStringLiteral("Etiqueta R: já entrou");
    }

    void reenvioContadoComoTal() {
        QFETCH(int, cortes);
        QFETCH(QByteArray, status);
        QFETCH(int, desfecho);
        QFETCH(QString, mensagem);
        testsupport::RawHttpRecorder bruto;
        if (cortes > 0)
            bruto.answer("/R/", Comportamento::CutMidBody, 200, "{}", cortes);
        bruto.answerByDefault(Comportamento::Whole, 200,
                              LeituraDeTeste::veredito(status.constData(), "já entrou"));
        gravarConfig(Config::URLServer, QString::fromLatin1(bruto.baseUrl()));
        FilaLeituras fila(diario);
        FilaLeituras::instala(&fila);
        AcompanhamentoLeituras acompanhamento;

        le(acompanhamento, {QStringLiteral("R")});
        QTRY_COMPARE(acompanhamento.pendentes(), 0);
        QCOMPARE(bruto.requestLines().size(), cortes + 1);
        QCOMPARE(int(acompanhamento.ultimoDesfecho()), desfecho);
        QCOMPARE(acompanhamento.ultimaMensagem(), mensagem);
    }

    // A refused certificate keeps the reads as a drop does, told as what it is, and is not tried again
    // for a minute: trying often does not fix it.
    void certificadoRecusadoGuardaETentaUmaVezPorMinuto() {
        testsupport::RawHttpRecorder bruto;
        bruto.useTls();
        gravarConfig(Config::URLServer, QString::fromLatin1(bruto.baseUrl()));
        testsupport::SoundRecorder sons;
        FilaLeituras fila(diario);
        FilaLeituras::instala(&fila);
        AcompanhamentoLeituras acompanhamento;

        le(acompanhamento, {QStringLiteral("C1")});
        QTRY_COMPARE(acompanhamento.guardadas(), 1);
        le(acompanhamento, {QStringLiteral("C2"), QStringLiteral("C3")});
        QCOMPARE(acompanhamento.guardadas(), 3);
        QVERIFY(fila.guardando());
        QVERIFY(!fila.semConexao());
        QCOMPARE(fila.motivoDaGuarda(), AcompanhamentoLeituras::Guarda::Certificado);
        QCOMPARE(textoDaGuarda(acompanhamento.motivoDaGuarda(), acompanhamento.pendentes()),
                 QStringLiteral("Certificado recusado — 3 leituras guardadas"));
        QVERIFY2(acompanhamento.ultimaMensagem().startsWith(
                     QStringLiteral("O certificado do servidor não foi aceito: ")),
                 qPrintable(acompanhamento.ultimaMensagem()));
        QVERIFY(!acompanhamento.ultimaMensagem().contains(QStringLiteral("Wireless")));
        QCOMPARE(sons.played().count(platform::Sound::Error), 1);
        QCOMPARE(bruto.connectionCount(), 1);
        QVERIFY2(fila.proximaTentativaMs() > FilaLeituras::PausaCertificadoMs - 5000,
                 qPrintable(QString::number(fila.proximaTentativaMs())));
        QCOMPARE(estados(fila), QStringList(3, QStringLiteral("aguardando")));
    }
};

QTEST_GUILESS_MAIN(TstFilaLeituras)
#include "tst_filaleituras.moc"
