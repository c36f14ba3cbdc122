// The load lookup: what it sends, what it says, the import, the truck step and the order screen.
#include "aparencia.h"
#include "buscacarga.h"
#include "cargafixture.h"
#include "grid.h"
#include "modalhelper.h"
#include "paintcounter.h"
#include "telapedido.h"
#include "telatransportadora.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

using namespace respostas;

namespace {

// The replies registered under this bare prefix still answer a request for the whole path, such as
// this prefix plus 01/77/op. Tests that register or compare the whole path are the ones that also
// pin the parameters sent.
const QString Busca = CargaFixture::Raiz + QStringLiteral("BuscarCarga/");
const QString Caminhoes = CargaFixture::Raiz + QStringLiteral("BuscarCaminhao/01");

// Two trucks, so that a choice can be told from a default: semPlacaEscolheOCaminhao taps the
// second row and expects entry 6, plate BBB2222 and driver ANA in the SetCaminhao request.
QByteArray frota() {
    return envelope(lista({objeto({{"CodEntrada", 4},
                                   {"CodTransportadora", 9},
                                   {"NomeTransportadora", "RAPIDO SUL"},
                                   {"Placa", "AAA1111"},
                                   {"Motorista", "ZE"}}),
                           objeto({{"CodEntrada", 6},
                                   {"CodTransportadora", 2},
                                   {"NomeTransportadora", "SERRA AZUL"},
                                   {"Placa", "BBB2222"},
                                   {"Motorista", "ANA"}})},
                          false, 3));
}

QLabel* resultado(TelaBuscaDocumento& tela) {
    return filho<QLabel>(tela, "lblCarga");
}

// Called from inside a whenModal callback. The scan that opened the screen goes on only once the
// screen is closed, so a callback that leaves without this keeps the test waiting.
void fecharComVoltar(QWidget* tela) {
    filho<QPushButton>(*tela, "btnVoltar")->click();
}

} // namespace

class TstSelecionaCarga : public QObject {
    Q_OBJECT
    std::unique_ptr<CargaFixture> f;

private slots:
    void initTestCase() { usarAparenciaDoPrograma(); }
    // A new fixture for each test or data row: the tests compare request counts, request paths and
    // dialog counts with absolute numbers, so nothing may carry over from the test before.
    void init() { f = std::make_unique<CargaFixture>(); }
    void cleanup() { f.reset(); }

    void encontradaImportaEAbreOsPedidos() {
        // The code typed is " 77 " and the reply is registered for %2077%20, so this test also
        // fixes that the blanks go to the server as typed. A screen that trimmed the code would
        // ask for 01/77/op and miss this reply.
        f->servidor.reply(Busca + QStringLiteral("01/%2077%20/op"), 200, CargaFixture::cargaPadrao());
        TelaBuscaDocumento tela(buscaCarga(f->carga, f->dados.paletes));
        mostrar(tela);
        QCOMPARE(tela.windowTitle(), QStringLiteral("Selecionar Carga"));
        guardarImagem(tela, QStringLiteral("selecionacarga"));

        // No list has this size, so the comparison below also fails if the callback never ran.
        int pedidosNaTela = -1;
        // Must be set up before ler: the read opens the orders screen and comes back only after it
        // has closed, so there is no later moment to watch for it. The number of orders is taken
        // inside the callback to show that the import was done before the screen opened.
        const auto pedidos = testsupport::whenModal<TelaPedido>([&](TelaPedido* p) {
            pedidosNaTela = f->carga.pedidos().size();
            fecharComVoltar(p);
        });
        ler(filho<QLineEdit>(tela, "edtCodBarra"), QStringLiteral(" 77 "));

        QVERIFY(pedidos->acted());
        QCOMPARE(pedidosNaTela, 2);
        QCOMPARE(resultado(tela)->text(), QStringLiteral("Romaneio: 15"));
        QVERIFY(resultado(tela)->isVisible());
        QCOMPARE(resultado(tela)->palette().color(QPalette::Window), Cor::FaixaVerde);
        QVERIFY(filho<QLabel>(tela, "lblProcessando")->isHidden());
        auto* edit = filho<QLineEdit>(tela, "edtCodBarra");
        // After a read the box is emptied and keeps the focus, so that the next barcode lands in
        // it and is not joined to the last one.
        QCOMPARE(edit->text(), QString());
        QCOMPARE(tela.focusWidget(), edit);
        QVERIFY(!f->servidor.paths().contains(Caminhoes)); // the load has its truck
        cabeNaTela(tela);
        guardarImagem(tela, QStringLiteral("selecionacarga-romaneio"));
    }

