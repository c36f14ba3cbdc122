/*
 * Tests the document lookup screen that buscaTransferencia() sets up, against a fake server. A
 * test prepares the reply, types a document and Return through buscar(), and then looks at the
 * result line, the message boxes and the transfer left in f->dados. The lookup runs to its end
 * inside buscar(), so whatever must act during it, such as a modal hook or a timer, is set up
 * beforehand and the checks follow without polling. The fixture is made anew for each test and
 * dropped after it.
 */
#include "aparencia.h"
#include "buscatransferencia.h"
#include "modalhelper.h"
#include "paintcounter.h"
#include "telatransferencia.h"
#include "transferfixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

// Goes through key events, so the screen's own handling of Return starts the lookup. The text is
// added to what the box already holds, so the box should be empty on entry.
void buscar(TelaBuscaDocumento& tela, const QString& documento) {
    auto* edit = tela.findChild<QLineEdit*>(QStringLiteral("edtCodBarra"));
    QTest::keyClicks(edit, documento);
    QTest::keyClick(edit, Qt::Key_Return);
}

QLabel* resultado(TelaBuscaDocumento& tela) {
    return tela.findChild<QLabel*>(QStringLiteral("lblTransferencia"));
}

} // namespace

class TstBusca : public QObject {
    Q_OBJECT
    std::unique_ptr<TransferFixture> f;

private slots:
    void init() { f = std::make_unique<TransferFixture>(); }
    // Runs once the test's locals are gone, so the screen is destroyed before the transfer data it
    // was built on.
    void cleanup() { f.reset(); }

    void encontradaCarregaEAbreAValidacao() {
        // The blanks typed around 77 are kept and travel percent-encoded: " 77 " becomes %2077%20.
        f->servidor.reply(TransferFixture::Busca + QStringLiteral("01/%2077%20/op"), 200,
                          TransferFixture::transferencia({{5, QStringLiteral("Sim")}, {6, QString()}}));
        TelaBuscaDocumento tela(buscaTransferencia(f->dados.transferencia));
        tela.show();
        QApplication::setActiveWindow(&tela);
        QVERIFY(QTest::qWaitForWindowActive(&tela));

        int validadosNaTela = -1;
        // Set up before the search because buscar() stays inside the modal screen until btnVoltar
        // closes it. The count is taken in there, which shows that the transfer is loaded before
        // the screen opens.
        const auto validacao = testsupport::whenModal<TelaTransferencia>([&](TelaTransferencia* v) {
            validadosNaTela = f->validados();
            v->findChild<QPushButton*>(QStringLiteral("btnVoltar"))->click();
        });
        buscar(tela, QStringLiteral(" 77 "));

        QVERIFY(validacao->acted());
        QCOMPARE(validadosNaTela, 1);
        QCOMPARE(f->dados.transferencia.etiquetas().size(), 2);
        QCOMPARE(resultado(tela)->text(), QStringLiteral("Transf: TR-9"));
        QVERIFY(resultado(tela)->isVisible());
        QCOMPARE(resultado(tela)->palette().color(QPalette::Window), Cor::FaixaVerde);
        QVERIFY(tela.findChild<QLabel*>(QStringLiteral("lblProcessando"))->isHidden());
        auto* edit = tela.findChild<QLineEdit*>(QStringLiteral("edtCodBarra"));
        QCOMPARE(edit->text(), QString());
        QCOMPARE(tela.focusWidget(), edit);
    }

    void naoEncontradaMantemOsDados() {
        // One label is loaded beforehand: finding it still there at the end shows that a CodTransf
        // of "0" leaves the previous transfer in place.
        f->carregar({{1, QString()}});
        // The path is just the start of the requested one, so the reply serves whichever document
        // is typed.
        f->servidor.reply(TransferFixture::Busca, 200,
                          R"({"result":[{"fields":{"CodTransf":"0","ListaEtiquetas":null}}]})");
        testsupport::ModalSentinel sentinela;
        TelaBuscaDocumento tela(buscaTransferencia(f->dados.transferencia));
        buscar(tela, QStringLiteral("12"));

        QCOMPARE(resultado(tela)->text(), QStringLiteral("Transferência não encontrada!"));
        QCOMPARE(resultado(tela)->palette().color(QPalette::Window), Cor::FaixaVermelha);
        QCOMPARE(sentinela.closed(), QStringList{});
        QCOMPARE(f->dados.transferencia.etiquetas().size(), 1);
    }

    void documentoEmBrancoNaoEnvia() {
        TelaBuscaDocumento tela(buscaTransferencia(f->dados.transferencia));
        buscar(tela, QStringLiteral("   "));
        // Three blanks count as no document: nothing is sent and no box opens, yet the text is
        // cleared.
        QCOMPARE(f->servidor.requestCount(), 0);
        QVERIFY(f->dialogos.entries().isEmpty());
        QCOMPARE(tela.findChild<QLineEdit*>(QStringLiteral("edtCodBarra"))->text(), QString());
    }

