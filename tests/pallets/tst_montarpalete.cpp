// The assembly screen: how it opens, the full-pallet notice, remove mode and its buttons.
#include "grid.h"
#include "modalhelper.h"
#include "paletefixture.h"
#include "soundrecorder.h"
#include "telamontarpalete.h"
#include "telatara.h"
#include "worker.h"

#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTabBar>

namespace {

// Placeholder the scan box shows while the pallet is at its limit. The tests compare it whole, so
// rewording it on the screen means changing it here too.
const QString Cheio = QStringLiteral("Tamanho Max. Atingido!");

} // namespace

// Each test runs against its own PaleteFixture, which holds the scripted server, the recorded
// dialogs and the pallet data. Since init() loads one pallet with the fixture's defaults, tests
// that load nothing themselves work on pallet 5 with 3 volumes, and the numbers they expect come
// from there.
class TstMontarPalete : public QObject {
    Q_OBJECT
    std::unique_ptr<PaleteFixture> f;

private slots:
    void initTestCase() { usarAparenciaDoPrograma(); }
    void init() {
        f = std::make_unique<PaleteFixture>();
        f->carregar({});
    }
    void cleanup() {
        // Replies are handled with the help of background workers, so the fixture may go only once
        // none is alive; one still running could reach objects that are being destroyed.
        // QTRY_COMPARE keeps the event loop turning while it waits, which lets their results be
        // delivered.
        QTRY_COMPARE(platform::liveWorkerCount(), 0);
        f.reset();
    }

    // The three ways to open a pallet: code 0 asks the server for a new one, a code already loaded
    // needs no request, and an unknown code is fetched. In the first row the number that opens is
    // the one in the reply, 9, not the 0 that was passed in.
    void abrirPalete_data() {
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("pedido"); // empty: none
        QTest::addColumn<int>("aberto");
        QTest::newRow("novo") << 0
                              << PaleteFixture::caminho(QStringLiteral("CriaPalete"), QStringLiteral("01/op"))
                              << 9;
        QTest::newRow("já carregado") << 5 << QString() << 5;
        QTest::newRow("buscado no servidor")
            << 9 << PaleteFixture::caminho(QStringLiteral("GetPaletBySSCC"), QStringLiteral("01/9/S/P")) << 9;
    }

    void abrirPalete() {
        QFETCH(int, codigo);
        QFETCH(QString, pedido);
        QFETCH(int, aberto);
        // init() has already loaded pallet 5, and this makes 4 the current one. The row for pallet
        // 5 therefore also proves that opening switches the current pallet back without asking the
        // server.
        f->carregar({.codigo = 4}); // another pallet is current
        if (!pedido.isEmpty())
            f->servidor.reply(pedido, 200,
                              PaleteFixture::palete(
                                  {.codigo = 9, .volumes = 7, .descricao = QStringLiteral("PISO 60X60")}));

        QStringList abas;
        QVariant dadoDaAba;
        QString volumes;
        bool modoLeitura = false;
        bool timerAtivo = false;
        // abrirPalete() blocks while the screen is open, so the checks have to be armed before the
        // call and run from inside it. The lambda copies what it sees into locals because a
        // failing QCOMPARE in there would leave only the lambda, not the test. It must end by
        // clicking btnVoltar, or the call would not return.
        const auto tela = testsupport::whenModal<TelaMontarPalete>([&](TelaMontarPalete* t) {
            auto* pg = filho<QTabBar>(*t, "tabPaletes");
            for (int i = 0; i < pg->count(); ++i)
                abas << pg->tabText(i);
            dadoDaAba = pg->tabData(pg->currentIndex());
            volumes = filho<QLabel>(*t, "txtVolumes")->text();
            modoLeitura = filho<QGroupBox>(*t, "grpCodBarras")->isVisible() &&
                          filho<QFrame>(*t, "pnlRemoverEtiqueta")->isHidden();
            auto* timer = filho<QTimer>(*t, "timerFoco");
            timerAtivo = timer->isActive() && timer->interval() == 1500;
            filho<QPushButton>(*t, "btnVoltar")->click();
        });
        TelaMontarPalete::abrirPalete(f->paletes, codigo);

        // Without this, a screen that never opened would show up only as confusing mismatches in
        // the untouched locals below.
        QVERIFY(tela->acted());
        // Exactly one tab is expected: the pallets loaded earlier get none.
        QCOMPARE(abas, QStringList{QString::number(aberto)});
        QCOMPARE(dadoDaAba, QVariant(aberto));
        // Pallet 5 comes from the fixture with 3 volumes and the scripted reply carries 7, so the
        // number tells which source filled the screen.
        QCOMPARE(volumes, aberto == 5 ? QStringLiteral("3") : QStringLiteral("7"));
        QVERIFY(modoLeitura);
        QVERIFY(timerAtivo);
        QCOMPARE(f->paletes.codPaleteAtual(), aberto);
        // Comparing the whole list also catches extra requests; for the loaded pallet it has to be
        // empty.
        QCOMPARE(f->servidor.paths(), pedido.isEmpty() ? QStringList{} : QStringList{pedido});
    }

