// Replies for two pallets, in any order, while the operator works on one of them: each reply changes
// only the pallet it names, and what the operator does next names the pallet on screen.
#include "modalhelper.h"
#include "paletefixture.h"
#include "soundrecorder.h"
#include "telamontarpalete.h"
#include "telapesquisapalete.h"
#include "telatara.h"
#include "worker.h"

#include <QDoubleSpinBox>
#include <QPushButton>
#include <QTabBar>

namespace {

constexpr int Deixado = 301; // the pallet the operator read a box on, then left
constexpr int EmTela = 310;  // the pallet on screen when that box's reply comes

// When the reply for the pallet left behind arrives: before the reply for the pallet on screen,
// after it, or only while the tare screen is open.
enum class Chegada { DeixadoAntes, EmTelaAntes, DeixadoDuranteATara };

// Path of the insert request for one box, used both to script replies and to check what was sent:
// insercao(310, "222") ends in 1/310/222/op. The path of a removal, built below, has no such last
// part.
QString insercao(int palete, const QString& etiqueta) {
    return PaleteFixture::caminho(QStringLiteral("InsereNoPalete"),
                                  QStringLiteral("1/%1/%2/op").arg(palete).arg(etiqueta));
}

QString retirada(int palete, const QString& etiqueta) {
    return PaleteFixture::caminho(QStringLiteral("RetiraDoPalete_SemCarga"),
                                  QStringLiteral("1/%1/%2").arg(palete).arg(etiqueta));
}

// Sets the code itself, so no case can name the wrong pallet by accident; the other fields stay as
// the case gave them.
QByteArray deixado(PaleteFixture::Palete p) {
    p.codigo = Deixado;
    return PaleteFixture::palete(p);
}

// The lines of one pallet, whichever the grid shows.
int linhasDoPalete(const DadosPaletes& dados, int palete) {
    int linhas = 0;
    for (const DadosPaletes::ErroPalete& erro : dados.erros())
        linhas += erro.codPalet == palete ? 1 : 0;
    return linhas;
}

} // namespace

// Test data columns store their values through Qt's meta-type system, which has to know the enum.
// The macro has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Chegada)

class TstRespostasDePaletes : public QObject {
    Q_OBJECT
    std::unique_ptr<PaleteFixture> f;

private slots:
    // Both pallets are loaded, and Deixado comes last because the pallet loaded last is the
    // current one, which is where the tests make their first read. The volumes and tares differ, 5
    // and 31 against 3 and 20, so a mix-up shows in the numbers.
    void init() {
        f = std::make_unique<PaleteFixture>();
        f->carregar({.codigo = EmTela, .volumes = 5, .tara = 31});
        f->carregar({.codigo = Deixado, .volumes = 3, .tara = 20});
    }
    void cleanup() {
        // Waits for the workers before the fixture goes, since a reply may still be on its way to
        // the pallet data.
        QTRY_COMPARE(platform::liveWorkerCount(), 0);
        f.reset();
    }

