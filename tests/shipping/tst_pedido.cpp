// The order screen: its list, the totals of the selected order, and the items screen it opens.
#include "cargafixture.h"
#include "modalhelper.h"
#include "telaitenspedido.h"
#include "telapedido.h"

#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>

using namespace respostas;

namespace {

QModelIndex linhaDaLista(const QListView* lista, int linha) {
    return lista->model()->index(linha, lista->modelColumn());
}

void tocar(QListView* lista, int linha) {
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {},
                      lista->visualRect(linhaDaLista(lista, linha)).center());
}

// The lines of the list selected, as they show.
QStringList selecionadas(const QListView* lista) {
    QStringList linhas;
    for (const QModelIndex& linha : lista->selectionModel()->selectedIndexes())
        linhas << linha.data().toString();
    return linhas;
}

} // namespace

class TstPedido : public QObject {
    Q_OBJECT
    std::unique_ptr<CargaFixture> f;

private slots:
    void initTestCase() { usarAparenciaDoPrograma(); }
    void init() {
        f = std::make_unique<CargaFixture>();
        f->carregar(
            envelope(carga(77, {pedido(5, {item("9", 10, 4)}, 22, true, QStringLiteral("MERCADO-CENTRAL")),
                                pedido(3, {item("60", 1, 0)}, 1234.5, true, QStringLiteral("EMPORIO")),
                                pedido(8, {}, 1, true, QStringLiteral("ATACADAO"))})));
    }
    void cleanup() { f.reset(); }

    void listaOsPedidosEMostraOsTotaisDoTocado() {
        TelaPedido tela(f->carga, f->dados.paletes);
        mostrar(tela);
        QCOMPARE(tela.windowTitle(), QStringLiteral("Selecione o Pedido"));
        auto* lista = filho<QListView>(tela, "lstPedidos");
        QStringList linhas;
        for (int i = 0; i < lista->model()->rowCount(); ++i)
            linhas << linhaDaLista(lista, i).data().toString();
        QCOMPARE(linhas, (QStringList{QStringLiteral("5-MERCADO-CENTRAL"), QStringLiteral("3-EMPORIO"),
                                      QStringLiteral("8-ATACADAO")}));
        QCOMPARE(selecionadas(lista), QStringList{});
        QCOMPARE(filho<QLabel>(tela, "txtQtdPedido")->text(), QStringLiteral("1,00")); // the last order

        tocar(lista, 1);
        QCOMPARE(selecionadas(lista), QStringList{QStringLiteral("3-EMPORIO")});
        QCOMPARE(filho<QLabel>(tela, "txtQtdPedido")->text(), QStringLiteral("1.234,50"));
        QCOMPARE(filho<QLabel>(tela, "txtQtdCarregada")->text(), QStringLiteral("0,00"));
        // A client's name with "-" in it: only the text before the first one is the code.
        tocar(lista, 0);
        QCOMPARE(selecionadas(lista), QStringList{QStringLiteral("5-MERCADO-CENTRAL")});
        QCOMPARE(filho<QLabel>(tela, "txtQtdPedido")->text(), QStringLiteral("22,00"));
        cabeNaTela(tela);
        guardarImagem(tela, QStringLiteral("pedido"));
        QVERIFY(f->dialogos.entries().isEmpty());
    }

    // A thousand orders: each key typed selects the order whose number is being typed, and the list shows
    // it, also once another window is active; a number that begins no order's selects none, and Enter
    // then tells so on the screen. Typing opens nothing.
    void digitarEncontraOPedidoEntreMil() {
        QJsonArray pedidos;
        for (int i = 1; i <= 1000; ++i)
            pedidos.append(
                pedido(10040000 + i, {item("1", 10, 0)}, i, true, QStringLiteral("CLIENTE %1").arg(i)));
        f->carregar(envelope(carga(1004, pedidos)));
        TelaPedido tela(f->carga, f->dados.paletes);
        mostrar(tela);
        testsupport::ModalSentinel sentinela;
        auto* lista = filho<QListView>(tela, "lstPedidos");
        auto* caixa = filho<QLineEdit>(tela, "edtCodPedido");
        auto* status = filho<QLabel>(tela, "lblStatus");
        const auto naLista = [lista] {
            const QModelIndexList linhas = lista->selectionModel()->selectedIndexes();
            return linhas.size() == 1 &&
                   lista->viewport()->rect().contains(lista->visualRect(linhas.first()));
        };

        QTest::keyClicks(caixa, QStringLiteral("1004050"));
        QCOMPARE(selecionadas(lista), QStringList{QStringLiteral("10040500-CLIENTE 500")});
        QVERIFY(naLista());
        QTest::keyClick(caixa, Qt::Key_7);
        QCOMPARE(selecionadas(lista), QStringList{QStringLiteral("10040507-CLIENTE 507")});
        QVERIFY(naLista());
        QCOMPARE(filho<QLabel>(tela, "txtQtdPedido")->text(), QStringLiteral("507,00"));
        cabeNaTela(tela);
        guardarImagem(tela, QStringLiteral("pedido-busca"));

        // Another window active: the selection is painted as before.
        const QRect linha = lista->visualRect(lista->selectionModel()->selectedIndexes().first());
        const QPoint ponto = linha.topRight() + QPoint(-3, linha.height() / 2);
        const QColor ativa = lista->viewport()->grab().toImage().pixelColor(ponto);
        QCOMPARE(ativa, lista->palette().color(QPalette::Active, QPalette::Highlight));
        QWidget outra;
        mostrar(outra);
        QVERIFY(!tela.isActiveWindow());
        QCOMPARE(lista->viewport()->grab().toImage().pixelColor(ponto), ativa);
        mostrar(tela);

        QTest::keyClick(caixa, Qt::Key_Backspace);
        QCOMPARE(selecionadas(lista), QStringList{QStringLiteral("10040500-CLIENTE 500")});
        caixa->clear();
        QTest::keyClicks(caixa, QStringLiteral("2"));
        QCOMPARE(selecionadas(lista), QStringList{});
        QTest::keyClick(caixa, Qt::Key_Return);
        QVERIFY(status->isVisible());
        QCOMPARE(status->text(), QStringLiteral("Pedido Não Encontrado 2"));
        // The next number typed starts afresh.
        QTest::keyClicks(caixa, QStringLiteral("1"));
        QCOMPARE(selecionadas(lista), QStringList{QStringLiteral("10040001-CLIENTE 1")});
        QVERIFY(naLista());
        QVERIFY(status->isHidden());
        QCOMPARE(sentinela.closed(), QStringList{});
        QVERIFY(f->dialogos.entries().isEmpty());
    }

