// Labels read on the assembly screen: which ones travel, which are refused here, and how the replies
// of the label workers reach the pallet.
#include "paletefixture.h"
#include "soundrecorder.h"
#include "telamontarpalete.h"
#include "worker.h"

#include <QLabel>
#include <QPushButton>

namespace {

// Compared whole with the text of lblStatus, so these constants must match the screen's wording
// letter by letter.
const QString NaoAtivo = QStringLiteral("Esse Palet não esta ativo!");
const QString SemPermissao = QStringLiteral("Usuario não tem permissao para inserir um palete em outro.");

// The parameters are branch, pallet, label and operator: label "111" gives
// InsereNoPalete/1/5/111/op. The branch "01" travels as 1, and 5 is the fixture's default pallet,
// so a test that changes either has to build its own path.
QString insercao(const QString& etiqueta) {
    return PaleteFixture::caminho(QStringLiteral("InsereNoPalete"),
                                  QStringLiteral("1/5/%1/op").arg(etiqueta));
}

// Same order as an insertion, but without the operator at the end.
QString retirada(const QString& etiqueta) {
    return PaleteFixture::caminho(QStringLiteral("RetiraDoPalete_SemCarga"),
                                  QStringLiteral("1/5/%1").arg(etiqueta));
}

// For a removal this also clicks btnRemover before looking up the box. Because of that side effect
// the tests call it once per screen and keep the pointer for later reads.
QLineEdit* caixaDeLeitura(TelaMontarPalete& tela, bool remover) {
    if (!remover)
        return filho<QLineEdit>(tela, "edtCodBarras");
    filho<QPushButton>(tela, "btnRemover")->click();
    return filho<QLineEdit>(tela, "edtRemoverEtiqueta");
}

} // namespace

class TstLeituraPalete : public QObject {
    Q_OBJECT
    std::unique_ptr<PaleteFixture> f;

private slots:
    // Each case starts with pallet 5 open and holding 3 volumes. The default replies give 4 after
    // an insertion and 2 after a removal, so the volume count alone tells which reply was applied.
    void init() {
        f = std::make_unique<PaleteFixture>();
        f->carregar({});
        // The path stops before the parameters, so this one reply serves the different labels the
        // tests read. A test that registers a full path, such as insercao("111"), relies on that
        // reply being chosen instead.
        f->servidor.reply(PaleteFixture::Raiz + QStringLiteral("InsereNoPalete/"), 200,
                          PaleteFixture::palete({.volumes = 4}));
        f->servidor.reply(PaleteFixture::Raiz + QStringLiteral("RetiraDoPalete_SemCarga/"), 200,
                          PaleteFixture::palete({.volumes = 2}));
    }
    void cleanup() {
        // Workers can outlive the screen that started them, and their replies are written to the
        // pallets held by the fixture. They have to finish before the fixture is destroyed.
        QTRY_COMPARE(platform::liveWorkerCount(), 0);
        f.reset();
    }

    void tamanhosDaLeitura_data() {
        QTest::addColumn<bool>("remover");
        QTest::addColumn<QString>("leitura");
        QTest::addColumn<QString>("enviada"); // empty: nothing travels
        QTest::addColumn<QString>("motivo");  // what the status line says of a read refused here
        // Both boxes follow the same length rules, so each case is added twice; the caption in
        // front keeps the row names apart.
        for (const bool remover : {false, true}) {
            const char* caixa = remover ? "retirar: " : "colocar: ";
            auto linha = [&](const char* nome) -> QTestData& {
                return QTest::newRow((QByteArray(caixa) + nome).constData());
            };
            // The 20 characters lose their first two and travel as 18. The labels of 18 in this
            // table start with "1" on purpose: one starting with "0" would bring in the permission
            // checked by paleteEmOutroPalete.
            linha("20 perde os dois primeiros") << remover << QStringLiteral("00178912340000000099")
                                                << QStringLiteral("178912340000000099") << QString();
            linha("18 vai") << remover << QStringLiteral("178912340000000017")
                            << QStringLiteral("178912340000000017") << QString();
            linha("12 vai") << remover << QStringLiteral("123456789012") << QStringLiteral("123456789012")
                            << QString();
            // One character more than the 12 accepted above. The message gives the length that was
            // read, here 13.
            linha("13 recusada") << remover << QStringLiteral("1234567890123") << QString()
                                 << QStringLiteral("Etiqueta invalida: tamanho:13");
            linha("17 recusada") << remover << QStringLiteral("12345678901234567") << QString()
                                 << QStringLiteral("Etiqueta invalida: tamanho:17");
            linha("19 recusada") << remover << QStringLiteral("1234567890123456789") << QString()
                                 << QStringLiteral("Etiqueta invalida: tamanho:19");
            // Blanks count as an empty read: the box is cleared, but there is no message, sound or
            // request.
            linha("brancos: nenhuma leitura") << remover << QStringLiteral("   ") << QString() << QString();
        }
    }

