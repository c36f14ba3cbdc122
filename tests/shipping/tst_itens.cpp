// The order items screen and its label workers: what each read sends, and how the replies reach the
// order's tables and the screen.
#include "cargafixture.h"
#include "grid.h"
#include "linhadestatus.h"
#include "soundrecorder.h"
#include "telaitenspedido.h"

#include <QJsonArray>
#include <QLabel>
#include <QPushButton>

using namespace respostas;
using Item = DadosCarga::Item;
using Pedido = DadosCarga::Pedido;

namespace {

QLineEdit* caixaDeLeitura(TelaItensPedido& tela, bool remover) {
    if (!remover)
        return filho<QLineEdit>(tela, "edtCodBarras");
    filho<QPushButton>(tela, "btnRemover")->click();
    return filho<QLineEdit>(tela, "edtRemoverEtiqueta");
}

QWidget* painelDeErros(TelaItensPedido& tela) {
    return filho<QWidget>(tela, "pnlErros");
}

QLabel* processando(TelaItensPedido& tela) {
    return filho<QLabel>(tela, "lblProcessandoSaida");
}

platform::Grid* gradeDeItens(TelaItensPedido& tela) {
    return filho<platform::Grid>(tela, "grdItens");
}

// The items the grid shows, each as its order, "/" and its code.
QStringList itensNaGrade(TelaItensPedido& tela, const DadosCarga& carga) {
    const platform::Grid* grade = gradeDeItens(tela);
    QStringList itens;
    for (int linha = 0; linha < grade->model()->rowCount(); ++linha) {
        const Item& item = carga.itens().at(grade->sourceRowOf(grade->model()->index(linha, 0)));
        itens << QStringLiteral("%1/%2").arg(item.codPedido).arg(item.codItem);
    }
    return itens;
}

// The code of the item selected in the grid; empty when none is.
QString itemSelecionado(TelaItensPedido& tela, const DadosCarga& carga) {
    const int linha = gradeDeItens(tela)->selectedSourceRow();
    return linha < 0 ? QString() : carga.itens().at(linha).codItem;
}

// The outcome banner of the scan box, as told (on screen a refusal shows its reason first).
QString linhaDeStatus(TelaItensPedido& tela) {
    return filho<QLabel>(tela, "lblStatus")->accessibleName();
}

} // namespace

class TstItens : public QObject {
    Q_OBJECT
    std::unique_ptr<CargaFixture> f;

private slots:
    void initTestCase() { usarAparenciaDoPrograma(); }
    void init() {
        f = std::make_unique<CargaFixture>();
        f->carregar();
        f->escolher(5);
    }
    void cleanup() {
        QTRY_COMPARE(platform::liveWorkerCount(), 0);
        f.reset();
    }

    void abreComOsItensDoPedido() {
        f->escolher(3);
        TelaItensPedido tela(f->carga, f->dados.paletes);
        QCOMPARE(tela.objectName(), QStringLiteral("TelaItensPedido"));
        QCOMPARE(tela.windowTitle(), QStringLiteral("Itens do Pedido"));
        QCOMPARE(itensNaGrade(tela, f->carga), (QStringList{QStringLiteral("3/60"), QStringLiteral("3/9")}));
        for (const char* oculto : {"pnlRemoverEtiqueta", "pnlErros", "lblProcessandoSaida"})
            QVERIFY2(filho<QWidget>(tela, oculto)->isHidden(), oculto);
        QCOMPARE(filho<QTimer>(tela, "timerFoco")->interval(), 1500);
        QVERIFY(filho<QTimer>(tela, "timerFoco")->isActive());

        // Another order opened shows its own items.
        f->escolher(5);
        TelaItensPedido outra(f->carga, f->dados.paletes);
        QCOMPARE(itensNaGrade(outra, f->carga),
                 (QStringList{QStringLiteral("5/10"), QStringLiteral("5/7"), QStringLiteral("5/9")}));
    }