    // Crosses five replies for the pallet left behind with three moments of arrival, which makes
    // 15 rows. The expected values depend only on the reply, never on the moment, and that is the
    // point of the test.
    void proximasAcoesNomeiamOPaleteEmTela_data() {
        QTest::addColumn<bool>("retirar");     // the box read on the pallet left was taken off
        QTest::addColumn<int>("status");       // of its reply
        QTest::addColumn<QByteArray>("corpo"); // of its reply
        QTest::addColumn<int>("volumes");      // the pallet left has afterwards
        QTest::addColumn<QString>("situacao"); // and its status
        QTest::addColumn<int>("linhas");       // and its error lines
        using P = PaleteFixture::Palete;
        // The pallet left starts with 3 volumes. An accepted insert makes it 4 and a removal 2,
        // while a refusal keeps 3 and adds the reply's two lines. The unreadable reply is a good
        // one with its volumes field cut out: it must change nothing but add one error line. The
        // cut matches the exact text of the field, so it depends on how the fixture writes it.
        const struct {
            const char* nome;
            bool retirar;
            int status;
            QByteArray corpo;
            int volumes;
            const char* situacao;
            int linhas;
        } casos[] = {
            {"inserção aceita", false, 200, deixado(P{.volumes = 4}), 4, "Ativo", 0},
            {"retirada aceita", true, 200, deixado(P{.volumes = 2}), 2, "Ativo", 0},
            {"recusa com linhas", false, 200,
             deixado(P{.erros = PaleteFixture::erro(Deixado, 7, QStringLiteral("A em outro palete")) + "," +
                                PaleteFixture::erro(Deixado, 8, QStringLiteral("A bloqueada")),
                       .quantidadeErros = 2}),
             3, "Ativo", 2},
            {"fechado pelo servidor", false, 200, deixado(P{.transferencia = "N", .volumes = 4}), 4,
             "Finalizado", 0},
            {"resposta ilegível", false, 200, deixado(P{.volumes = 4}).replace("\"PAL_VOLUMES\":4,", ""), 3,
             "Ativo", 1},
        };
        const struct {
            const char* nome;
            Chegada chegada;
        } ordens[] = {
            {"deixado antes", Chegada::DeixadoAntes},
            {"em tela antes", Chegada::EmTelaAntes},
            {"deixado durante a tara", Chegada::DeixadoDuranteATara},
        };
        QTest::addColumn<Chegada>("chegada");
        for (const auto& caso : casos)
            for (const auto& ordem : ordens)
                QTest::addRow("%s, %s", caso.nome, ordem.nome)
                    << caso.retirar << caso.status << caso.corpo << caso.volumes
                    << QString::fromLatin1(caso.situacao) << caso.linhas << ordem.chegada;
    }