    void falhaAoAbrirNaoMostraATela_data() {
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("criar") << 0 << QStringLiteral("Não foi possivel Criar palete.");
        QTest::newRow("buscar") << 9 << QStringLiteral("Não foi possivel buscar palete.");
    }

    void falhaAoAbrirNaoMostraATela() {
        QFETCH(int, codigo);
        QFETCH(QString, mensagem);
        // Scripted on the common root, so the same failure answers the create request of one row
        // and the fetch of the other.
        f->servidor.reply(PaleteFixture::Raiz, 500, R"({"error":"fora"})");
        // Has to exist before the call: it closes any modal screen that opens and keeps its class
        // name, so an empty list at the end means that no screen appeared.
        testsupport::ModalSentinel sentinela;
        TelaMontarPalete::abrirPalete(f->paletes, codigo);
        QCOMPARE(sentinela.closed(), QStringList{});
        QCOMPARE(f->servidor.requestCount(), 1);
        QCOMPARE(f->dialogos.count(), 1);
        // Only the start is compared, since the server's reason may follow the message.
        QVERIFY2(f->dialogos.texts().first().startsWith(mensagem), qPrintable(f->dialogos.texts().first()));
        // A failed opening leaves the current pallet as it was, here the 5 loaded by init().
        QCOMPARE(f->paletes.codPaleteAtual(), 5);
    }