    // What each read sends: the 20-character rule on the screen, the "(00)" form in the worker.
    void etiquetaEnviada_data() {
        QTest::addColumn<bool>("remover");
        QTest::addColumn<QString>("leitura");
        QTest::addColumn<QString>("enviada"); // empty: nothing is sent
        const QString sscc = QStringLiteral("078912340000000033");
        for (const bool remover : {false, true}) {
            const QByteArray caixa = remover ? "retirar: " : "carregar: ";
            QTest::newRow(caixa + "20 perde o 00") << remover << QStringLiteral("00") + sscc << sscc;
            QTest::newRow(caixa + "(00) e 18 dígitos") << remover << QStringLiteral("(00)") + sscc << sscc;
            QTest::newRow(caixa + "curta vai como lida")
                << remover << QStringLiteral("30001002") << QStringLiteral("30001002");
            QTest::newRow(caixa + "Enter sozinho") << remover << QString() << QString();
        }
    }

    void etiquetaEnviada() {
        QFETCH(bool, remover);
        QFETCH(QString, leitura);
        QFETCH(QString, enviada);
        f->servidor.reply(CargaFixture::Raiz, 200, retornos({{.peso = 1, .tipo = remover ? "R" : "I"}}));
        TelaItensPedido tela(f->carga, f->dados.paletes);
        mostrar(tela);
        QLineEdit* caixa = caixaDeLeitura(tela, remover);
        ler(caixa, leitura);
        QCOMPARE(caixa->text(), QString());
        QVERIFY(caixa->hasFocus());
        if (enviada.isEmpty()) {
            QCOMPARE(platform::liveWorkerCount(), 0);
            QVERIFY(processando(tela)->isHidden());
        } else {
            QTRY_COMPARE(f->carga.acompanhamento.pendentes(), 0);
            QCOMPARE(f->servidor.paths(), QStringList{remover ? CargaFixture::remocao(enviada)
                                                              : CargaFixture::carregamento(enviada)});
        }
        QCOMPARE(f->servidor.requestCount(), enviada.isEmpty() ? 0 : 1);
    }

    // The scanner may send one read twice: the scan box drops the repeat; the removal box sends both.
    void leituraRepetida() {
        f->servidor.reply(CargaFixture::Raiz, 200, retornos({{.peso = 1}}));
        TelaItensPedido tela(f->carga, f->dados.paletes);
        mostrar(tela);
        auto* caixa = filho<QLineEdit>(tela, "edtCodBarras");
        ler(caixa, QStringLiteral("00178912340000000099"));
        ler(caixa, QStringLiteral("00178912340000000099"));
        QCOMPARE(caixa->text(), QString());
        QVERIFY(caixa->hasFocus());
        QTRY_COMPARE(platform::liveWorkerCount(), 0);
        QCOMPARE(f->servidor.requestCount(), 1);

        QLineEdit* remover = caixaDeLeitura(tela, true);
        ler(remover, QStringLiteral("123"));
        ler(remover, QStringLiteral("123"));
        QTRY_COMPARE(f->servidor.requestCount(), 3);
    }

    // Loading then removing a package leaves the balance where it was; a package without a weight is one
    // unit of its item and nothing of the order's total.
    void carregaERemove_data() {
        QTest::addColumn<double>("peso");
        QTest::addColumn<double>("noItem");
        QTest::addColumn<double>("noPedido");
        QTest::newRow("12,5") << 12.5 << 12.5 << 12.5;
        QTest::newRow("sem peso") << 0.0 << 1.0 << 0.0;
    }