    void proximasAcoesNomeiamOPaleteEmTela() {
        QFETCH(bool, retirar);
        QFETCH(int, status);
        QFETCH(QByteArray, corpo);
        QFETCH(int, volumes);
        QFETCH(QString, situacao);
        QFETCH(int, linhas);
        QFETCH(Chegada, chegada);
        // The removal rows need the remove button on the first screen.
        f->dados.permissoes.removerEtiquetas = true;
        const QString lidaNoDeixado =
            retirar ? retirada(Deixado, QStringLiteral("111")) : insercao(Deixado, QStringLiteral("111"));
        // Held replies leave the server only when their gate is released, which lets the test
        // choose the order of arrival freely, whatever the order of the requests.
        testsupport::ReplyGate doDeixado = f->servidor.holdReply(lidaNoDeixado, status, corpo);
        testsupport::ReplyGate doEmTela = f->servidor.holdReply(
            insercao(EmTela, QStringLiteral("222")), 200,
            PaleteFixture::palete({.codigo = EmTela,
                                   .volumes = 6,
                                   .tara = 31,
                                   .erros = PaleteFixture::erro(EmTela, 9, QStringLiteral("222 ja lida")),
                                   .quantidadeErros = 1}));
        {
            // This screen lives only in the inner block, so it is gone before its read is
            // answered. The reply must therefore reach the pallet without help from the screen
            // that asked.
            TelaMontarPalete tela(f->paletes);
            mostrar(tela);
            QLineEdit* caixa = filho<QLineEdit>(tela, "edtCodBarras");
            if (retirar) {
                filho<QPushButton>(tela, "btnRemover")->click();
                caixa = filho<QLineEdit>(tela, "edtRemoverEtiqueta");
            }
            ler(caixa, QStringLiteral("111"));
        }
        // Waits until the request has reached the server, so that it is surely the first one
        // recorded; the check of the paths further down counts on that.
        QVERIFY(f->servidor.waitForRequests(1));

        // The operator goes on to the other pallet, reads a box there, and both replies come.
        QVERIFY(f->paletes.escolhePalete(EmTela));
        // Starts only now, so it hears nothing of the first screen, just what sounds while the
        // other pallet is on screen.
        testsupport::SoundRecorder sons;
        TelaMontarPalete tela(f->paletes);
        mostrar(tela);
        ler(filho<QLineEdit>(tela, "edtCodBarras"), QStringLiteral("222"));
        QVERIFY(f->servidor.waitForRequests(2));
        // Releases one reply and waits until it has been processed, not merely sent. With two
        // reads open the count goes from 2 to 1 to 0, so each step is known to be over before the
        // next begins.
        const auto chega = [&](testsupport::ReplyGate& gate, int pendentes) {
            gate.release();
            QTRY_COMPARE(f->paletes.acompanhamento.pendentes(), pendentes);
        };
        if (chegada == Chegada::DeixadoAntes) {
            chega(doDeixado, 1);
            chega(doEmTela, 0);
        } else {
            // In the tare case only this reply comes now; the other stays held and keeps one read
            // pending until the tare screen is open.
            chega(doEmTela, 1);
            if (chegada == Chegada::EmTelaAntes)
                chega(doDeixado, 0);
        }

        // The screen still shows the pallet on screen, its lines and its outcome alone.
        QCOMPARE(filho<QTabBar>(tela, "tabPaletes")->tabText(0), QString::number(EmTela));
        QCOMPARE(filho<QLabel>(tela, "txtVolumes")->text(), QStringLiteral("6"));
        // One line, even in the rows where the pallet left received errors of its own.
        QCOMPARE(f->errosEmVista(), QStringList{QStringLiteral("222 ja lida")});
        QCOMPARE(filho<QLabel>(tela, "lblStatus")->text(), QStringLiteral("Etiqueta 222: 222 ja lida"));
        QCOMPARE(f->paletes.codPaleteAtual(), EmTela);

        // What the operator does next names it: the next read, the print, the tare and the close.
        f->servidor.reply(insercao(EmTela, QStringLiteral("333")), 200,
                          PaleteFixture::palete({.codigo = EmTela, .volumes = 7, .tara = 31}));
        ler(filho<QLineEdit>(tela, "edtCodBarras"), QStringLiteral("333"));
        // The new read is settled once the count is back to what it was before: 1 while the other
        // reply is still held, otherwise 0.
        QTRY_COMPARE(f->paletes.acompanhamento.pendentes(), chegada == Chegada::DeixadoDuranteATara ? 1 : 0);
        const QString impressao =
            PaleteFixture::caminho(QStringLiteral("ImprimirPalete"), QString::number(EmTela));
        f->servidor.reply(impressao, 200, R"({"result":[true]})");
        filho<QPushButton>(tela, "btnImprimir")->click();

        const QString tara =
            PaleteFixture::caminho(QStringLiteral("SalvarTara"), QStringLiteral("01/%1/31").arg(EmTela));
        // Saving the tare is followed by a fresh read of the same pallet, so both paths must carry
        // 310.
        const QString releitura =
            PaleteFixture::caminho(QStringLiteral("GetPaletBySSCC"), QStringLiteral("01/%1/S/P").arg(EmTela));
        f->servidor.reply(tara, 200, R"({"result":[true]})");
        f->servidor.reply(releitura, 200,
                          PaleteFixture::palete({.codigo = EmTela, .volumes = 7, .tara = 31}));
        // A value no tare has, so the comparison below cannot pass unless the lambda read the
        // field.
        double taraMostrada = -1;
        const auto naTara = testsupport::whenModal<TelaTara>([&](TelaTara* t) {
            // Here the late reply arrives with the tare screen already open. The value is read
            // only after it was processed, so it must still be the 31 of the pallet on screen.
            if (chegada == Chegada::DeixadoDuranteATara) {
                doDeixado.release();
                QTRY_COMPARE(f->paletes.acompanhamento.pendentes(), 0);
            }
            taraMostrada = filho<QDoubleSpinBox>(*t, "spnTara")->value();
            filho<QPushButton>(*t, "btnGravarTara")->click();
        });
        filho<QPushButton>(tela, "btnTara")->click();
        QVERIFY(naTara->acted());
        QCOMPARE(taraMostrada, 31.0);

        const QString fechamento =
            PaleteFixture::caminho(QStringLiteral("FechaPalete"), QStringLiteral("01/%1").arg(EmTela));
        f->servidor.reply(fechamento, 200, R"({"result":[true]})");
        f->servidor.reply(PaleteFixture::caminho(QStringLiteral("GetPaletBySSCC"),
                                                 QStringLiteral("01/%1/S/P").arg(PaleteFixture::Sscc)),
                          200, PaleteFixture::palete({.codigo = EmTela, .transferencia = "N", .volumes = 7}));
        f->dialogos.setNextAnswer(true);
        filho<QPushButton>(tela, "btnFinalizarPalete")->click();
        QVERIFY(!tela.isVisible());

        const QStringList pedidos = f->servidor.paths();
        // Leaves out the two reads made first, 111 and 222. What follows has to be in exactly this
        // order, with just one more request after the close.
        QCOMPARE(pedidos.mid(2), (QStringList{insercao(EmTela, QStringLiteral("333")), impressao, tara,
                                              releitura, fechamento, pedidos.last()}));
        QCOMPARE(f->paletes.statusAtual(), QStringLiteral("Finalizado"));
        QCOMPARE(f->dialogos.count(platform::DialogKind::Message), 1);
        QVERIFY(f->dialogos.contains(QStringLiteral("Impressao Solicitada.")));

        // The pallet left got its own reply, and its outcome was never told on the other's screen.
        QCOMPARE(sons.played().count(platform::Sound::Refused), 1);
        QCOMPARE(sons.played().count(platform::Sound::Error), 0);
        // Going back to the pallet left shows that its reply was applied to it and not lost,
        // whichever screen was open at the time.
        QVERIFY(f->paletes.escolhePalete(Deixado));
        QCOMPARE(f->atual().volumes, volumes);
        QCOMPARE(f->paletes.statusAtual(), situacao);
        QCOMPARE(linhasDoPalete(f->paletes, Deixado), linhas);
    }

