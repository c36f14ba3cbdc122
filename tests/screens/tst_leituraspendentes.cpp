// "Leituras Pendentes": a read still waiting for the server is dropped only after a Yes, and never
// sent; a read already answered cannot be dropped; the queue's own changes leave the chosen row chosen.
// The screens say that reads are kept only while the journal holds them; a read that ended without a
// reply is sent again only after a Yes.
#include "config.h"
#include "dialogrecorder.h"
#include "fakeserver.h"
#include "filaleituras.h"
#include "grid.h"
#include "leituradeteste.h"
#include "linhadestatus.h"
#include "rawhttprecorder.h"
#include "soundrecorder.h"
#include "telaleituraspendentes.h"
#include "telateste.h"
#include "testhome.h"
#include "worker.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>

namespace {

// The row of the listed read of that label; -1 when it is not listed.
int linhaDe(const FilaLeituras& fila, const char* etiqueta) {
    // The comparison is exact and the first match wins. The index is a position in
    // fila.leituras(), which the tests also use as the grid's source row, so the two must keep the
    // same order.
    return fila.leituras().indexWhere(
        [&](const FilaLeituras::Leitura& l) { return l.etiqueta == QLatin1String(etiqueta); });
}

} // namespace

// The tests share no state: each builds its own home, server, recorders and queue as locals, and
// installs the queue for the reads to find.
class TstLeiturasPendentes : public QObject {
    Q_OBJECT

private slots:
    // A1 is answered, B1 and B2 are kept without a server, and B2 is dropped. When the server is
    // back, the paths it saw tell which reads were really sent.
    void descartaSoOQueAguardaEDepoisDoSim() {
        testsupport::TestHome home;
        testsupport::FakeServer servidor;
        servidor.reply(LeituraDeTeste::Metodo, 200, LeituraDeTeste::veredito("OK", "entrou"));
        testsupport::SoundRecorder sons;
        // Collects the text of each box and gives a question the answer set beforehand, so click()
        // returns without anyone pressing a button.
        testsupport::DialogRecorder dialogos;
        gravarConfig(Config::URLServer, QString::fromLatin1(servidor.baseUrl()));
        FilaLeituras fila(QDir(home.documentsPath()).filePath(QStringLiteral("Tervalo/leituras.diario")));
        // The reads below are given only the acompanhamento; installing the queue is what makes
        // them appear in fila.leituras(), so it comes before the first read.
        FilaLeituras::instala(&fila);
        fila.retoma(QStringLiteral("ana"));
        AcompanhamentoLeituras acompanhamento;
        auto le = [&](const char* etiqueta) {
            (new LeituraDeTeste(acompanhamento, QString::fromLatin1(etiqueta)))->start();
        };

        le("A1");
        // A1 must be answered before the address changes, or it would become one more kept read
        // and there would be no answered row to try to drop.
        QTRY_COMPARE(acompanhamento.pendentes(), 0);
        // The network drops: nothing listens on port 1. Only the older of the two kept reads is tried.
        gravarConfig(Config::URLServer, QStringLiteral("http://127.0.0.1:1"));
        le("B1");
        le("B2");
        QTRY_COMPARE(acompanhamento.guardadas(), 2);

        TelaLeiturasPendentes tela(fila);
        mostrar(tela);
        auto* descartar = filho<QPushButton>(tela, "btnDescartar");
        auto* grade = filho<platform::Grid>(tela, "grdLeituras");
        // Gives the label rather than the row number, so the checks still hold when rows shift.
        // With nothing selected it gives an empty string instead of indexing with -1.
        auto escolhida = [&] {
            const int linha = grade->selectedSourceRow();
            return linha < 0 ? QString() : fila.leituras().at(linha).etiqueta;
        };
        // False for a label no longer listed: linhaDe gives -1 and the selection cannot then read
        // as that label. The check after the Yes relies on this.
        auto escolhe = [&](const char* etiqueta) {
            grade->selectSourceRow(linhaDe(fila, etiqueta));
            return escolhida() == QLatin1String(etiqueta);
        };

        QVERIFY(escolhe("A1"));
        descartar->click();
        QCOMPARE(dialogos.texts(),
                 QStringList{QStringLiteral("Só uma leitura aguardando pode ser descartada.")});

        // The recorder accumulates and the whole list is compared, so it is emptied before each
        // step.
        dialogos.clear();
        QVERIFY(escolhe("B2"));
        dialogos.setNextAnswer(false);
        descartar->click();
        QCOMPARE(dialogos.texts(),
                 QStringList{QStringLiteral(
                     "Descartar a leitura da etiqueta B2? Ela não será enviada ao servidor.")});
        QCOMPARE(escolhida(), QStringLiteral("B2"));

        // A read made meanwhile is listed without taking the row the operator chose.
        le("B3");
        QTRY_COMPARE(acompanhamento.guardadas(), 3);
        QCOMPARE(escolhida(), QStringLiteral("B2"));
        dialogos.clear();
        dialogos.setNextAnswer(true);
        descartar->click();
        QCOMPARE(dialogos.texts(),
                 QStringList{QStringLiteral(
                     "Descartar a leitura da etiqueta B2? Ela não será enviada ao servidor.")});
        // B2 has left the list, and the kept count falls from 3 to 2, leaving B1 and B3.
        QVERIFY(!escolhe("B2"));
        QCOMPARE(acompanhamento.guardadas(), 2);

        gravarConfig(Config::URLServer, QString::fromLatin1(servidor.baseUrl()));
        // Only the address has changed and nothing here asks for a resend, so the queue gets
        // longer than the five seconds QTRY_COMPARE allows by default.
        QTRY_COMPARE_WITH_TIMEOUT(acompanhamento.pendentes(), 0, 15000);
        QStringList pedidas;
        // The label is the second-to-last part of the path: "/x/A1/y" would give "A1".
        for (const QString& caminho : servidor.paths())
            pedidas << caminho.section(u'/', -2, -2);
        // Checks order as well as content: B1 goes before B3, B2 is absent, and A1 is not sent a
        // second time.
        QCOMPARE(pedidas, (QStringList{QStringLiteral("A1"), QStringLiteral("B1"), QStringLiteral("B3")}));
        QTRY_COMPARE(platform::liveWorkerCount(), 0);
        // The queue is a local, so it is uninstalled before it is destroyed, and only once no
        // worker is left running.
        FilaLeituras::instala(nullptr);
    }