    // A load that takes its time: a moving bar shows the handheld at work while it is fetched, and is gone
    // once the orders open over the screen.
    void cargaDemoradaMostraQueEstaTrabalhando() {
        // The gate keeps the reply back until release(), which makes the wait as long as the
        // checks below need instead of depending on timing.
        testsupport::ReplyGate resposta =
            f->servidor.holdReply(Busca + QStringLiteral("01/77/op"), 200, CargaFixture::cargaPadrao());
        TelaBuscaDocumento tela(buscaCarga(f->carga, f->dados.paletes));
        mostrar(tela);
        auto* barra = filho<QProgressBar>(tela, "barProcessando");
        QVERIFY(barra->isHidden());

        testsupport::PaintCounter pinturas;
        barra->installEventFilter(&pinturas);
        bool visivelNaEspera = false;
        // The read blocks this function while it fetches, so the check of the waiting screen has
        // to run from a timer, inside the event loop that keeps turning during the fetch.
        QTimer sonda;
        sonda.setInterval(5);
        // Painted again and again while nothing else changes: the bar moves.
        QObject::connect(&sonda, &QTimer::timeout, [&] {
            // Both are needed: the request has reached the server, so the screen is truly waiting,
            // and the bar was painted at least three times, which a bar that stands still would
            // not be.
            if (!resposta.arrived() || pinturas.paints < 3)
                return;
            // Stopped first so that the check, the image and the release happen once.
            sonda.stop();
            visivelNaEspera = barra->isVisible() && filho<QLabel>(tela, "lblProcessando")->isVisible();
            guardarImagem(tela, QStringLiteral("selecionacarga-processando"));
            // Lets the fetch end; without it the read below would go on waiting for its reply.
            resposta.release();
        });
        sonda.start();
        // Starts as true, so the check that the bar is gone fails too if the orders screen never
        // opened.
        bool barraSobOsPedidos = true;
        const auto pedidos = testsupport::whenModal<TelaPedido>([&](TelaPedido* p) {
            barraSobOsPedidos = barra->isVisible();
            fecharComVoltar(p);
        });
        ler(filho<QLineEdit>(tela, "edtCodBarra"), QStringLiteral("77"));

        QVERIFY(visivelNaEspera);
        QVERIFY(pedidos->acted());
        QVERIFY(!barraSobOsPedidos);
        QVERIFY(barra->isHidden());
        QCOMPARE(f->carga.pedidos().size(), 2);
    }

    // Nothing found, nothing typed, or no answer: the load in memory stays as it was, no screen opens.
    void semCargaNovaNadaMuda_data() {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("corpo");
        QTest::addColumn<QString>("linha");    // lblCarga afterwards; empty: hidden
        QTest::addColumn<QString>("mensagem"); // the start of the box; empty: none
        QTest::newRow("não encontrada")
            << QStringLiteral("12") << 200
            << QByteArray(R"({"result":[{"fields":{"CodCarga":0,"CodRomaneio":0}}]})")
            << QStringLiteral("Carga não encontrada!") << QString();
        // Blanks alone send no request, so the status and body of this row are never used; they
        // only fill the columns.
        QTest::newRow("só brancos") << QStringLiteral("   ") << 200 << QByteArray() << QString() << QString();
        // A failed call shows only in the message box and leaves lblCarga hidden, while "not
        // found" is the opposite: the red line and no box.
        QTest::newRow("servidor falhou") << QStringLiteral("12") << 500 << QByteArray(R"({"error":"x"})")
                                         << QString() << QStringLiteral("Não foi possivel buscar a carga.");
    }