    // Full pallet: the scan box says so and still takes reads, each refused with its reason and the
    // refusal's sound, none sent, until a box comes off (removals go on as ever).
    void paleteCheioRecusaCadaLeituraAteSairUmaCaixa() {
        // Volumes equal to the limit, 10 of 10, is the smallest count that already blocks;
        // semLimiteOuComFolgaNaoBloqueia covers 9 of 10.
        f->carregar({.volumes = 10, .tamanhoMax = 10});
        f->servidor.reply(PaleteFixture::Raiz + QStringLiteral("RetiraDoPalete_SemCarga/"), 200,
                          PaleteFixture::palete({.volumes = 9, .tamanhoMax = 10}));
        f->servidor.reply(PaleteFixture::Raiz + QStringLiteral("InsereNoPalete/"), 200,
                          PaleteFixture::palete({.volumes = 10, .tamanhoMax = 10}));
        testsupport::SoundRecorder sons;
        TelaMontarPalete tela(f->paletes);
        mostrar(tela);
        auto* caixa = filho<QLineEdit>(tela, "edtCodBarras");
        auto* status = filho<QLabel>(tela, "lblStatus");
        tique(tela);
        QCOMPARE(caixa->placeholderText(), Cheio);
        QVERIFY(caixa->isEnabled());
        // Two different codes, so each of the two sounds expected below belongs to a read of its
        // own. After each refusal the box must be empty and focused, or the next read would be
        // appended to the old one or land elsewhere.
        for (const QString& leitura : {QStringLiteral("111"), QStringLiteral("222")}) {
            ler(caixa, leitura);
            QCOMPARE(caixa->text(), QString());
            QVERIFY(caixa->hasFocus());
        }
        QCOMPARE(status->text(), QStringLiteral("Palete cheio"));
        QCOMPARE(sons.played(), (QList<platform::Sound>{platform::Sound::Refused, platform::Sound::Refused}));
        // The insert reply is already scripted, so a read that slipped through would be answered
        // and counted here. The refusal is decided on the device alone.
        QCOMPARE(f->servidor.requestCount(), 0);

        filho<QPushButton>(tela, "btnRemover")->click();
        ler(filho<QLineEdit>(tela, "edtRemoverEtiqueta"), QStringLiteral("111"));
        // The reply arrives asynchronously, hence the wait. It brings the count to 9 of 10, which
        // frees the one place the read of 333 needs.
        QTRY_COMPARE(f->atual().volumes, 9);
        filho<QPushButton>(tela, "btnFechar")->click();
        tique(tela);
        QCOMPARE(caixa->placeholderText(), QString());
        ler(caixa, QStringLiteral("333"));
        // The last path is the one to look at, because the removal of 111 was sent before it.
        QTRY_COMPARE(f->servidor.paths().last(),
                     PaleteFixture::caminho(QStringLiteral("InsereNoPalete"), QStringLiteral("1/5/333/op")));
        QVERIFY(f->dialogos.entries().isEmpty());
    }

    // A limit of zero or less means no limit, so even 50 volumes pass. The row with 9 of 10 is the
    // last count below a real limit.
    void semLimiteOuComFolgaNaoBloqueia_data() {
        QTest::addColumn<int>("tamanhoMax");
        QTest::addColumn<int>("volumes");
        QTest::newRow("sem limite") << 0 << 50;
        QTest::newRow("limite negativo") << -1 << 50;
        QTest::newRow("uma vaga") << 10 << 9;
    }

    void semLimiteOuComFolgaNaoBloqueia() {
        QFETCH(int, tamanhoMax);
        QFETCH(int, volumes);
        f->carregar({.volumes = volumes, .tamanhoMax = tamanhoMax});
        TelaMontarPalete tela(f->paletes);
        mostrar(tela);
        auto* caixa = filho<QLineEdit>(tela, "edtCodBarras");
        // Typed without a closing Enter, as a read still under way: the tick that follows must
        // neither clear the box nor take its focus.
        QTest::keyClicks(caixa, QStringLiteral("12"));
        tique(tela);
        QCOMPARE(caixa->text(), QStringLiteral("12"));
        QCOMPARE(caixa->placeholderText(), QString());
        QVERIFY(caixa->hasFocus());
    }

    // Walks from read mode to remove mode and back. The two panels replace each other, and each
    // switch must also move the focus, because typed text goes to whichever box has it.
    void modoRemocao() {
        TelaMontarPalete tela(f->paletes);
        mostrar(tela);
        auto* barras = filho<QGroupBox>(tela, "grpCodBarras");
        auto* remover = filho<QFrame>(tela, "pnlRemoverEtiqueta");
        auto* palete = filho<QWidget>(tela, "pnlPalete");
        QVERIFY(remover->isHidden());
        QVERIFY(filho<QLineEdit>(tela, "edtCodBarras")->hasFocus());

        filho<QPushButton>(tela, "btnRemover")->click();
        QVERIFY(remover->isVisible());
        QVERIFY(barras->isHidden());
        // Visibility alone would not show where the panel ended up, so the order from top to
        // bottom is checked too: removal, pallet, errors.
        QVERIFY(remover->y() < palete->y());
        QVERIFY(palete->y() < filho<QWidget>(tela, "pnlErros")->y());
        QVERIFY(filho<QLineEdit>(tela, "edtRemoverEtiqueta")->hasFocus());
        QCOMPARE(filho<QLabel>(tela, "lblRemoverEtiqueta")->text(),
                 QStringLiteral("Remover Etiqueta do Palete"));

        filho<QPushButton>(tela, "btnFechar")->click();
        QVERIFY(remover->isHidden());
        QVERIFY(barras->isVisible());
        QVERIFY(barras->y() < palete->y());
        QVERIFY(filho<QLineEdit>(tela, "edtCodBarras")->hasFocus());
    }