    void carregaERemove() {
        QFETCH(double, peso);
        QFETCH(double, noItem);
        QFETCH(double, noPedido);
        f->servidor.reply(CargaFixture::Raiz + QStringLiteral("CarregarEtiqueta_Carga/"), 200,
                          retornos({{.peso = peso}}));
        f->servidor.reply(CargaFixture::Raiz + QStringLiteral("RemoverEtiqueta_Carga/"), 200,
                          retornos({{.peso = peso, .tipo = "R"}}));
        TelaItensPedido tela(f->carga, f->dados.paletes);
        mostrar(tela);
        ler(filho<QLineEdit>(tela, "edtCodBarras"), QStringLiteral("111"));
        QTRY_COMPARE(f->doItem(5, "9", &Item::volumes), 2);
        QCOMPARE(f->doItem(5, "9", &Item::quantCarregado), 4 + noItem);
        QCOMPARE(f->doItem(5, "9", &Item::saldo), 6 - noItem);
        QCOMPARE(f->doPedido(5, &Pedido::qtdCarregada), noPedido);
        // The line the label changed is the one in view.
        QCOMPARE(itemSelecionado(tela, f->carga), QStringLiteral("9"));
        QCOMPARE(filho<QLabel>(tela, "txtVolumes")->text(), QStringLiteral("2"));
        QCOMPARE(linhaDeStatus(tela), QStringLiteral("Etiqueta 111: carregada."));

        ler(caixaDeLeitura(tela, true), QStringLiteral("111"));
        QVERIFY(processando(tela)->isVisible());
        QTRY_COMPARE(f->doItem(5, "9", &Item::volumes), 1);
        QTRY_VERIFY(processando(tela)->isHidden());
        QCOMPARE(f->doItem(5, "9", &Item::quantCarregado), 4.0);
        QCOMPARE(f->doItem(5, "9", &Item::saldo), 6.0);
        QCOMPARE(f->doPedido(5, &Pedido::qtdCarregada), 0.0);
        QVERIFY(f->dialogos.entries().isEmpty());

        filho<QPushButton>(tela, "btnFechar")->click();
        QVERIFY(filho<QWidget>(tela, "pnlItens")->isVisible());
        QVERIFY(filho<QWidget>(tela, "pnlRemoverEtiqueta")->isHidden());
    }

    // A refusal writes its lines and opens the error panel; a reply of several results is told as a
    // summary on the status line (never in a box, which the next read would answer), unless only one was
    // accepted and one refused.
    void recusasEResumo_data() {
        QTest::addColumn<QByteArray>("resposta");
        QTest::addColumn<QStringList>("linhas");
        QTest::addColumn<QString>("status");
        QTest::addColumn<double>("carregado"); // the order's total afterwards
        QTest::newRow("recusa sem item")
            << retornos({{.item = 0, .sucesso = "N"}}) << QStringList{QStringLiteral("CB1-Etiqueta recusada")}
            << QStringLiteral("Etiqueta 111: Etiqueta recusada") << 0.0;
        QTest::newRow("recusa do item 55")
            << retornos({{.item = 55, .sucesso = "N"}})
            << QStringList{QStringLiteral("Item: 55-ITEM 55"), QStringLiteral("Etiqueta recusada")}
            << QStringLiteral("Etiqueta 111: Etiqueta recusada") << 0.0;
        QTest::newRow("2 aceitas e 1 recusada")
            << retornos({{.peso = 2},
                         {.item = 0, .sucesso = "N", .mensagem = QStringLiteral("Já carregada")},
                         {.item = 7, .peso = 1}})
            << QStringList{QStringLiteral("CB1-Já carregada")}
            << QStringLiteral(
                   "Etiqueta 111: Foram Processadas 3 etiquetas. Erros : 1 Sucesso : 2. Já carregada")
            << 3.0;
        QTest::newRow("1 aceita e 1 recusada")
            << retornos({{.peso = 2}, {.item = 0, .sucesso = "N"}})
            << QStringList{QStringLiteral("CB1-Etiqueta recusada")}
            << QStringLiteral("Etiqueta 111: 1 de 2 recusadas. Etiqueta recusada") << 2.0;
        QTest::newRow("3 aceitas")
            << retornos({{.peso = 2}, {.peso = 2}, {.item = 7, .peso = 1}}) << QStringList{}
            << QStringLiteral("Etiqueta 111: Foram Processadas 3 etiquetas. Erros : 0 Sucesso : 3") << 5.0;
    }