    // A drop with a journal that writes, and with a folder in the journal's place: the operator is told
    // at once why nothing is written, and no screen says the reads are kept; they still go out.
    void soDizGuardadasComODiarioGravando_data() {
        // The two expected lines differ only in the last word, "guardadas" or "aguardando"; the 3
        // is the number of reads the test starts.
        QTest::addColumn<bool>("pastaNoLugar");
        QTest::addColumn<QString>("linha");
        QTest::newRow("diário gravando") << false << QStringLiteral("Sem conexão — 3 leituras guardadas");
        QTest::newRow("pasta no lugar do diário")
            << true << QStringLiteral("Sem conexão — 3 leituras aguardando");
    }
    void soDizGuardadasComODiarioGravando() {
        QFETCH(bool, pastaNoLugar);
        QFETCH(QString, linha);
        testsupport::TestHome home;
        testsupport::FakeServer servidor;
        servidor.reply(LeituraDeTeste::Metodo, 200, LeituraDeTeste::veredito("OK", "entrou"));
        testsupport::SoundRecorder sons;
        testsupport::DialogRecorder dialogos;
        const QString diario = QDir(home.documentsPath()).filePath(QStringLiteral("Tervalo/leituras.diario"));
        // Makes a directory under the journal's own file name, so the journal cannot be opened
        // there as a file.
        if (pastaNoLugar)
            QVERIFY(QDir().mkpath(diario));
        gravarConfig(Config::URLServer, QStringLiteral("http://127.0.0.1:1"));
        FilaLeituras fila(diario);
        FilaLeituras::instala(&fila);
        fila.retoma(QStringLiteral("ana"));
        const QString aviso = QStringLiteral("Não foi possível gravar as leituras pendentes: ");
        if (pastaNoLugar) {
            // The warning has to come from resuming the queue, as no read has been started yet.
            QTRY_COMPARE(dialogos.count(), 1);
            QCOMPARE(dialogos.entries().first().kind, platform::DialogKind::Warning);
            QVERIFY2(dialogos.texts().first().startsWith(aviso + diario),
                     qPrintable(dialogos.texts().first()));
        }

        AcompanhamentoLeituras acompanhamento;
        LinhaDeStatus linhaStatus(acompanhamento);
        TelaLeiturasPendentes tela(fila);
        mostrar(tela);
        for (const char* etiqueta : {"B1", "B2", "B3"})
            (new LeituraDeTeste(acompanhamento, QString::fromLatin1(etiqueta)))->start();
        QTRY_COMPARE(acompanhamento.guardadas(), 3);
        QTRY_COMPARE(filho<QLabel>(linhaStatus, "lblPendentes")->text(), linha);
        const QString conexao = filho<QLabel>(tela, "lblConexao")->text();
        // The label's first line must match the status line word for word; the reason the journal
        // fails is looked for in the whole text.
        QCOMPARE(conexao.section(u'\n', 0, 0), linha);
        QCOMPARE(conexao.contains(aviso), pastaNoLugar);
        QCOMPARE(acompanhamento.ultimaMensagem().contains(QStringLiteral("guardadas")), !pastaNoLugar);
        // Still one box after three more reads: a journal that keeps failing does not warn again
        // for each of them.
        QCOMPARE(dialogos.count(), pastaNoLugar ? 1 : 0);

        gravarConfig(Config::URLServer, QString::fromLatin1(servidor.baseUrl()));
        QTRY_COMPARE_WITH_TIMEOUT(acompanhamento.pendentes(), 0, 15000);
        // Three reads, three requests: the tries against port 1 never reached this server, and
        // being unwritten neither loses a read nor sends it twice.
        QCOMPARE(servidor.requestCount(), 3);
        QTRY_COMPARE(platform::liveWorkerCount(), 0);
        FilaLeituras::instala(nullptr);
    }