    void removerSoComPermissao_data() {
        QTest::addColumn<bool>("permissao");
        QTest::newRow("com permissão") << true;
        QTest::newRow("sem permissão") << false;
    }

    void removerSoComPermissao() {
        QFETCH(bool, permissao);
        // Set before the screen is built, so that it opens with the permission already decided.
        f->dados.permissoes.removerEtiquetas = permissao;
        TelaMontarPalete tela(f->paletes);
        mostrar(tela);
        QCOMPARE(filho<QPushButton>(tela, "btnRemover")->isVisible(), permissao);
    }

    void imprimir_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("mensagens");
        QTest::newRow("aceito") << 200 << QStringList{QStringLiteral("Impressao Solicitada.")};
        QTest::newRow("recusado")
            << 500
            << QStringList{
                   QStringLiteral("Não foi possivel Imprimir Palete.\nO servidor recusou o pedido: fora")};
    }

    void imprimir() {
        QFETCH(int, status);
        QFETCH(QStringList, mensagens);
        f->servidor.reply(
            PaleteFixture::caminho(QStringLiteral("ImprimirPalete"), QStringLiteral("5")), status,
            status == 200 ? QByteArray(R"({"result":[true]})") : QByteArray(R"({"error":"fora"})"));
        TelaMontarPalete tela(f->paletes);
        mostrar(tela);
        filho<QPushButton>(tela, "btnImprimir")->click();
        // Compared straight after the click, without waiting: printing has to be finished, and its
        // outcome told, by the time the click returns. When the server refuses, its own reason,
        // here "fora", goes on the second line.
        QCOMPARE(f->dialogos.texts(), mensagens);
        QCOMPARE(f->servidor.requestCount(), 1);
    }

    // Only a yes that the server accepts closes the screen. In the row "não" the status plays no
    // part, since nothing is sent.
    void finalizar_data() {
        QTest::addColumn<bool>("sim");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("fecha");
        QTest::newRow("sim") << true << 200 << true;
        QTest::newRow("não") << false << 200 << false;
        QTest::newRow("servidor recusa") << true << 500 << false;
    }

    void finalizar() {
        QFETCH(bool, sim);
        QFETCH(int, status);
        QFETCH(bool, fecha);
        const QString fechamento =
            PaleteFixture::caminho(QStringLiteral("FechaPalete"), QStringLiteral("01/5"));
        // After a successful close the pallet is read again by its SSCC. This reply carries 8
        // volumes where the loaded pallet has 3, so finding 8 at the end proves that the fresh
        // data replaced the old.
        const QString busca = PaleteFixture::caminho(QStringLiteral("GetPaletBySSCC"),
                                                     QStringLiteral("01/%1/S/P").arg(PaleteFixture::Sscc));
        f->servidor.reply(fechamento, status, PaleteFixture::palete({.transferencia = "N"}));
        f->servidor.reply(busca, 200, PaleteFixture::palete({.transferencia = "N", .volumes = 8}));
        // The question is asked and answered within the click, so the answer has to be in place
        // beforehand.
        f->dialogos.setNextAnswer(sim);
        TelaMontarPalete tela(f->paletes);
        mostrar(tela);
        filho<QPushButton>(tela, "btnFinalizarPalete")->click();

        const auto pergunta = f->dialogos.entries().first();
        QCOMPARE(pergunta.kind, platform::DialogKind::Question);
        QCOMPARE(pergunta.caption, QStringLiteral("Finalizar Palete"));
        QCOMPARE(pergunta.text, QStringLiteral("Deseja Finalizar o Palete Selecionado?"));
        QCOMPARE(tela.isVisible(), !fecha);
        QCOMPARE(filho<QTabBar>(tela, "tabPaletes")->count(), fecha ? 0 : 1);
        if (fecha) {
            QCOMPARE(tela.result(), int(QDialog::Rejected));
            QCOMPARE(f->servidor.paths(), (QStringList{fechamento, busca}));
            QCOMPARE(f->paletes.statusAtual(), QStringLiteral("Finalizado"));
            QCOMPARE(f->atual().volumes, 8);
        } else {
            // A no sends nothing. A refused close sends the close request alone, with no second
            // read, and the pallet stays active.
            QCOMPARE(f->servidor.requestCount(), sim ? 1 : 0);
            QCOMPARE(f->paletes.statusAtual(), QStringLiteral("Ativo"));
        }
    }

    void taraComOBotaoDesligado() {
        TelaMontarPalete tela(f->paletes);
        mostrar(tela);
        auto* botao = filho<QPushButton>(tela, "btnTara");
        // Starts as true so that the test fails if the lambda never gets to look at the button.
        // The button has to be off while the tare screen is open and on again once it closes.
        bool ligadoDurante = true;
        const auto tara = testsupport::whenModal<TelaTara>([&](TelaTara* t) {
            ligadoDurante = botao->isEnabled();
            filho<QPushButton>(*t, "btnVoltar")->click();
        });
        botao->click();
        QVERIFY(tara->acted());
        QVERIFY(!ligadoDurante);
        QVERIFY(botao->isEnabled());
    }

    // A long description, a status line and error lines, in both modes: everything stays on the screen.
    void cabeNaTelaDoColetor() {
        // The first part can wrap at its spaces, while the run of 60 M has no place to break,
        // which makes it the harder case for the layout.
        const QString longa =
            QStringLiteral("PORCELANATO ACETINADO 60X60 CINZA RETIFICADO ") + QString(60, QLatin1Char('M'));
        f->carregar(
            {.codigo = 123456,
             .volumes = 1234,
             .tara = 12345.67,
             .erros = PaleteFixture::erro(123456, 1, QStringLiteral("Etiqueta 123 já está em outro palete")),
             .quantidadeErros = 1,
             .descricao = longa});
        // Reported before the screen is built, so the banner is already there, taking up height,
        // when the layout is first measured.
        f->paletes.acompanhamento.informa(
            AcompanhamentoLeituras::Desfecho::Recusada,
            QStringLiteral("Etiqueta 178912340000000017: já está em outro palete"));
        // Makes the remove button part of the measured layout and lets the test switch modes
        // below.
        f->dados.permissoes.removerEtiquetas = true;
        TelaMontarPalete tela(f->paletes);
        mostrar(tela);
        cabeNaTela(tela);
        guardarImagem(tela, QStringLiteral("montarpalete-recusa"));
        // Under the refusal's banner the error lines keep their header and a whole row.
        const auto* erros = filho<platform::Grid>(tela, "grdErros");
        QVERIFY(erros->height() >=
                erros->horizontalHeader()->height() + erros->verticalHeader()->defaultSectionSize());
        // Measured again in remove mode and once more after returning, because showing and hiding
        // the panels lays the screen out afresh.
        filho<QPushButton>(tela, "btnRemover")->click();
        cabeNaTela(tela);
        filho<QPushButton>(tela, "btnFechar")->click();
        cabeNaTela(tela);
    }
};

QTEST_MAIN(TstMontarPalete)
#include "tst_montarpalete.moc"
