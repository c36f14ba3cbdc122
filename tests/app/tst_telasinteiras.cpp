// Every screen and every kind of message box, on the display the run is given (COLETOR_TELA_DE_TESTE, in
// pixels: "240x320", "480x800", "720x1280") at the scale the program chooses for it, in the font the
// machine gives for "Arial" (FONTE_ESPERADA names it): each fills the display, and shows every text whole
// and readable. A picture of each is kept in "telas" to be looked at.
#include "cargafixture.h"
#include "devolucaofixture.h"
#include "dialogs.h"
#include "filaleituras.h"
#include "messageboxdialogs.h"
#include "modalhelper.h"
#include "paletefixture.h"
#include "screenfit.h"
#include "telabuscadocumento.h"
#include "telaconfiguracoes.h"
#include "telaitenspedido.h"
#include "telaleituraspendentes.h"
#include "telalogin.h"
#include "telamenu.h"
#include "telamontarpalete.h"
#include "telanovopalete.h"
#include "telapedido.h"
#include "telapesquisapalete.h"
#include "telas.h"
#include "telatara.h"
#include "telatransferencia.h"
#include "telatransportadora.h"
#include "transferfixture.h"
#include "windowplacement.h"
#include "worker.h"

#include "buscacarga.h"
#include "buscatransferencia.h"

#include <QFontInfo>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>

#include <functional>

using Desfecho = AcompanhamentoLeituras::Desfecho;