    void recusasEResumo() {
        QFETCH(QByteArray, resposta);
        QFETCH(QStringList, linhas);
        QFETCH(QString, status);
        QFETCH(double, carregado);
        testsupport::SoundRecorder sons;
        f->servidor.reply(CargaFixture::Raiz, 200, resposta);
        TelaItensPedido tela(f->carga, f->dados.paletes);
        mostrar(tela);
        ler(filho<QLineEdit>(tela, "edtCodBarras"), QStringLiteral("111"));
        QTRY_COMPARE(f->carga.acompanhamento.pendentes(), 0);

        QCOMPARE(f->linhasDeErro(), linhas);
        QCOMPARE(painelDeErros(tela)->isVisible(), !linhas.isEmpty());
        QCOMPARE(linhaDeStatus(tela), status);
        QCOMPARE(sons.played().size(), 1);
        QVERIFY(f->dialogos.entries().isEmpty());
        // Every accepted result is booked, whatever the refusals beside it.
        QCOMPARE(f->doPedido(5, &Pedido::qtdCarregada), carregado);
    }

    // A reply that comes back after the operator moved to another order is booked on the order it names;
    // the order in view stays. Replies are applied as they come, the later one last.
    void respostasForaDeOrdemVaoParaOPedidoDoResultado() {
        testsupport::ReplyGate primeira = f->servidor.holdReply(
            CargaFixture::carregamento(QStringLiteral("111")), 200, retornos({{.peso = 2}}));
        f->servidor.reply(CargaFixture::carregamento(QStringLiteral("222")), 200,
                          retornos({{.item = 10, .peso = 3, .codBarra = QStringLiteral("222")}}));
        TelaItensPedido tela(f->carga, f->dados.paletes);
        mostrar(tela);
        auto* caixa = filho<QLineEdit>(tela, "edtCodBarras");
        ler(caixa, QStringLiteral("111"));
        ler(caixa, QStringLiteral("222"));
        QTRY_VERIFY(primeira.arrived());
        QTRY_COMPARE(f->doItem(5, "10", &Item::volumes), 4);
        QCOMPARE(f->doItem(5, "9", &Item::volumes), 1);
        QTRY_COMPARE(f->carga.acompanhamento.pendentes(), 1);

        primeira.release();
        QTRY_COMPARE(f->carga.acompanhamento.pendentes(), 0);
        QCOMPARE(f->doItem(5, "9", &Item::volumes), 2);
        QCOMPARE(f->doPedido(5, &Pedido::qtdCarregada), 5.0);
        QCOMPARE(f->doPedido(3, &Pedido::qtdCarregada), 0.0);
        QCOMPARE(f->doItem(3, "9", &Item::volumes), 0);
        QCOMPARE(f->carga.pedidoEmTela(), 5);
        QCOMPARE(linhaDeStatus(tela), QStringLiteral("Etiqueta 111: carregada."));
    }

    // The line and the item panel jump to the item a reply changed when it is one of the order on
    // screen; another order's item changes out of view and the operator's line stays.
    void linhaSegueOItemDoPedidoEmTela() {
        f->servidor.reply(CargaFixture::carregamento(QStringLiteral("333")), 200,
                          retornos({{.pedido = 3, .item = 9, .peso = 2}}));
        f->servidor.reply(CargaFixture::carregamento(QStringLiteral("444")), 200,
                          retornos({{.item = 10, .peso = 2}}));
        TelaItensPedido tela(f->carga, f->dados.paletes);
        mostrar(tela);
        QCOMPARE(itemSelecionado(tela, f->carga), QStringLiteral("10"));
        gradeDeItens(tela)->selectSourceRow(f->carga.itens().indexOf({5, QStringLiteral("7")}));
        QCOMPARE(filho<QLabel>(tela, "txtSaldo")->text(), QStringLiteral("2,00"));

        ler(filho<QLineEdit>(tela, "edtCodBarras"), QStringLiteral("333"));
        QTRY_COMPARE(f->doItem(3, "9", &Item::volumes), 1);
        QCOMPARE(itemSelecionado(tela, f->carga), QStringLiteral("7"));
        QCOMPARE(filho<QLabel>(tela, "txtSaldo")->text(), QStringLiteral("2,00"));

        ler(filho<QLineEdit>(tela, "edtCodBarras"), QStringLiteral("444"));
        QTRY_COMPARE(f->doItem(5, "10", &Item::volumes), 4);
        QCOMPARE(itemSelecionado(tela, f->carga), QStringLiteral("10"));
        QCOMPARE(filho<QLabel>(tela, "txtSaldo")->text(), QStringLiteral("-4,00"));
        QCOMPARE(filho<QLabel>(tela, "txtVolumes")->text(), QStringLiteral("4"));
    }