    // While the server takes its time the screen keeps painting "Processando....", and a key pressed
    // meanwhile is not acted on: the operator is told to read again.
    void esperaPeloServidorNaoCongelaATela() {
        testsupport::ReplyGate resposta = f->servidor.holdReply(
            TransferFixture::Busca, 200, R"({"result":[{"fields":{"CodTransf":"0"}}]})");
        TelaBuscaDocumento tela(buscaTransferencia(f->dados.transferencia));
        tela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tela));
        auto* processando = tela.findChild<QLabel*>(QStringLiteral("lblProcessando"));
        auto* edit = tela.findChild<QLineEdit*>(QStringLiteral("edtCodBarra"));

        // Counts what is painted during the wait; the probe acts from inside it.
        testsupport::PaintCounter pinturas;
        processando->installEventFilter(&pinturas);
        bool visivelNaEspera = false;
        QTimer sonda;
        sonda.setInterval(5);
        QObject::connect(&sonda, &QTimer::timeout, [&] {
            // Acts only when the request has reached the server and the label has been painted at
            // least once, so the typing below falls inside the wait.
            if (!resposta.arrived() || pinturas.paints == 0)
                return;
            // Stopped first, so that a timeout handled during the key clicks cannot type a second
            // time.
            sonda.stop();
            visivelNaEspera = processando->isVisible();
            QTest::keyClicks(edit, QStringLiteral("99"));
            QTest::keyClick(edit, Qt::Key_Return);
            // buscar() is still waiting for this reply, so the release has to come from inside the
            // wait.
            resposta.release();
        });
        sonda.start();

        buscar(tela, QStringLiteral("12"));
        QVERIFY(visivelNaEspera);
        QVERIFY(pinturas.paints > 0);
        QVERIFY(processando->isHidden());
        // The 99 typed during the wait is thrown away, not kept for later: one request went out,
        // the one for 12.
        QCOMPARE(edit->text(), QString());
        QCOMPARE(f->servidor.requestCount(), 1);
        QCOMPARE(f->dialogos.texts(),
                 QStringList{QStringLiteral(
                     "Uma leitura feita enquanto o servidor respondia foi descartada. Leia de novo.")});
        QCOMPARE(resultado(tela)->text(), QStringLiteral("Transferência não encontrada!"));
    }

    // One box: the lookup's action and the server's own reason, without blaming the wireless.
    void falhaDoServidorAvisaENaoAbre() {
        f->servidor.reply(TransferFixture::Busca, 500, R"({"error":"x"})");
        testsupport::ModalSentinel sentinela;
        TelaBuscaDocumento tela(buscaTransferencia(f->dados.transferencia));
        buscar(tela, QStringLiteral("12"));

        QCOMPARE(f->dialogos.texts(),
                 QStringList{QStringLiteral(
                     "Não foi possivel buscar a transferência.\nO servidor recusou o pedido: x")});
        QCOMPARE(sentinela.closed(), QStringList{});
    }

    // A reply that cannot be loaded leaves no transfer behind, half or whole, and says so in red.
    void falhaNaImportacaoMostraErroENaoAbre_data() {
        QTest::addColumn<QByteArray>("corpo");
        QTest::addColumn<QString>("motivo");
        // "ontem" is no date, and the message has to quote it so that the value that failed can be
        // seen.
        QTest::newRow("data ilegível")
            << QByteArray(R"({"result":[{"fields":{"CodTransf":"5","Situacao":"A","Lancamento":"ontem"}}]})")
            << QStringLiteral("ontem");
        // The null stands second of three, so an entry comes before it and a half-read list would
        // show in the final check.
        QTest::newRow("nulo no meio da lista")
            << QByteArray(R"({"result":[{"fields":{"CodTransf":"5","Situacao":"A","Lancamento":"10/12/2026",)"
                          R"("ListaEtiquetas":{"fields":{"FItems":[{"fields":{}},null,{"fields":{}}]}}}}]})")
            << QStringLiteral("nulo");
    }

    void falhaNaImportacaoMostraErroENaoAbre() {
        QFETCH(QByteArray, corpo);
        QFETCH(QString, motivo);
        // Label 9 is there first so the empty table at the end proves that a failed load drops the
        // old transfer too, unlike a lookup that finds nothing.
        f->carregar({{9, QString()}});
        f->servidor.reply(TransferFixture::Busca, 200, corpo);
        testsupport::ModalSentinel sentinela;
        TelaBuscaDocumento tela(buscaTransferencia(f->dados.transferencia));
        buscar(tela, QStringLiteral("5"));

        QCOMPARE(f->dialogos.count(), 1);
        QVERIFY2(f->dialogos.texts().first().contains(motivo), qPrintable(f->dialogos.texts().first()));
        QCOMPARE(sentinela.closed(), QStringList{});
        QVERIFY(tela.findChild<QLabel*>(QStringLiteral("lblProcessando"))->isHidden());
        QLabel* linha = resultado(tela);
        QCOMPARE(linha->text(), QStringLiteral("Transferência 5 não carregada."));
        QVERIFY(!f->dados.transferencia.cabecalho());
        QVERIFY(f->dados.transferencia.etiquetas().isEmpty());
    }

    // A huge field quoted in the outcome is cut: the line and the box stay short, however large the reply.
    void campoEnormeECortadoNaMensagem() {
        f->carregar({{9, QString()}});
        const QByteArray codigo(15 * 1024 * 1024, '7');
        f->servidor.reply(TransferFixture::Busca, 200,
                          R"({"result":[{"fields":{"CodTransf":")" + codigo +
                              R"(","Situacao":"A","Lancamento":"ontem"}}]})");
        TelaBuscaDocumento tela(buscaTransferencia(f->dados.transferencia));
        buscar(tela, QStringLiteral("5"));

        // The quote keeps 300 characters and adds an ellipsis, so it is 301 long.
        const QString cortado = QString(300, u'7') + QStringLiteral("…");
        QCOMPARE(resultado(tela)->text(), QStringLiteral("Transferência %1 não carregada.").arg(cortado));
        QCOMPARE(f->dialogos.count(), 1);
        const QString mensagem = f->dialogos.texts().first();
        QVERIFY2(mensagem.startsWith(
                     QStringLiteral("Não foi possivel carregar a transferência %1: ").arg(cortado)),
                 qPrintable(mensagem.left(400)));
        QVERIFY(mensagem.size() < 1000);
    }
};

QTEST_MAIN(TstBusca)
#include "tst_busca.moc"