    // On the search screen too: a late reply for another pallet neither shows nor prints in its place.
    void pesquisaFicaNoPaleteEncontrado() {
        // The late reply says 4 volumes and the pallet found by the search has 5, so the volumes
        // label tells which of the two is shown.
        testsupport::ReplyGate doDeixado =
            f->servidor.holdReply(insercao(Deixado, QStringLiteral("111")), 200, deixado({.volumes = 4}));
        {
            TelaMontarPalete tela(f->paletes);
            ler(filho<QLineEdit>(tela, "edtCodBarras"), QStringLiteral("111"));
        }
        QVERIFY(f->servidor.waitForRequests(1));
        f->servidor.reply(PaleteFixture::Raiz + QStringLiteral("GetPaletBySSCC/"), 200,
                          PaleteFixture::palete({.codigo = EmTela, .volumes = 5}));
        const QString impressao =
            PaleteFixture::caminho(QStringLiteral("ImprimirPalete"), QString::number(EmTela));
        f->servidor.reply(impressao, 200, R"({"result":[true]})");
        TelaPesquisaPalete tela(f->paletes);
        ler(filho<QLineEdit>(tela, "edtLocalizarPaletes"), QString::number(EmTela));
        // Released only after the search has found its pallet, so the reply for the other one
        // arrives with the result already on screen.
        doDeixado.release();
        QTRY_COMPARE(f->paletes.acompanhamento.pendentes(), 0);

        QCOMPARE(filho<QLabel>(tela, "txtPalete")->text(), QString::number(EmTela));
        QCOMPARE(filho<QLabel>(tela, "txtVolumes")->text(), QStringLiteral("5"));
        filho<QPushButton>(tela, "btnImprimir")->click();
        // Printing has to name the pallet that was found, even though the last reply processed was
        // for the other one.
        QCOMPARE(f->servidor.paths().last(), impressao);
    }
};

QTEST_MAIN(TstRespostasDePaletes)
#include "tst_respostasdepaletes.moc"