namespace {

// "480x800" gives QSize(480, 800). Text without exactly two parts gives an invalid size, and a
// part that is no number becomes 0; main() stops on either. It reads only the environment, because
// main() calls it before the application exists.
QSize tamanhoDeTeste() {
    const QStringList partes =
        qEnvironmentVariable("COLETOR_TELA_DE_TESTE", QStringLiteral("240x320")).split(QLatin1Char('x'));
    return partes.size() == 2 ? QSize(partes[0].toInt(), partes[1].toInt()) : QSize();
}

// Gives for example "240x320-liberation" for the font "Liberation Sans": the first word of the
// family, in lower case. Runs with other displays or fonts thus keep their pictures apart. It
// needs the application, whose font it asks for.
QString nomeDaRodada() {
    const QSize tela = tamanhoDeTeste();
    return QStringLiteral("%1x%2-%3")
        .arg(tela.width())
        .arg(tela.height())
        .arg(QFontInfo(QApplication::font()).family().section(QLatin1Char(' '), 0, 0).toLower());
}

// Shows the screen as the program does, checks it, and keeps its picture.
void conferir(QWidget& tela, const QString& nome) {
    // Shown first, since the layout takes its final sizes only then.
    mostrar(tela);
    // The screen's geometry is in logical pixels, after the scale, which is the unit the widgets
    // use too.
    cabeNaTela(tela, QGuiApplication::primaryScreen()->geometry().size());
    guardarImagem(tela, nome + QLatin1Char('-') + nomeDaRodada());
}

// A refusal as long as the server writes them: the banners must wrap it, or cut it with "…" and keep it
// whole in the tooltip.
const QString MotivoLongo =
    QStringLiteral("Etiqueta 30001002 pertence ao pedido 70001, não ao pedido 70003. Separe a caixa.");

// One row of the test: the name tells the row in the results, and the function builds the screen
// with its data, checks it and destroys both before it returns.
struct Tela {
    const char* nome;
    std::function<void()> abrir;
};

// Built once, at the first call, so the positions given by tela_data() still hold when tela()
// looks them up. In each entry the fixture is declared before the screen, so the screen goes first
// and never outlives the data it refers to.
const QList<Tela>& telas() {
    static const QList<Tela> lista{
        {"menu",
         [] {
             OperadorFixture f;
             // A long name and every permission granted make the menu as full as it gets, the
             // hardest case for fitting.
             f.dados.permissoes = {
                 QStringLiteral("maria aparecida dos santos"), true, true, true, true, true};
             FilaLeituras fila{QString()};
             FilaLeituras::instala(&fila);
             TelaMenu menu(f.dados);
             conferir(menu, QStringLiteral("menu"));
             // The queue is local to this function, so it is uninstalled before it goes away.
             FilaLeituras::instala(nullptr);
         }},
        {"login",
         [] {
             OperadorFixture f;
             TelaLogin tela(f.dados.permissoes);
             // The error line is shown by hand, without a failed login, so that the layout is
             // checked with its space taken.
             filho<QLabel>(tela, "lblErro")->show();
             conferir(tela, QStringLiteral("login"));
         }},
        {"configuracoes",
         [] {
             OperadorFixture f;
             TelaConfiguracoes tela;
             conferir(tela, QStringLiteral("configuracoes"));
         }},
        {"leituraspendentes",
         [] {
             OperadorFixture f;
             FilaLeituras fila{QString()};
             TelaLeiturasPendentes tela(fila);
             conferir(tela, QStringLiteral("leituraspendentes"));
         }},
        {"selecionacarga",
         [] {
             CargaFixture f;
             // The same screen class serves loads and transfers; the search object passed in makes
             // the difference, so both are checked.
             TelaBuscaDocumento tela(buscaCarga(f.carga, f.dados.paletes));
             conferir(tela, QStringLiteral("selecionacarga"));
         }},
        {"transportadora",
         [] {
             CargaFixture f;
             f.carregar();
             TelaTransportadora tela(f.carga);
             conferir(tela, QStringLiteral("transportadora"));
         }},
        {"pedido",
         [] {
             CargaFixture f;
             f.carregar();
             TelaPedido tela(f.carga, f.dados.paletes);
             conferir(tela, QStringLiteral("pedido"));
         }},
        {"itens",
         [] {
             CargaFixture f;
             f.carregar();
             f.escolher(5);
             TelaItensPedido tela(f.carga, f.dados.paletes);
             // Reported after the screen is built, through the data the screen shares, so that the
             // refusal banner is on show when the picture is taken.
             f.carga.acompanhamento.informaEtiqueta(Desfecho::Recusada, QStringLiteral("30001002"),
                                                    MotivoLongo);
             conferir(tela, QStringLiteral("itens"));
         }},
        {"selecionatransferencia",
         [] {
             TransferFixture f;
             TelaBuscaDocumento tela(buscaTransferencia(f.dados.transferencia));
             conferir(tela, QStringLiteral("selecionatransferencia"));
         }},
        {"transferencia",
         [] {
             TransferFixture f;
             // Two rows, one with "Não" and one with "Sim", bring both values into the picture.
             f.carregar({{123, QStringLiteral("Não")}, {124, QStringLiteral("Sim")}});
             TelaTransferencia tela(f.dados.transferencia);
             f.dados.transferencia.acompanhamento.informaEtiqueta(Desfecho::Recusada, QStringLiteral("999"),
                                                                  MotivoLongo);
             conferir(tela, QStringLiteral("transferencia"));
         }},
        {"pesquisapalete",
         [] {
             PaleteFixture f;
             f.carregar({});
             TelaPesquisaPalete tela(f.paletes);
             conferir(tela, QStringLiteral("pesquisapalete"));
         }},
        {"novopalete",
         [] {
             PaleteFixture f;
             // The reply must be registered before the code is read below, because reading 1002
             // asks the server for that item. The long product name tests the wrapping.
             f.servidor.reply(
                 PaleteFixture::Raiz + QStringLiteral("ConsultaItem/01/1002"), 200,
                 R"({"result":[{"fields":{"CodItem":1002,"SubCodItem":"01",)"
                 R"("NomeItem":"COXA E SOBRECOXA DE FRANGO CONGELADA 1 KG","CodPaleteAberto":57}}]})");
             TelaNovoPalete tela(f.paletes);
             ler(filho<QLineEdit>(tela, "edtCodItem"), QStringLiteral("1002"));
             conferir(tela, QStringLiteral("novopalete"));
         }},
        {"tara",
         [] {
             PaleteFixture f;
             f.carregar({});
             TelaTara tela(f.paletes);
             conferir(tela, QStringLiteral("tara"));
         }},
        {"montarpalete",
         [] {
             PaleteFixture f;
             // The list holds one error and the count says 1; the two are given separately and
             // have to agree.
             f.carregar({.erros = PaleteFixture::erro(5, 1, QStringLiteral("Caixa de outro item")),
                         .quantidadeErros = 1});
             TelaMontarPalete tela(f.paletes);
             f.paletes.acompanhamento.informaEtiqueta(Desfecho::Recusada, QStringLiteral("40000001"),
                                                      MotivoLongo);
             conferir(tela, QStringLiteral("montarpalete"));
         }},
        {"devolucoes",
         [] {
             DevolucaoFixture f;
             // One fixture opens both this screen and the tunnel's, chosen by the flow. The screen
             // is owned by the pointer, declared after the fixture and so destroyed before it.
             std::unique_ptr<TelaPadrao> tela = f.abrir(Fluxo::Devolucao);
             f.dados.devolucao.acompanhamento.informaEtiqueta(Desfecho::Recusada, QStringLiteral("40000001"),
                                                              MotivoLongo);
             conferir(*tela, QStringLiteral("devolucoes"));
         }},
        {"entradatunnel",
         [] {
             DevolucaoFixture f;
             std::unique_ptr<TelaPadrao> tela = f.abrir(Fluxo::Tunnel);
             conferir(*tela, QStringLiteral("entradatunnel"));
         }},
    };
    return lista;
}

// Travels through the test data as an int and is cast back in caixa(), which spares declaring it
// as a metatype.
enum class Caixa { Mensagem, Aviso, Informacao, Pergunta };

} // namespace