    // The line under the scan box tells only the outcomes of the order on screen: another order opens
    // with a clean line, and a late reply for the order left is neither shown nor sounded there (nor does
    // it open the error panel); its lines still go to the log.
    void linhaDeStatusSoDoPedidoEmTela() {
        f->servidor.reply(CargaFixture::carregamento(QStringLiteral("111")), 200,
                          retornos({{.item = 0, .sucesso = "N", .codBarra = QStringLiteral("111")}}));
        testsupport::ReplyGate atrasada =
            f->servidor.holdReply(CargaFixture::carregamento(QStringLiteral("222")), 200,
                                  retornos({{.item = 0,
                                             .sucesso = "N",
                                             .codBarra = QStringLiteral("222"),
                                             .mensagem = QStringLiteral("tarde")}}));
        {
            TelaItensPedido tela(f->carga, f->dados.paletes);
            mostrar(tela);
            ler(caixaDeLeitura(tela, false), QStringLiteral("111"));
            QTRY_COMPARE(linhaDeStatus(tela), QStringLiteral("Etiqueta 111: Etiqueta recusada"));
            ler(caixaDeLeitura(tela, false), QStringLiteral("222"));
            QVERIFY(f->servidor.waitForRequests(2));
        }
        {
            // The same order again is still its own outcome.
            TelaItensPedido tela(f->carga, f->dados.paletes);
            QCOMPARE(linhaDeStatus(tela), QStringLiteral("Etiqueta 111: Etiqueta recusada"));
        }

        f->escolher(3);
        testsupport::SoundRecorder sons;
        TelaItensPedido tela(f->carga, f->dados.paletes);
        mostrar(tela);
        QCOMPARE(linhaDeStatus(tela), QString());
        QVERIFY(filho<QLabel>(tela, "lblStatus")->isHidden());
        atrasada.release();
        QTRY_COMPARE(f->carga.acompanhamento.pendentes(), 0);
        QCOMPARE(linhaDeStatus(tela), QString());
        QVERIFY(painelDeErros(tela)->isHidden());
        QCOMPARE(sons.played(), QList<platform::Sound>{});
        QVERIFY(f->linhasDeErro().contains(QStringLiteral("222-tarde")));
        QVERIFY(f->dialogos.entries().isEmpty());
    }

    // Another load opens with a clean line, even on an order of the same number.
    void outraCargaAbreSemODesfechoDaAnterior() {
        f->servidor.reply(CargaFixture::carregamento(QStringLiteral("111")), 200,
                          retornos({{.item = 0, .sucesso = "N", .codBarra = QStringLiteral("111")}}));
        {
            TelaItensPedido tela(f->carga, f->dados.paletes);
            ler(caixaDeLeitura(tela, false), QStringLiteral("111"));
            QTRY_COMPARE(linhaDeStatus(tela), QStringLiteral("Etiqueta 111: Etiqueta recusada"));
        }
        f->carregar(envelope(carga(1005, {pedido(5, {item("9", 10, 0)})})));
        f->escolher(5);
        TelaItensPedido tela(f->carga, f->dados.paletes);
        QCOMPARE(linhaDeStatus(tela), QString());
    }