    void semCargaNovaNadaMuda() {
        QFETCH(QString, digitado);
        QFETCH(int, status);
        QFETCH(QByteArray, corpo);
        QFETCH(QString, linha);
        QFETCH(QString, mensagem);
        // Puts a load of two orders in memory first; the size compared near the end would be 0
        // without it, and would change if the lookup replaced or cleared the load.
        f->carregar();
        f->servidor.reply(Busca, status, corpo);
        // Alive during the read so that a screen opening by mistake is closed and recorded;
        // otherwise the test would hang on it instead of failing.
        testsupport::ModalSentinel sentinela;
        TelaBuscaDocumento tela(buscaCarga(f->carga, f->dados.paletes));
        mostrar(tela);
        ler(filho<QLineEdit>(tela, "edtCodBarra"), digitado);

        // The same rule the screen follows: "   " trims to nothing and gives 0 requests, "12"
        // gives 1.
        QCOMPARE(f->servidor.requestCount(), digitado.trimmed().isEmpty() ? 0 : 1);
        QCOMPARE(resultado(tela)->isVisible(), !linha.isEmpty());
        if (!linha.isEmpty()) {
            QCOMPARE(resultado(tela)->text(), linha);
            QCOMPARE(resultado(tela)->palette().color(QPalette::Window), Cor::FaixaVermelha);
        }
        QCOMPARE(f->dialogos.count(), mensagem.isEmpty() ? 0 : 1);
        if (!mensagem.isEmpty())
            QVERIFY(f->dialogos.texts().first().startsWith(mensagem));
        QCOMPARE(sentinela.closed(), QStringList{});
        QCOMPARE(f->carga.pedidos().size(), 2);
        QCOMPARE(filho<QLineEdit>(tela, "edtCodBarra")->text(), QString());
        QVERIFY(filho<QLabel>(tela, "lblProcessando")->isHidden());
        if (!linha.isEmpty())
            guardarImagem(tela, QStringLiteral("selecionacarga-naoencontrada"));
    }

    // A reply that cannot be read: the operator is told, and no half of it is left to scan against.
    void cargaIlegivelNaoFicaPelaMetade() {
        f->carregar();
        // The first order is whole and the second has only QtdPedido, so reading fails after one
        // good order. By then the load from carregar() must be gone as well: unlike "not found",
        // an unreadable reply leaves header, orders and items all empty.
        f->servidor.reply(Busca, 200,
                          envelope(carga(88, {pedido(8, {item("1", 1, 0)}), objeto({{"QtdPedido", 1}})})));
        testsupport::ModalSentinel sentinela;
        TelaBuscaDocumento tela(buscaCarga(f->carga, f->dados.paletes));
        mostrar(tela);
        ler(filho<QLineEdit>(tela, "edtCodBarra"), QStringLiteral("88"));

        QCOMPARE(resultado(tela)->text(), QStringLiteral("Carga 88 não carregada."));
        QCOMPARE(f->dialogos.count(), 1);
        QVERIFY(f->dialogos.texts().first().startsWith(QStringLiteral("Não foi possivel ler a carga 88: ")));
        QCOMPARE(sentinela.closed(), QStringList{});
        QVERIFY(!f->carga.cabecalho());
        QVERIFY(f->carga.pedidos().isEmpty());
        QVERIFY(f->carga.itens().isEmpty());
        cabeNaTela(tela);
    }

    // A huge field quoted in the outcome is cut: the line and the box stay short, however large the reply.
    void campoEnormeECortadoNaMensagem() {
        // 15 MiB of the digit 7, which is 15,728,640 characters in a single field.
        const QByteArray codigo(15 * 1024 * 1024, '7');
        f->servidor.reply(Busca, 200,
                          R"({"result":[{"fields":{"CodCarga":")" + codigo + R"(","CodRomaneio":"1"}}]})");
        TelaBuscaDocumento tela(buscaCarga(f->carga, f->dados.paletes));
        mostrar(tela);
        ler(filho<QLineEdit>(tela, "edtCodBarra"), QStringLiteral("88"));

        // The cut keeps the first 300 characters and adds one ellipsis, 301 in all, both in the
        // line and in the box.
        const QString cortado = QString(300, u'7') + QStringLiteral("…");
        QCOMPARE(resultado(tela)->text(), QStringLiteral("Carga %1 não carregada.").arg(cortado));
        QCOMPARE(f->dialogos.count(), 1);
        const QString mensagem = f->dialogos.texts().first();
        QVERIFY2(mensagem.startsWith(QStringLiteral("Não foi possivel ler a carga %1: ").arg(cortado)),
                 qPrintable(mensagem.left(400)));
        // The fixed words and the cut code take 332 characters, so up to 667 are left for the
        // reason that follows.
        QVERIFY(mensagem.size() < 1000);
    }

