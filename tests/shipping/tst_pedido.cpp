// The order screen: its list, the totals of the tapped order, and the items screen it opens.
#include "cargafixture.h"
#include "modalhelper.h"
#include "ufrmitens.h"
#include "ufrmpedido.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

using namespace respostas;

namespace {

void tocar(QListWidget* lista, int linha)
{
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualItemRect(lista->item(linha)).center());
}

} // namespace

class TstPedido : public QObject {
    Q_OBJECT
    std::unique_ptr<CargaFixture> f;

private slots:
    void initTestCase() { usarAparenciaDoPrograma(); }
    void init()
    {
        f = std::make_unique<CargaFixture>();
        f->carregar(envelope(carga(77, {pedido(5, {item("9", 10, 4)}, 22, true, QStringLiteral("MERCADO-CENTRAL")),
                                        pedido(3, {item("60", 1, 0)}, 1234.5, true, QStringLiteral("EMPORIO")),
                                        pedido(8, {}, 1, true, QStringLiteral("ATACADAO"))})));
    }
    void cleanup() { f.reset(); }

    void listaOsPedidosEMostraOsTotaisDoTocado()
    {
        TFormPedido tela(f->carga, f->dados.Paletes);
        mostrar(tela);
        QCOMPARE(tela.windowTitle(), QStringLiteral("Selecione o Pedido"));
        auto* lista = filho<QListWidget>(tela, "ListPedidos");
        QStringList linhas;
        for (int i = 0; i < lista->count(); ++i)
            linhas << lista->item(i)->text();
        QCOMPARE(linhas, (QStringList{QStringLiteral("5-MERCADO-CENTRAL"), QStringLiteral("3-EMPORIO"),
                                      QStringLiteral("8-ATACADAO")}));
        QCOMPARE(lista->selectedItems().size(), 0);
        QCOMPARE(filho<QLabel>(tela, "DBQtdPedido")->text(), QStringLiteral("1,00")); // the last order

        tocar(lista, 1);
        QCOMPARE(f->carga.CodPedidoAtual(), 3);
        QCOMPARE(filho<QLabel>(tela, "DBQtdPedido")->text(), QStringLiteral("1.234,50"));
        QCOMPARE(filho<QLabel>(tela, "DBQtdCarregada")->text(), QStringLiteral("0,00"));
        // A client's name with "-" in it: only the text before the first one is the code.
        tocar(lista, 0);
        QCOMPARE(f->carga.CodPedidoAtual(), 5);
        cabeNaTela(tela);
        guardarImagem(tela, QStringLiteral("pedido"));
        QVERIFY(f->dialogos.entries().isEmpty());
    }

    void linhaQueNaoEPedido_data()
    {
        QTest::addColumn<QString>("linha");
        QTest::addColumn<QStringList>("mensagens");
        QTest::newRow("pedido fora da carga") << QStringLiteral("99-OUTRO")
                                              << QStringList{QStringLiteral("Pedido Não Encontrado 99")};
        QTest::newRow("sem número") << QStringLiteral("AVULSO-X") << QStringList{};
    }

    void linhaQueNaoEPedido()
    {
        QFETCH(QString, linha);
        QFETCH(QStringList, mensagens);
        TFormPedido tela(f->carga, f->dados.Paletes);
        mostrar(tela);
        auto* lista = filho<QListWidget>(tela, "ListPedidos");
        lista->addItem(linha);
        tocar(lista, 3);
        QCOMPARE(f->dialogos.texts(), mensagens);
        QCOMPARE(f->carga.CodPedidoAtual(), 8);
    }

    // "Selecionar Pedido" opens the items of the current order: the tapped one, else the last.
    void selecionarAbreOsItensDoPedidoAtual()
    {
        TFormPedido tela(f->carga, f->dados.Paletes);
        mostrar(tela);
        QStringList filtros;
        const auto registrar = [&](TFormPedidoItens* itens) {
            filtros << f->carga.cdsPedidoItem.filter();
            filho<QPushButton>(*itens, "BtnVoltar")->click();
        };
        auto itens = testsupport::whenModal<TFormPedidoItens>(registrar);
        filho<QPushButton>(tela, "BtnSelecionar")->click();
        QVERIFY(itens->acted());
        tocar(filho<QListWidget>(tela, "ListPedidos"), 1);
        itens = testsupport::whenModal<TFormPedidoItens>(registrar);
        filho<QPushButton>(tela, "BtnSelecionar")->click();
        QVERIFY(itens->acted());
        QCOMPARE(filtros, (QStringList{QStringLiteral("CodPedido = 8"), QStringLiteral("CodPedido = 3")}));
        QCOMPARE(f->carga.cdsPedidoItem.recordCount(), 1); // the filter outlives the screen
    }
};

QTEST_MAIN(TstPedido)
#include "tst_pedido.moc"