    // The screen closed before the reply: the tables still change, no screen step runs, the worker ends.
    void telaFechadaAntesDaResposta() {
        testsupport::ReplyGate resposta = f->servidor.holdReply(
            CargaFixture::remocao(QStringLiteral("111")), 200,
            retornos({{.peso = 2, .tipo = "R"}, {.item = 0, .sucesso = "N"}, {.peso = 1, .tipo = "R"}}));
        {
            TelaItensPedido tela(f->carga, f->dados.paletes);
            mostrar(tela);
            ler(caixaDeLeitura(tela, true), QStringLiteral("111"));
            QVERIFY(f->servidor.waitForRequests(1));
        }
        resposta.release();
        QTRY_COMPARE(platform::liveWorkerCount(), 0);
        QCOMPARE(f->doItem(5, "9", &Item::volumes), -1);
        QCOMPARE(f->doItem(5, "9", &Item::quantCarregado), 1.0);
        QCOMPARE(f->linhasDeErro(), QStringList{QStringLiteral("CB1-Etiqueta recusada")});
        QVERIFY(f->dialogos.entries().isEmpty());
        QCOMPARE(f->carga.acompanhamento.pendentes(), 0);
    }

    // A failed call or an unreadable reply: told on the status line, nothing booked, "Processando" gone.
    void falhaDoTrabalhador_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("corpo");
        QTest::addColumn<QString>("status_");
        QTest::addColumn<bool>("linhaDeErro");
        QTest::newRow("servidor recusou o pedido")
            << 500 << QByteArray(R"({"error":"sem banco"})")
            << QStringLiteral("Etiqueta 111: Não foi possivel remover a etiqueta.") << false;
        QJsonObject semSucesso = retorno({.peso = 2});
        QJsonObject campos = semSucesso["fields"].toObject();
        campos.remove("Sucesso");
        semSucesso["fields"] = campos;
        QTest::newRow("resultado sem Sucesso")
            << 200 << envelope(lista({retorno({.peso = 2, .tipo = "R"}), semSucesso}))
            << QStringLiteral("Etiqueta 111: ") << true;
    }

    void falhaDoTrabalhador() {
        QFETCH(int, status);
        QFETCH(QByteArray, corpo);
        QFETCH(QString, status_);
        QFETCH(bool, linhaDeErro);
        f->servidor.reply(CargaFixture::Raiz, status, corpo);
        TelaItensPedido tela(f->carga, f->dados.paletes);
        mostrar(tela);
        ler(caixaDeLeitura(tela, true), QStringLiteral("111"));
        QTRY_COMPARE(f->carga.acompanhamento.pendentes(), 0);
        QVERIFY(processando(tela)->isHidden());
        QCOMPARE(f->carga.acompanhamento.ultimoDesfecho(), AcompanhamentoLeituras::Desfecho::Falhou);
        QVERIFY2(linhaDeStatus(tela).startsWith(status_), qPrintable(linhaDeStatus(tela)));
        QCOMPARE(f->doItem(5, "9", &Item::volumes), 1); // nothing of the reply is booked
        QCOMPARE(f->linhasDeErro().size(), linhaDeErro ? 1 : 0);
        QCOMPARE(painelDeErros(tela)->isVisible(), linhaDeErro);
        if (linhaDeErro)
            QVERIFY(f->linhasDeErro().first().startsWith(QStringLiteral("111 : ")));
        QVERIFY(f->dialogos.entries().isEmpty());
    }

    // Green once nothing is missing (also over-loaded), salmon while something is.
    void coresPeloSaldo() {
        TelaItensPedido tela(f->carga, f->dados.paletes);
        const platform::Grid* grade = gradeDeItens(tela);
        QStringList cores;
        for (int linha = 0; linha < grade->model()->rowCount(); ++linha)
            cores << grade->rowColor(grade->model()->index(linha, 0)).name();
        // Items "10" (saldo -2), "7" (2), "9" (6).
        QCOMPARE(cores, (QStringList{QStringLiteral("#e7fed6"), QStringLiteral("#feded6"),
                                     QStringLiteral("#feded6")}));
    }

    // The focus comes back to the box of the view shown, unless the operator took it to a list or button.
    void focoVoltaParaACaixaDaVista() {
        TelaItensPedido tela(f->carga, f->dados.paletes);
        mostrar(tela);
        filho<platform::Grid>(tela, "grdItens")->setFocus(Qt::TabFocusReason);
        tique(tela);
        QVERIFY(filho<platform::Grid>(tela, "grdItens")->hasFocus());
        tela.setFocus(); // a box that closed leaves the focus with no control
        tique(tela);
        QVERIFY(filho<QLineEdit>(tela, "edtCodBarras")->hasFocus());
        filho<QPushButton>(tela, "btnRemover")->click();
        tique(tela);
        QVERIFY(filho<QLineEdit>(tela, "edtRemoverEtiqueta")->hasFocus());
    }

    // A tap on "Remover" may come while the screen is not the active window (a box has just closed):
    // the scan that follows, once it is active again, still goes whole into the removal box.
    void removerFocaACaixaDeRemocaoMesmoForaDeFoco() {
        TelaItensPedido tela(f->carga, f->dados.paletes);
        mostrar(tela);
        QWidget outra;
        mostrar(outra);
        filho<QPushButton>(tela, "btnRemover")->click();
        QCOMPARE(tela.focusWidget(), filho<QLineEdit>(tela, "edtRemoverEtiqueta"));
        filho<QPushButton>(tela, "btnFechar")->click();
        QCOMPARE(tela.focusWidget(), filho<QLineEdit>(tela, "edtCodBarras"));
    }

    // The error panel takes the progress line's place while it is open: "Erros" and "X Fechar" are buttons,
    // tapped or pressed by their keys from the scan box.
    void painelDeErrosAbreEFecha() {
        TelaItensPedido tela(f->carga, f->dados.paletes);
        mostrar(tela);
        auto* progresso = filho<QWidget>(tela, "pnlProgresso");
        auto* caixa = filho<QLineEdit>(tela, "edtCodBarras");
        QVERIFY(progresso->isVisible());
        QTest::mouseClick(filho<QPushButton>(tela, "btnErros"), Qt::LeftButton);
        QVERIFY(painelDeErros(tela)->isVisible());
        QVERIFY(progresso->isHidden());
        QTest::mouseClick(filho<QPushButton>(tela, "btnFecharErros"), Qt::LeftButton);
        QVERIFY(painelDeErros(tela)->isHidden());
        QVERIFY(progresso->isVisible());

        caixa->setFocus();
        QTest::keyClick(caixa, Qt::Key_F3);
        QVERIFY(painelDeErros(tela)->isVisible());
        QTest::keyClick(caixa, Qt::Key_F4);
        QVERIFY(painelDeErros(tela)->isHidden());
        QCOMPARE(filho<QPushButton>(tela, "btnFecharErros")->accessibleName(), QStringLiteral("X Fechar"));
        QCOMPARE(filho<QPushButton>(tela, "btnErros")->accessibleName(), QStringLiteral("Erros"));
    }

    // What is loaded of the order and of the load, as the replies book it: a result of this order moves
    // both lines, one of another order (a late reply) the load's only.
    void progressoDoPedidoEDaCarga() {
        f->servidor.reply(CargaFixture::Raiz, 200, retornos({{.peso = 2.5}}));
        TelaItensPedido tela(f->carga, f->dados.paletes);
        mostrar(tela);
        const auto linhas = [&tela] {
            QStringList textos;
            for (const char* nome :
                 {"txtProgressoPedido", "txtVolumesPedido", "txtProgressoCarga", "txtVolumesCarga"})
                textos << filho<QLabel>(tela, nome)->text();
            return textos;
        };
        // Order 5: 4 of item "9"'s 10, item "10"'s 12 counted as the 10 it asks for, 0 of item "7"'s 2;
        // order 3 asks for 11 more.
        QCOMPARE(filho<QLabel>(tela, "lblProgressoPedido")->text(), QStringLiteral("Pedido:"));
        QCOMPARE(filho<QLabel>(tela, "lblProgressoCarga")->text(), QStringLiteral("Carga:"));
        QCOMPARE(linhas(), (QStringList{"14 de 22", "4 vol.", "14 de 33", "4 vol."}));

        ler(filho<QLineEdit>(tela, "edtCodBarras"), QStringLiteral("111"));
        QTRY_COMPARE(linhas(), (QStringList{"16,5 de 22", "5 vol.", "16,5 de 33", "5 vol."}));

        RetornoEtiqueta deOutroPedido;
        deOutroPedido.codPedido = 3;
        deOutroPedido.codItem = 60;
        deOutroPedido.pesoLiquido = 1;
        f->carga.aplicaCarregamento(deOutroPedido);
        QCOMPARE(linhas(), (QStringList{"16,5 de 22", "5 vol.", "17,5 de 33", "6 vol."}));
    }

    // A truck's worth of figures still fits the handheld's width.
    void progressoDeUmaCargaGrande() {
        QJsonArray itens;
        for (int i = 1; i <= 100; ++i)
            itens.append(item(QByteArray::number(i).constData(), 300, 287.6545, 23));
        f->carregar(envelope(carga(77, {pedido(5, itens)})));
        f->escolher(5);
        TelaItensPedido tela(f->carga, f->dados.paletes);
        mostrar(tela);
        QCOMPARE(filho<QLabel>(tela, "txtProgressoCarga")->text(), QStringLiteral("28.765,45 de 30.000"));
        QCOMPARE(filho<QLabel>(tela, "txtVolumesCarga")->text(), QStringLiteral("2.300 vol."));
        cabeNaTela(tela);
        guardarImagem(tela, QStringLiteral("itens-progresso-grande"));
    }

    void atualizarBuscaOPaleteDoPedido() {
        TelaItensPedido tela(f->carga, f->dados.paletes);
        filho<QPushButton>(tela, "btnAtualizar")->click();
        QCOMPARE(f->servidor.paths(), QStringList{CargaFixture::caminho(QStringLiteral("GetPaletBySSCC"),
                                                                        QStringLiteral("01/5/S/P"))});
    }

    // Long texts in every view: everything stays on the handheld's screen.
    void cabeNaTelaDoColetor() {
        f->servidor.reply(
            CargaFixture::Raiz, 200,
            retornos({{.item = 55,
                       .sucesso = "N",
                       .mensagem = QStringLiteral("Etiqueta 30001002 pertence ao pedido 70001, não ao "
                                                  "pedido 70003.")}}));
        TelaItensPedido tela(f->carga, f->dados.paletes);
        mostrar(tela);
        cabeNaTela(tela);
        guardarImagem(tela, QStringLiteral("itens"));
        ler(filho<QLineEdit>(tela, "edtCodBarras"), QStringLiteral("30001002"));
        QTRY_VERIFY(painelDeErros(tela)->isVisible());
        QTRY_COMPARE(f->carga.acompanhamento.pendentes(), 0);
        cabeNaTela(tela);
        // The reason first and whole, wrapped: it names its label, which is not said twice.
        auto* status = filho<QLabel>(tela, "lblStatus");
        QCOMPARE(status->text(),
                 QStringLiteral("Etiqueta 30001002 pertence ao pedido 70001, não ao pedido 70003."));
        QVERIFY(status->height() >= status->heightForWidth(status->width()));
        QCOMPARE(status->accessibleName(),
                 QStringLiteral("Etiqueta 30001002: Etiqueta 30001002 pertence ao pedido 70001, "
                                "não ao pedido 70003."));
        QVERIFY(filho<platform::Grid>(tela, "grdItens")->height() >= 30);
        guardarImagem(tela, QStringLiteral("itens-erros"));
        filho<QPushButton>(tela, "btnRemover")->click();
        filho<QLabel>(tela, "lblProcessandoSaida")->show();
        cabeNaTela(tela);
        guardarImagem(tela, QStringLiteral("itens-remocao"));
    }
};

QTEST_MAIN(TstItens)
#include "tst_itens.moc"