    void tamanhosDaLeitura() {
        QFETCH(bool, remover);
        QFETCH(QString, leitura);
        QFETCH(QString, enviada);
        QFETCH(QString, motivo);
        testsupport::SoundRecorder sons;
        TelaMontarPalete tela(f->paletes);
        mostrar(tela);
        QLineEdit* caixa = caixaDeLeitura(tela, remover);
        ler(caixa, leitura);
        // Checked before any reply is awaited: the box must be empty and focused at once, so that
        // the next label can be read while the first is still on its way.
        QCOMPARE(caixa->text(), QString());
        QVERIFY(caixa->hasFocus());
        if (enviada.isEmpty()) {
            // A request may not have reached the server yet when it is counted, so a count of 0
            // proves little by itself. Having no live worker shows that none is coming.
            QCOMPARE(platform::liveWorkerCount(), 0);
            QCOMPARE(f->servidor.requestCount(), 0);
            // A misread is told once, with the refusal's sound; a bare Enter is no read at all.
            QCOMPARE(filho<QLabel>(tela, "lblStatus")->text(), motivo);
            QCOMPARE(sons.played(), motivo.isEmpty() ? QList<platform::Sound>{}
                                                     : QList<platform::Sound>{platform::Sound::Refused});
        } else {
            // The volumes change from 3 only once the reply has been applied. By then the request
            // has been recorded, and the list of paths can be compared without waiting.
            QTRY_COMPARE(f->atual().volumes, remover ? 2 : 4);
            QCOMPARE(f->servidor.paths(), QStringList{remover ? retirada(enviada) : insercao(enviada)});
        }
        QVERIFY(f->dialogos.entries().isEmpty());
    }

    // An SSCC (18 characters starting with "0") is a whole pallet: putting it on another needs the
    // permission. Taking labels off never asks for it.
    void paleteEmOutroPalete_data() {
        QTest::addColumn<bool>("permissao");
        QTest::addColumn<QString>("leitura");
        QTest::addColumn<QString>("enviada"); // empty: refused
        const QString sscc = QStringLiteral("078912340000000099");
        QTest::newRow("SSCC sem permissão") << false << sscc << QString();
        // The "00" is dropped before the SSCC check, so reading the longer form does not get round
        // the permission: 20 characters become 18 starting with "0".
        QTest::newRow("SSCC lido com o 00, sem permissão")
            << false << QStringLiteral("00") + sscc << QString();
        QTest::newRow("SSCC com permissão") << true << sscc << sscc;
        // Has the length of an SSCC but starts with "1", so it counts as an ordinary label and
        // travels without the permission.
        QTest::newRow("18 começando 1, sem permissão")
            << false << QStringLiteral("178912340000000099") << QStringLiteral("178912340000000099");
        QTest::newRow("18 começando 1, com permissão")
            << true << QStringLiteral("178912340000000099") << QStringLiteral("178912340000000099");
    }

    void paleteEmOutroPalete() {
        QFETCH(bool, permissao);
        QFETCH(QString, leitura);
        QFETCH(QString, enviada);
        testsupport::SoundRecorder sons;
        // Set before the screen is built, so the case holds whether the permission is looked up at
        // construction or at the read.
        f->dados.permissoes.inserirPaleteEmPalete = permissao;
        TelaMontarPalete tela(f->paletes);
        mostrar(tela);
        ler(filho<QLineEdit>(tela, "edtCodBarras"), leitura);
        QCOMPARE(filho<QLineEdit>(tela, "edtCodBarras")->text(), QString());
        // Refused here, on the status line: a box would take the next read.
        QVERIFY(f->dialogos.entries().isEmpty());
        if (enviada.isEmpty()) {
            QCOMPARE(filho<QLabel>(tela, "lblStatus")->text(), SemPermissao);
            QCOMPARE(sons.played(), QList<platform::Sound>{platform::Sound::Refused});
            QCOMPARE(platform::liveWorkerCount(), 0);
            QCOMPARE(f->servidor.requestCount(), 0);
        } else {
            QTRY_COMPARE(f->servidor.paths(), QStringList{insercao(enviada)});
        }
        QVERIFY(f->dialogos.entries().isEmpty());

        // Runs in the rows without the permission too, and with a label that is an SSCC, which
        // shows that removal does not depend on it.
        ler(caixaDeLeitura(tela, true), PaleteFixture::Sscc);
        // Looks for the path among the others, because in the allowed rows the insertion is
        // already in the list.
        QTRY_VERIFY(f->servidor.paths().contains(retirada(PaleteFixture::Sscc)));
    }