    // The order that opens is the one the operator sees selected (tapped, or reached with the arrow keys),
    // or the one whose number is read or typed; with none selected, nothing opens.
    void abreOPedidoSelecionado_data() {
        QTest::addColumn<QStringList>("passos"); // "tocar N", "baixo", "cima", "selecionar", "ler X"
        QTest::addColumn<int>("aberto");         // the order whose items open; 0: none
        QTest::addColumn<QString>("status");
        QTest::newRow("nada selecionado")
            << QStringList{"selecionar"} << 0 << QStringLiteral("Selecione um pedido.");
        QTest::newRow("Enter sem nada selecionado")
            << QStringList{"ler "} << 0 << QStringLiteral("Selecione um pedido.");
        QTest::newRow("tocado") << QStringList{"tocar 1", "selecionar"} << 3 << QString();
        QTest::newRow("seta para baixo: o primeiro") << QStringList{"baixo", "selecionar"} << 5 << QString();
        QTest::newRow("seta para cima: o último") << QStringList{"cima", "selecionar"} << 8 << QString();
        QTest::newRow("tocado e seta") << QStringList{"tocar 0", "baixo", "ler "} << 3 << QString();
        QTest::newRow("número lido") << QStringList{"tocar 0", "ler 8"} << 8 << QString();
        QTest::newRow("número fora da carga")
            << QStringList{"tocar 0", "ler 99"} << 0 << QStringLiteral("Pedido Não Encontrado 99");
        QTest::newRow("não é número")
            << QStringList{"ler 3A"} << 0 << QStringLiteral("Pedido Não Encontrado 3A");
    }

    void abreOPedidoSelecionado() {
        QFETCH(QStringList, passos);
        QFETCH(int, aberto);
        QFETCH(QString, status);
        TelaPedido tela(f->carga, f->dados.paletes);
        mostrar(tela);
        auto* lista = filho<QListView>(tela, "lstPedidos");
        auto* caixa = filho<QLineEdit>(tela, "edtCodPedido");
        QVERIFY(caixa->hasFocus());
        QList<qint32> abertos;
        // Nothing may open, or only the items of that order.
        std::unique_ptr<testsupport::ModalSentinel> sentinela;
        std::shared_ptr<const testsupport::ModalWatch> itens;
        if (aberto == 0)
            sentinela = std::make_unique<testsupport::ModalSentinel>();
        else
            itens = testsupport::whenModal<TelaItensPedido>([&](TelaItensPedido* aberta) {
                abertos << f->carga.pedidoEmTela();
                filho<QPushButton>(*aberta, "btnVoltar")->click();
            });
        for (const QString& passo : passos) {
            if (passo.startsWith(QLatin1String("tocar ")))
                tocar(lista, passo.mid(6).toInt());
            else if (passo == QLatin1String("baixo"))
                QTest::keyClick(caixa, Qt::Key_Down);
            else if (passo == QLatin1String("cima"))
                QTest::keyClick(caixa, Qt::Key_Up);
            else if (passo == QLatin1String("selecionar"))
                filho<QPushButton>(tela, "btnSelecionar")->click();
            else
                ler(caixa, passo.mid(4));
        }
        if (aberto != 0) {
            QVERIFY(itens->acted());
            QCOMPARE(abertos, QList<qint32>{aberto});
            // The order that opened is the one selected on the list.
            QCOMPARE(selecionadas(lista).size(), 1);
            QVERIFY(selecionadas(lista).first().startsWith(QString::number(aberto) + QLatin1Char('-')));
        } else {
            QCOMPARE(sentinela->closed(), QStringList{});
        }
        auto* linha = filho<QLabel>(tela, "lblStatus");
        QCOMPARE(linha->isVisible(), !status.isEmpty());
        if (!status.isEmpty())
            QCOMPARE(linha->text(), status);
        // The box is where the next read goes, also once the items screen has closed.
        QCOMPARE(tela.focusWidget(), caixa);
        QVERIFY(f->dialogos.entries().isEmpty());
    }
};

QTEST_MAIN(TstPedido)
#include "tst_pedido.moc"