class TstTelasInteiras : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        usarAparenciaDoPrograma();
        // Text widths depend on the font, so a machine that puts another one in place of "Arial"
        // must fail here; otherwise the checks would speak of a different layout.
        const QString fonte = qEnvironmentVariable("FONTE_ESPERADA", QStringLiteral("Liberation Sans"));
        QCOMPARE(QFontInfo(QApplication::font()).family(), fonte);
        // The display the run was given, at the scale the program takes for it, in full screen.
        const QSize pixels = tamanhoDeTeste();
        const QScreen* tela = QGuiApplication::primaryScreen();
        // Proves that the scale main() prepared has really reached Qt; without it every later
        // check would be made at the wrong size.
        QCOMPARE(tela->devicePixelRatio(),
                 platform::fitScreen(pixels, TamanhoDoProjeto, platform::ScreenFit::Mode::Automatic).scale);
        // Only the width is compared, as displays differ in shape: 240x320 is 3:4 but 480x800 is
        // 3:5, so the height cannot match the design on both.
        QCOMPARE(tela->geometry().width(), TamanhoDoProjeto.width());
        QVERIFY(platform::fullScreenWindows());
    }

    void tela_data() {
        QTest::addColumn<int>("indice");
        for (int i = 0; i < telas().size(); ++i)
            QTest::newRow(telas().at(i).nome) << i;
    }

    void tela() {
        QFETCH(int, indice);
        telas().at(indice).abrir();
        // Some screens start calls in worker threads. Waiting for them here keeps one row's work
        // from running into the next.
        QTRY_COMPARE(platform::liveWorkerCount(), 0);
    }

    // Each kind of box, with the longest kind of text the program shows in it, over a screen.
    void caixa_data() {
        // The texts are long on purpose, with line breaks and a server error, because a box grows
        // with its text and could pass the edge of the display.
        QTest::addColumn<int>("caixa");
        QTest::addColumn<QString>("texto");
        QTest::newRow("mensagem") << int(Caixa::Mensagem) << QStringLiteral("O coletor já está aberto.");
        QTest::newRow("aviso") << int(Caixa::Aviso)
                               << QStringLiteral(
                                      "Não foi possivel conectar com servidor. Verifique Wireless.\n"
                                      "Failed to connect to 192.168.200.201 port 8080 after 10001 "
                                      "ms: Couldn't connect to server");
        QTest::newRow("informacao") << int(Caixa::Informacao)
                                    << QStringLiteral("Processo Finalizado!\n3 etiquetas carregadas, 2 "
                                                      "recusadas.\n") +
                                           MotivoLongo;
        QTest::newRow("pergunta") << int(Caixa::Pergunta)
                                  << QStringLiteral("Descartar a leitura da etiqueta 078912340000000017? Ela "
                                                    "não será enviada ao servidor.");
    }

    void caixa() {
        QFETCH(int, caixa);
        QFETCH(QString, texto);
        platform::MessageBoxDialogs caixas;
        // The boxes come from an object local to this test, so it is uninstalled at the end,
        // before it is destroyed.
        platform::installDialogs(&caixas);
        TelaPadrao fundo(QStringLiteral("Fundo"));
        mostrar(fundo);
        const QRect display = QGuiApplication::primaryScreen()->geometry();
        // Armed before the box is opened, because the calls below return only when the box is
        // closed, and this function is what closes it.
        const auto vista = testsupport::whenModal<QMessageBox>([&](QMessageBox* box) {
            QVERIFY(QTest::qWaitForWindowExposed(box));
            // The frame counts too: a box whose contents fit could still have its title bar or
            // border off the display. On failure the message gives position and size.
            QVERIFY2(display.contains(box->frameGeometry()),
                     qPrintable(QStringLiteral("caixa em %1,%2 %3x%4")
                                    .arg(box->frameGeometry().x())
                                    .arg(box->frameGeometry().y())
                                    .arg(box->frameGeometry().width())
                                    .arg(box->frameGeometry().height())));
            // Checked against its own size, not the display's, since a box does not fill the
            // screen as the others do.
            cabeNaTela(*box, box->size());
            guardarImagem(*box, QStringLiteral("caixa-%1-%2").arg(QTest::currentDataTag(), nomeDaRodada()));
            box->reject();
        });
        // Each kind goes through the platform function the program calls, not through QMessageBox
        // directly, so the real choice of title and buttons is what gets measured.
        switch (Caixa(caixa)) {
        case Caixa::Mensagem:
            platform::showMessage(texto);
            break;
        case Caixa::Aviso:
            platform::showWarning(texto);
            break;
        case Caixa::Informacao:
            platform::showInformation(&fundo, QStringLiteral("Processo Finalizado!"), texto);
            break;
        case Caixa::Pergunta:
            platform::askQuestion(QStringLiteral("Descartar Leitura"), texto);
            break;
        }
        // Fails if no box appeared; the checks inside the function would otherwise be skipped
        // unnoticed.
        QVERIFY(vista->acted());
        platform::installDialogs(nullptr);
    }
};