    void paleteFinalizadoNaoRecebeNemPerde_data() {
        QTest::addColumn<bool>("remover");
        QTest::newRow("colocar") << false;
        QTest::newRow("retirar") << true;
    }

    void paleteFinalizadoNaoRecebeNemPerde() {
        QFETCH(bool, remover);
        // Loads pallet 5 again with "N", which updates the row made by init() and turns its status
        // to "Finalizado".
        f->carregar({.transferencia = "N"});
        testsupport::SoundRecorder sons;
        TelaMontarPalete tela(f->paletes);
        mostrar(tela);
        QLineEdit* caixa = caixaDeLeitura(tela, remover);
        // leituraRepetida sends this same label to an open pallet, so the refusal here can only
        // come from the status and not from the length.
        ler(caixa, QStringLiteral("123456"));
        QVERIFY(f->dialogos.entries().isEmpty());
        QCOMPARE(filho<QLabel>(tela, "lblStatus")->text(), NaoAtivo);
        QCOMPARE(sons.played(), QList<platform::Sound>{platform::Sound::Refused});
        QCOMPARE(caixa->text(), QString());
        QVERIFY(caixa->hasFocus());
        QCOMPARE(platform::liveWorkerCount(), 0);
        QCOMPARE(f->servidor.requestCount(), 0);
    }

    // The scanner may send one read twice: the scan box drops the repeat. Taking off the same label
    // twice is meant, and goes twice.
    void leituraRepetida_data() {
        QTest::addColumn<bool>("remover");
        QTest::addColumn<int>("pedidos");
        QTest::newRow("colocar: uma vez") << false << 1;
        QTest::newRow("retirar: duas vezes") << true << 2;
    }

    void leituraRepetida() {
        QFETCH(bool, remover);
        QFETCH(int, pedidos);
        TelaMontarPalete tela(f->paletes);
        mostrar(tela);
        QLineEdit* caixa = caixaDeLeitura(tela, remover);
        ler(caixa, QStringLiteral("123456"));
        // Read again without waiting for the first reply, as a scanner that repeats itself would
        // do.
        ler(caixa, QStringLiteral("123456"));
        QCOMPARE(caixa->text(), QString());
        // The count is compared only after the workers have ended. Waiting for the count itself
        // would succeed at the first request and miss an unwanted second one.
        QTRY_COMPARE(platform::liveWorkerCount(), 0);
        QCOMPARE(f->servidor.requestCount(), pedidos);
        // Another label is new again, and so is the first one after it.
        if (!remover) {
            // Only the last label is remembered. After "654321" the label "123456" is no longer a
            // repeat, so the total is 1 + 2 = 3 requests.
            ler(caixa, QStringLiteral("654321"));
            ler(caixa, QStringLiteral("123456"));
            QTRY_COMPARE(f->servidor.requestCount(), 3);
        }
    }

