// The tare screen: the current tare shown in the product's locale, saved on the server and read back.
#include "paletefixture.h"
#include "telatara.h"

#include <QDoubleSpinBox>
#include <QPushButton>

namespace {

// Both paths are built during static initialisation, before QTEST_MAIN creates the application, so
// caminho has to work without one.
const QString Salvar = PaleteFixture::caminho(QStringLiteral("SalvarTara"), QStringLiteral("01/5/"));
const QString Busca = PaleteFixture::caminho(QStringLiteral("GetPaletBySSCC"), QStringLiteral("01/5/S/P"));

// QAbstractSpinBox::lineEdit() is protected, so the editor is fetched as a child object.
QLineEdit* texto(TelaTara& tela) {
    return filho<QDoubleSpinBox>(tela, "spnTara")->findChild<QLineEdit*>();
}

} // namespace

// Each test gets a new fixture from init(), so replies, recorded paths and dialogs from one test
// cannot satisfy the checks of the next.
class TstTara : public QObject {
    Q_OBJECT
    std::unique_ptr<PaleteFixture> f;

private slots:
    void initTestCase() { usarAparenciaDoPrograma(); }
    void init() {
        f = std::make_unique<PaleteFixture>();
        // 1234.5 has to appear as 1234,50: padded to two decimals and without a thousands
        // separator.
        f->carregar({.tara = 1234.5});
    }
    void cleanup() { f.reset(); }

    void mostraATaraAtualPronta() {
        TelaTara tela(f->paletes);
        QCOMPARE(tela.windowTitle(), QStringLiteral("Informe a tara do palete"));
        // Until the screen is shown the box holds 0,00; the tare is put there on showing, so the
        // same check after mostrar() differs.
        QCOMPARE(texto(tela)->text(), QStringLiteral("0,00"));
        auto* edit = filho<QDoubleSpinBox>(tela, "spnTara");
        QCOMPARE(edit->palette().color(QPalette::Text), QColor(Qt::blue));

        mostrar(tela);
        QCOMPARE(texto(tela)->text(), QStringLiteral("1234,50"));
        // The text is selected on showing, so the first key typed replaces the old tare instead of
        // adding to it.
        QCOMPARE(texto(tela)->selectedText(), texto(tela)->text());
        QVERIFY(edit->hasFocus());
        QCOMPARE(edit->palette().color(QPalette::Base), QColor(Qt::white));
        QCOMPARE(edit->palette().color(QPalette::Text), QColor(Qt::black));
        QCOMPARE(filho<QPushButton>(tela, "btnVoltar")->focusPolicy(),
                 Qt::TabFocus); // a tap leaves the box alone
        cabeNaTela(tela);
    }

    // Typed with the decimal comma, sent with a point; the row then shows what the server keeps.
    void gravaEReleDoServidor() {
        f->servidor.reply(Salvar + QStringLiteral("12.5"), 200, PaleteFixture::palete({.tara = 12.5}));
        // Volumes is given as 6 in this second reply alone, so 6 in the row points to the
        // read-back, not to the answer to the save.
        f->servidor.reply(Busca, 200, PaleteFixture::palete({.volumes = 6, .tara = 12.5}));
        TelaTara tela(f->paletes);
        mostrar(tela);
        QTest::keyClicks(filho<QDoubleSpinBox>(tela, "spnTara"), QStringLiteral("12,5"));
        filho<QPushButton>(tela, "btnGravarTara")->click();

        QCOMPARE(f->servidor.paths(), (QStringList{Salvar + QStringLiteral("12.5"), Busca}));
        QCOMPARE(f->atual().pesoTara, 12.5);
        QCOMPARE(f->atual().volumes, 6);
        QVERIFY(!tela.isVisible());
        QCOMPARE(tela.result(), int(QDialog::Accepted));
        QVERIFY(f->dialogos.entries().isEmpty());
    }

    // A refused save leaves the tare the server last confirmed; the screen stays for another try.
    void falhaMantemATaraEATela() {
        // Keyed on the path without the number, this reply is expected to answer the request that
        // ends in 7.
        f->servidor.reply(Salvar, 500, R"({"error":"fora"})");
        TelaTara tela(f->paletes);
        mostrar(tela);
        QTest::keyClicks(filho<QDoubleSpinBox>(tela, "spnTara"), QStringLiteral("7"));
        filho<QPushButton>(tela, "btnGravarTara")->click();

        QCOMPARE(f->servidor.paths(), QStringList{Salvar + QStringLiteral("7")});
        QCOMPARE(
            f->dialogos.texts(),
            QStringList{QStringLiteral("Não foi possivel Salvar Tara.\nO servidor recusou o pedido: fora")});
        QCOMPARE(f->atual().pesoTara, 1234.5);
        QVERIFY(tela.isVisible());
        QVERIFY(filho<QPushButton>(tela, "btnGravarTara")->isEnabled());
    }

    // While the server answers, the screen keeps painting and "Gravar" cannot be pressed again.
    void gravarDesligadoEnquantoEspera() {
        testsupport::ReplyGate resposta = f->servidor.holdReply(Salvar, 200, PaleteFixture::palete({}));
        f->servidor.reply(Busca, 200, PaleteFixture::palete({}));
        TelaTara tela(f->paletes);
        mostrar(tela);
        auto* gravar = filho<QPushButton>(tela, "btnGravarTara");
        // Starts true, so the test fails unless the timer really sampled a disabled button.
        bool ligadoDurante = true;
        QTimer vigia;
        vigia.setInterval(10);
        connect(&vigia, &QTimer::timeout, [&] {
            if (!resposta.arrived())
                return;
            vigia.stop();
            // Sampled before release(), because the button is enabled again once the save ends.
            ligadoDurante = gravar->isEnabled();
            resposta.release();
        });
        vigia.start();
        // click() has to process events while it waits, otherwise the timer could not fire and
        // release the reply; the stopped timer checked next proves that it did.
        gravar->click();
        QVERIFY(!vigia.isActive());
        QVERIFY(!ligadoDurante);
        QVERIFY(gravar->isEnabled());
    }
};

QTEST_MAIN(TstTara)
#include "tst_tara.moc"