    // A load without a plate: the trucks are offered after the import, and the orders follow.
    void semPlacaEscolheOCaminhao() {
        // A blank and a tab: a plate made of white space counts as no plate, just like the empty
        // one used in semCaminhaoOsPedidosAbremDoMesmoJeito.
        f->servidor.reply(Busca, 200, CargaFixture::cargaPadrao(" \t"));
        f->servidor.reply(Caminhoes, 200, frota());
        f->servidor.reply(CargaFixture::Raiz + QStringLiteral("SetCaminhao/"), 200, R"({"result":[true]})");
        TelaBuscaDocumento tela(buscaCarga(f->carga, f->dados.paletes));

        QString placaNosPedidos;
        // Watched first although it opens second: each watch waits for its own class of screen.
        // The plate is read while the orders are open, which shows that the chosen truck was
        // already on the load by then.
        const auto pedidos = testsupport::whenModal<TelaPedido>([&](TelaPedido* p) {
            QVERIFY(f->carga.cabecalho());
            placaNosPedidos = f->carga.cabecalho()->placa;
            fecharComVoltar(p);
        });
        const auto caminhoes = testsupport::whenModal<TelaTransportadora>([&](TelaTransportadora* t) {
            QCOMPARE(t->windowTitle(), QStringLiteral("Selecione o Caminhão"));
            auto* grade = filho<platform::Grid>(*t, "grdCaminhoes");
            QCOMPARE(grade->model()->rowCount(), 2);
            // The whole plate shows.
            QVERIFY(grade->fontMetrics().horizontalAdvance(QStringLiteral("BBB2222")) + 8 <=
                    grade->columnWidth(0));
            cabeNaTela(*t);
            guardarImagem(*t, QStringLiteral("transportadora"));
            // Row 1 is the second truck; the centre of its first cell is tapped, as a finger
            // would, instead of setting the selection in code.
            QTest::mouseClick(grade->viewport(), Qt::LeftButton, {},
                              grade->visualRect(grade->model()->index(1, 0)).center());
            filho<QPushButton>(*t, "btnSelecionar")->click();
        });
        ler(filho<QLineEdit>(tela, "edtCodBarra"), QStringLiteral("77"));

        QVERIFY(caminhoes->acted());
        QVERIFY(pedidos->acted());
        QCOMPARE(placaNosPedidos, QStringLiteral("BBB2222"));
        // The whole conversation in order: the search, the truck list, then SetCaminhao with load
        // 77 and the entry, plate and driver of the row chosen. Any request more, less or out of
        // turn fails here.
        QCOMPARE(f->servidor.paths(),
                 (QStringList{Busca + QStringLiteral("01/77/op"), Caminhoes,
                              CargaFixture::Raiz + QStringLiteral("SetCaminhao/1/77/6/BBB2222/ANA")}));
    }

    // "Voltar" gives no truck; a list that cannot be fetched is told; the orders open either way.
    void semCaminhaoOsPedidosAbremDoMesmoJeito_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("mensagens");
        QTest::newRow("Voltar na lista") << 200 << 0;
        QTest::newRow("lista falhou") << 500 << 1;
    }

    void semCaminhaoOsPedidosAbremDoMesmoJeito() {
        QFETCH(int, status);
        QFETCH(int, mensagens);
        f->servidor.reply(Busca, 200, CargaFixture::cargaPadrao(""));
        f->servidor.reply(Caminhoes, status, status == 200 ? frota() : QByteArray(R"({"error":"x"})"));
        TelaBuscaDocumento tela(buscaCarga(f->carga, f->dados.paletes));
        const auto pedidos = testsupport::whenModal<TelaPedido>([](TelaPedido* p) { fecharComVoltar(p); });
        const auto caminhoes =
            testsupport::whenModal<TelaTransportadora>([](TelaTransportadora* t) { fecharComVoltar(t); });
        ler(filho<QLineEdit>(tela, "edtCodBarra"), QStringLiteral("77"));

        QVERIFY(pedidos->acted());
        // The truck screen opens only when its list arrived. In the failing row this watch is
        // never used, and the message box takes the screen's place.
        QCOMPARE(caminhoes->acted(), status == 200);
        QCOMPARE(f->dialogos.count(), mensagens);
        if (mensagens > 0)
            QVERIFY(f->dialogos.texts().first().startsWith(
                QStringLiteral("Não foi possivel buscar a caminhao.")));
        QVERIFY(f->carga.cabecalho());
        // The load was imported with its plate still empty, and no SetCaminhao went out: giving up
        // on the truck changes neither the load here nor the one on the server.
        QCOMPARE(f->carga.cabecalho()->placa, QString());
        QCOMPARE(f->servidor.paths().filter(QStringLiteral("SetCaminhao")), QStringList{});
    }
};

QTEST_MAIN(TstSelecionaCarga)
#include "tst_selecionacarga.moc"