    // Two labels whose replies come back the other way round: each reply is applied when it comes,
    // with its error line, and nothing waits any more.
    void respostasEmOrdemInversa() {
        // Held back until release(), so the label read first is answered last. The two replies
        // differ in volumes and in R_ID, which makes the effect of each one visible.
        testsupport::ReplyGate primeira = f->servidor.holdReply(
            insercao(QStringLiteral("111")), 200,
            PaleteFixture::palete({.volumes = 5,
                                   .erros = PaleteFixture::erro(5, 1, QStringLiteral("primeira")),
                                   .quantidadeErros = 1}));
        f->servidor.reply(
            insercao(QStringLiteral("222")), 200,
            PaleteFixture::palete({.volumes = 4,
                                   .erros = PaleteFixture::erro(5, 2, QStringLiteral("segunda")),
                                   .quantidadeErros = 1}));
        TelaMontarPalete tela(f->paletes);
        mostrar(tela);
        auto* caixa = filho<QLineEdit>(tela, "edtCodBarras");
        ler(caixa, QStringLiteral("111"));
        ler(caixa, QStringLiteral("222"));
        // Makes sure the first request is really waiting at the server, so that what follows is
        // the second reply overtaking it and not a request still to be sent.
        QTRY_VERIFY(primeira.arrived());
        QTRY_COMPARE(f->errosEmVista().size(), 1);
        QCOMPARE(f->atual().volumes, 4);
        QTRY_COMPARE(f->paletes.acompanhamento.pendentes(), 1); // told after the reply is applied

        primeira.release();
        // Each reply carries just its own error line, yet both are in view at the end: a reply
        // adds to the lines already there and does not replace them.
        QTRY_COMPARE(f->errosEmVista().size(), 2);
        QTRY_COMPARE(f->paletes.acompanhamento.pendentes(), 0);
        // The reply that arrives last decides the volumes, even though its label was read first: 4
        // gives way to 5.
        QCOMPARE(f->atual().volumes, 5);
        QVERIFY(filho<QLabel>(tela, "lblStatus")->text().startsWith(QStringLiteral("Etiqueta 111: ")));
        // Both replies name pallet 5, so they update one row instead of adding a second.
        QCOMPARE(f->paletes.paletes().size(), 1);
    }

    // Another pallet opens with a clean line: never "... no palete 5." over pallet 2.
    void outroPaleteAbreComALinhaLimpa() {
        {
            TelaMontarPalete tela(f->paletes);
            ler(filho<QLineEdit>(tela, "edtCodBarras"), QStringLiteral("111"));
            // Waits for the message that follows the reply, so the old text really exists before
            // the screen is destroyed at the end of the block.
            QTRY_COMPARE(filho<QLabel>(tela, "lblStatus")->text(),
                         QStringLiteral("Etiqueta 111: no palete 5."));
        }
        // The pallet is changed between the two screens, since the second must start from pallet 2
        // with nothing left from pallet 5.
        f->carregar({.codigo = 2});
        TelaMontarPalete tela(f->paletes);
        QCOMPARE(filho<QLabel>(tela, "lblStatus")->text(), QString());
    }

    void telaFechadaAntesDaRespostaAindaAtualiza() {
        testsupport::ReplyGate resposta = f->servidor.holdReply(insercao(QStringLiteral("111")), 200,
                                                                PaleteFixture::palete({.volumes = 4}));
        {
            // The inner block destroys the screen while the reply is still held, so the worker
            // must not depend on the screen to deliver it.
            TelaMontarPalete tela(f->paletes);
            ler(filho<QLineEdit>(tela, "edtCodBarras"), QStringLiteral("111"));
        }
        // The request has to be at the server before the volumes are checked; then 3 means that
        // the reply is pending, not that nothing was sent.
        QVERIFY(f->servidor.waitForRequests(1));
        QCOMPARE(f->atual().volumes, 3);
        resposta.release();
        // The update reaches the pallets owned by the fixture with no screen left to receive it.
        QTRY_COMPARE(f->atual().volumes, 4);
    }

    // The branch goes to the server as the whole number the setting holds; 0 when it holds none.
    void filialDaConfiguracao_data() {
        QTest::addColumn<QString>("filial");
        QTest::addColumn<QString>("enviada");
        QTest::newRow("02") << QStringLiteral("02") << QStringLiteral("2");
        // Text that is not a number does not stop the read: the path becomes 0/5/111/op.
        QTest::newRow("não numérica") << QStringLiteral("A1") << QStringLiteral("0");
    }

    void filialDaConfiguracao() {
        QFETCH(QString, filial);
        QFETCH(QString, enviada);
        // Has to be written before the screen is built, because that is when the branch is read.
        // It replaces the "01" of the fixture.
        gravarConfig(Config::Filial, filial);
        TelaMontarPalete tela(f->paletes);
        // Read once: a later change waits for the next screen.
        gravarConfig(Config::Filial, QStringLiteral("07"));
        ler(filho<QLineEdit>(tela, "edtCodBarras"), QStringLiteral("111"));
        // The path must carry the first value: "02" gives 2/5/111/op, and a 7 here would mean that
        // the setting was read again at the scan.
        QTRY_COMPARE(f->servidor.paths(),
                     QStringList{PaleteFixture::caminho(QStringLiteral("InsereNoPalete"),
                                                        enviada + QStringLiteral("/5/111/op"))});
    }
};

// The screens are widgets, so these tests need the full application object, unlike tests that
// touch only the data.
QTEST_MAIN(TstLeituraPalete)
#include "tst_leiturapalete.moc"