// The display and its scale are set before the application starts, as the program sets them.
int main(int argc, char* argv[]) {
    // Written by hand instead of QTEST_MAIN because the environment and the scale must be set
    // before QApplication is constructed.
    const QSize pixels = tamanhoDeTeste();
    // True when either side is zero or less, which covers text such as "240" and "axb".
    if (pixels.isEmpty())
        qFatal("COLETOR_TELA_DE_TESTE: expected WIDTHxHEIGHT");
    // Lives until main() returns, so the description is still there when the platform plugin reads
    // it.
    QTemporaryDir pasta;
    QFile config(pasta.filePath(QStringLiteral("telas.json")));
    if (!config.open(QIODevice::WriteOnly))
        qFatal("cannot write the screen's description");
    // For "480x800" this writes one screen at 0,0 with width 480 and height 800, in real pixels;
    // the scale is applied apart from it.
    config.write(
        QStringLiteral(R"({"screens": [{"name": "coletor", "x": 0, "y": 0, "width": %1, "height": %2}]})")
            .arg(pixels.width())
            .arg(pixels.height())
            .toUtf8());
    // Closing writes out the buffered text; the plugin would otherwise find an empty or partial
    // file.
    config.close();
    // Qt reads this variable while constructing QApplication, so setting it later would have no
    // effect.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
    // Offscreen is no X display: the scale comes as the command line would give it.
    platform::prepareScreenScale(
        TamanhoDoProjeto, platform::ScreenFit::Mode::Automatic,
        platform::fitScreen(pixels, TamanhoDoProjeto, platform::ScreenFit::Mode::Automatic).scale);
    QApplication app(argc, argv);
    // Comes after the application is constructed, because there is no primary screen to ask before
    // that.
    platform::setFullScreenWindows(
        platform::fullScreenOnPrimaryScreen(TamanhoDoProjeto, platform::ScreenFit::Mode::Automatic));
    TstTelasInteiras teste;
    // Returns the number of failed tests, which becomes the exit status, 0 when all pass.
    return QTest::qExec(&teste, argc, argv);
}

#include "tst_telasinteiras.moc"