    void reenviaSoOQueFicouSemResposta() {
        usarAparenciaDoPrograma();
        testsupport::TestHome home;
        testsupport::RawHttpRecorder servidor;
        // P's reply is lost on each of its three tries; the server took the first and refuses it after.
        servidor.answer("/P/", testsupport::RawHttpRecorder::Behaviour::CutMidBody, 200, "{}", 3);
        // Queued behind the three cut replies for the same path, so it answers P's fourth request,
        // the one sent by hand.
        servidor.answer("/P/", testsupport::RawHttpRecorder::Behaviour::Whole, 200,
                        LeituraDeTeste::veredito("ERRO", "Etiqueta P já entrou no túnel às 10:42"));
        servidor.answerByDefault(testsupport::RawHttpRecorder::Behaviour::Whole, 200,
                                 LeituraDeTeste::veredito("OK", "entrou"));
        testsupport::SoundRecorder sons;
        testsupport::DialogRecorder dialogos;
        gravarConfig(Config::URLServer, QString::fromLatin1(servidor.baseUrl()));
        FilaLeituras fila(QDir(home.documentsPath()).filePath(QStringLiteral("Tervalo/leituras.diario")));
        FilaLeituras::instala(&fila);
        fila.retoma(QStringLiteral("ana"));
        AcompanhamentoLeituras acompanhamento;
        auto le = [&](const char* etiqueta) {
            (new LeituraDeTeste(acompanhamento, QString::fromLatin1(etiqueta)))->start();
        };
        // An unlisted label gives an empty string, so the waits can poll before the read appears.
        auto estadoDe = [&](const char* etiqueta) {
            const int linha = linhaDe(fila, etiqueta);
            return linha < 0 ? QString() : textoDoEstado(fila.leituras().at(linha).estado);
        };

        le("A1");
        le("P");
        QTRY_COMPARE_WITH_TIMEOUT(estadoDe("P"), QStringLiteral("sem resposta"), 15000);
        TelaLeiturasPendentes tela(fila);
        mostrar(tela);
        cabeNaTela(tela);
        guardarImagem(tela, QStringLiteral("leituraspendentes-sem-resposta"));
        auto* reenviar = filho<QPushButton>(tela, "btnReenviar");
        auto* grade = filho<platform::Grid>(tela, "grdLeituras");
        // Without the linha >= 0 test, an unlisted label would pass when nothing is selected, as
        // -1 equals -1.
        auto escolhe = [&](const char* etiqueta) {
            const int linha = linhaDe(fila, etiqueta);
            grade->selectSourceRow(linha);
            return linha >= 0 && grade->selectedSourceRow() == linha;
        };

        QTRY_COMPARE(estadoDe("A1"), QStringLiteral("aceita"));
        QVERIFY(escolhe("A1"));
        reenviar->click();
        QCOMPARE(dialogos.texts(),
                 QStringList{QStringLiteral("Só uma leitura sem resposta do servidor pode ser reenviada.")});

        dialogos.clear();
        QVERIFY(escolhe("P"));
        dialogos.setNextAnswer(false);
        reenviar->click();
        const QString pergunta =
            QStringLiteral("Enviar de novo a leitura da etiqueta P? O servidor pode já tê-la recebido.");
        QCOMPARE(dialogos.texts(), QStringList{pergunta});
        QCOMPARE(estadoDe("P"), QStringLiteral("sem resposta"));
        // One request for A1 and three for P; after the No there must not be a fifth.
        QCOMPARE(servidor.requestLines().size(), 4);

        dialogos.clear();
        dialogos.setNextAnswer(true);
        reenviar->click();
        QCOMPARE(dialogos.texts(), QStringList{pergunta});
        // The server answers the resend with ERRO, yet the read ends as "reenviada" and not as
        // refused, since its first send may have been what the server took.
        QTRY_COMPARE(estadoDe("P"), QStringLiteral("reenviada"));
        QCOMPARE(servidor.requestLines().size(), 5);
        // This is the queue's own member, not the local of the same name. The outcome is checked
        // on the local one, which the read was started with.
        QCOMPARE(fila.acompanhamento.pendentes(), 0);
        QCOMPARE(acompanhamento.ultimaMensagem(),
                 QStringLiteral(
                     "Etiqueta P: reenviada após perda da resposta: Etiqueta P já entrou no túnel às 10:42"));
        guardarImagem(tela, QStringLiteral("leituraspendentes-reenviada"));
        QTRY_COMPARE(platform::liveWorkerCount(), 0);
        FilaLeituras::instala(nullptr);
    }
};

// QTEST_MAIN supplies main() with the application object widgets need. The .moc include is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TstLeiturasPendentes)
#include "tst_leituraspendentes.moc"
