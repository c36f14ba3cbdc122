/*
 * Checks a keyed table model, a row filter laid over it and the grid that shows either of them.
 * Most tests fill the model with a small list of rows, change it or the filter's condition, and
 * then read the result back through row lookups, model signals or the grid's selection. Row
 * numbers mean different things at each layer: the model and the filter's condition count source
 * rows, while the grid's own indexes count the rows left after filtering. The grid tests that
 * depend on painting or layout first show the window and wait until it is exposed.
 */
#include "grid.h"
#include "rowfilter.h"
#include "rowtable.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QSignalSpy>
#include <QStyledItemDelegate>
#include <QTest>

#include <memory>

using namespace platform;

namespace {

struct Item {
    QString codigo;
    QString nome;
    double saldo = 0;
};

using Itens = KeyedRowTable<Item, QString>;

// Each column is a title, a function giving the cell's text and, for the last one, an alignment.
// The tests refer to columns by position here: 0 is the code, 1 the name, 2 the balance.
QList<Itens::Column> colunas() {
    return {{QStringLiteral("Código"), [](const Item& i) { return i.codigo; }},
            {QStringLiteral("Item"), [](const Item& i) { return i.nome; }},
            {QStringLiteral("Saldo"), [](const Item& i) { return QString::number(i.saldo); },
             Qt::AlignRight | Qt::AlignVCenter}};
}

// Rows are keyed by codigo. They go in through assign after construction, so a call without
// arguments gives a table with no rows.
std::unique_ptr<Itens> tabela(std::vector<Item> linhas = {}) {
    auto t = std::make_unique<Itens>(
        QStringLiteral("itens"), [](const Item& i) { return i.codigo; }, colunas());
    t->assign(std::move(linhas));
    return t;
}

// Shows the grid at that height and waits until it is on screen.
bool mostrada(Grid& grid, int altura) {
    grid.resize(200, altura);
    grid.show();
    return QTest::qWaitForWindowExposed(&grid);
}

// Whether the grid's selected row lies within what it shows.
bool selecionadaAVista(const Grid& grid) {
    // The whole cell has to fit: a row cut off at the edge counts as out of view. Without a
    // current index the rectangle is null, and the answer is false.
    return grid.viewport()->rect().contains(grid.visualRect(grid.currentIndex()));
}

// The zero balances sit at rows 1 and 3, apart from each other. A condition on them therefore
// removes two separate runs, and a filter on positive balances keeps source rows 0, 2 and 4.
std::vector<Item> cinco() {
    return {{"A", "a", 1}, {"B", "b", 0}, {"C", "c", 2}, {"D", "d", 0}, {"E", "e", 3}};
}

// Counts how often a view measures a cell, the costly part of fitting a row to its text.
class MeasuringDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Mutable because sizeHint is const and still has to count.
    mutable int measured = 0;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        ++measured;
        return QStyledItemDelegate::sizeHint(option, index);
    }
};

} // namespace

// Qt Test runs each private slot as a test; a slot ending in _data supplies the rows for the one
// of the same name.
class TestRowTable : public QObject {
    Q_OBJECT
private slots:
    void keyFindsRowAfterEveryKindOfChange_data();
    void keyFindsRowAfterEveryKindOfChange();
    void firstOfDuplicateKeysIsFound();
    void changeTellsViewsOfThatRowOnly();
    void modelPassesQtsModelTester();
    void filterFollowsItsConditionAndChanges();
    void gridNamesSourceRowsThroughFilter();
    void gridColoursRowsAndKeepsColourWhenSelected();
    void gridShowsChosenColumnsInOrder();
    void gridFitsOnlyVisibleRows();
    void gridSelectsBeforeItsWindowPaints();
    void gridShortenedKeepsSelectedRowInView();
};

void TestRowTable::keyFindsRowAfterEveryKindOfChange_data() {
    QTest::addColumn<QString>("mudanca");
    QTest::addColumn<QString>("esperado"); // key:row pairs; key:-1 for a missing one
    QTest::newRow("assign") << ""
                            << "A:0 C:2 E:4 Z:-1";
    QTest::newRow("append") << "append Z"
                            << "A:0 E:4 Z:5";
    // B moves from 1 to 2 and E from 4 to 5, so keys behind the insertion must be found at their
    // shifted rows.
    QTest::newRow("insert") << "insert Z at 1"
                            << "A:0 Z:1 B:2 E:5";
    QTest::newRow("removeAt") << "removeAt 1"
                              << "A:0 B:-1 C:1 E:3";
    // Without B and D, C moves up one row (2 to 1) and E two (4 to 2).
    QTest::newRow("removeWhere runs") << "removeWhere saldo0"
                                      << "A:0 B:-1 C:1 D:-1 E:2";
    QTest::newRow("removeWhere all") << "removeWhere all"
                                     << "A:-1 E:-1";
    QTest::newRow("clear") << "clear"
                           << "A:-1";
}

void TestRowTable::keyFindsRowAfterEveryKindOfChange() {
    QFETCH(QString, mudanca);
    QFETCH(QString, esperado);
    auto t = tabela(cinco());
    // Attached before the change, so the signals the change emits are checked too, not just the
    // final rows.
    QAbstractItemModelTester tester(t.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    if (mudanca == "append Z")
        QCOMPARE(t->append({"Z", "z", 9}), 5);
    else if (mudanca == "insert Z at 1")
        QCOMPARE(t->insert(1, {"Z", "z", 9}), 1);
    else if (mudanca == "removeAt 1")
        t->removeAt(1);
    else if (mudanca == "removeWhere saldo0")
        QCOMPARE(t->removeWhere([](const Item& i) { return i.saldo == 0; }), 2);
    else if (mudanca == "removeWhere all")
        QCOMPARE(t->removeWhere([](const Item&) { return true; }), 5);
    else if (mudanca == "clear")
        t->clear();
    // "B:-1" splits into the key B and the row -1: indexOf must give -1 and find a null pointer.
    for (const QString& par : esperado.split(' ')) {
        const QStringList kv = par.split(':');
        QCOMPARE(t->indexOf(kv[0]), kv[1].toInt());
        // Only a key expected to be present is dereferenced.
        if (kv[1].toInt() >= 0)
            QCOMPARE(t->find(kv[0])->codigo, kv[0]);
        else
            QVERIFY(t->find(kv[0]) == nullptr);
    }
    QCOMPARE(t->rowCount(), t->size());
}

void TestRowTable::firstOfDuplicateKeysIsFound() {
    auto t = tabela({{"A", "first", 0}, {"B", "b", 0}, {"A", "second", 0}});
    QCOMPARE(t->find("A")->nome, QStringLiteral("first"));
    // This leaves B at 0 and the second A at 1. Removing the first of two equal keys must uncover
    // the later one, not lose the key.
    t->removeAt(0);
    QCOMPARE(t->find("A")->nome, QStringLiteral("second"));
    QCOMPARE(t->indexOf("A"), 1);
}

void TestRowTable::changeTellsViewsOfThatRowOnly() {
    auto t = tabela(cinco());
    // The spies start after the table is filled, so they count only what change emits.
    QSignalSpy changed(t.get(), &QAbstractItemModel::dataChanged);
    QSignalSpy reset(t.get(), &QAbstractItemModel::modelReset);
    t->change(3, [](Item& i) { i.saldo = 7; });
    QCOMPARE(t->at(3).saldo, 7.0);
    QCOMPARE(changed.size(), 1);
    // The signal's first two arguments are the corners of the changed area: row 3 from column 0 to
    // column 2, one full row.
    QCOMPARE(changed[0][0].value<QModelIndex>(), t->index(3, 0));
    QCOMPARE(changed[0][1].value<QModelIndex>(), t->index(3, 2));
    QCOMPARE(reset.size(), 0);
    QCOMPARE(t->index(3, 2).data().toString(), QStringLiteral("7"));
    QCOMPARE(t->index(3, 2).data(Qt::TextAlignmentRole).value<Qt::Alignment>(),
             Qt::AlignRight | Qt::AlignVCenter);
    QCOMPARE(t->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Item"));
}

void TestRowTable::modelPassesQtsModelTester() {
    auto t = tabela();
    RowFilter filtro;
    filtro.setSourceModel(t.get());
    // The condition gets a source row and reads the table through a reference, so the table is
    // declared first and outlives the filter.
    filtro.setAccepts([&t](int row) { return t->at(row).saldo > 0; });
    QAbstractItemModelTester testaTabela(t.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester testaFiltro(&filtro, QAbstractItemModelTester::FailureReportingMode::QtTest);
    t->assign(cinco());
    t->append({"F", "f", 1});
    // B goes from 0 to 5 and so enters the filter; the next step removes C, which is in it,
    // together with D, which is not.
    t->change(1, [](Item& i) { i.saldo = 5; });
    t->removeWhere([](const Item& i) { return i.codigo == "C" || i.codigo == "D"; });
    t->removeAt(0);
    QCOMPARE(filtro.rowCount(), 3); // B (now 5), E, F
}

void TestRowTable::filterFollowsItsConditionAndChanges() {
    auto t = tabela(cinco());
    RowFilter filtro;
    filtro.setSourceModel(t.get());
    // Captured by reference below: assigning to it alters the condition without the filter being
    // told. At 1 it admits A, C and E.
    double minimo = 1;
    filtro.setAccepts([&](int row) { return t->at(row).saldo >= minimo; });
    QCOMPARE(filtro.rowCount(), 3);
    // A changed row enters or leaves the filter by itself.
    t->change(1, [](Item& i) { i.saldo = 1; });
    QCOMPARE(filtro.rowCount(), 4);
    t->change(0, [](Item& i) { i.saldo = 0; });
    QCOMPARE(filtro.rowCount(), 3);
    // The condition changing its mind shows after a refresh, in the table's order.
    minimo = 3;
    // Balances are now 0, 1, 2, 0 and 3, so only E reaches 3.
    filtro.refresh();
    QCOMPARE(filtro.rowCount(), 1);
    minimo = 0;
    filtro.refresh();
    // All five rows pass at 0. E, the only one left before, must be back at row 4, behind the rows
    // that returned.
    QCOMPARE(filtro.index(4, 0).data().toString(), QStringLiteral("E"));
}

void TestRowTable::gridNamesSourceRowsThroughFilter() {
    auto t = tabela(cinco());
    RowFilter filtro;
    filtro.setSourceModel(t.get());
    filtro.setAccepts([&](int row) { return t->at(row).saldo > 0; }); // A, C, E
    Grid grid;
    grid.setModel(&filtro);
    QSignalSpy escolhida(&grid, &Grid::sourceRowSelected);
    grid.selectSourceRow(4);
    QCOMPARE(grid.selectedSourceRow(), 4);
    // Source rows 0, 2 and 4 are the grid's rows 0, 1 and 2, so source row 4 is current at row 2.
    QCOMPARE(grid.currentIndex().row(), 2);
    QCOMPARE(escolhida.last().at(0).toInt(), 4);
    // A row the filter hides cannot be selected: the selection goes.
    grid.selectSourceRow(1);
    QCOMPARE(grid.selectedSourceRow(), -1);
    // The operator's move names the source row too.
    grid.setCurrentIndex(filtro.index(1, 0));
    QCOMPARE(escolhida.last().at(0).toInt(), 2);
    // Rows added before the selected one do not move the selection to another row.
    grid.selectSourceRow(2);
    t->append({"F", "f", 1});
    QCOMPARE(grid.selectedSourceRow(), 2);
}

void TestRowTable::gridColoursRowsAndKeepsColourWhenSelected() {
    auto t = tabela(cinco());
    Grid grid;
    grid.setModel(t.get());
    // An invalid QColor stands for a row without a colour of its own.
    grid.setRowColor([&](int row) { return t->at(row).saldo > 0 ? QColor(Qt::red) : QColor(); });
    QCOMPARE(grid.rowColor(t->index(0, 0)), QColor(Qt::red));
    QVERIFY(!grid.rowColor(t->index(1, 0)).isValid());
    grid.resize(200, 200);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    grid.selectSourceRow(0);
    const QImage imagem = grid.viewport()->grab().toImage();
    const QRect linha = grid.visualRect(t->index(0, 1));
    // Taken close to the cell's right edge to hit background; the selection highlight must not
    // have replaced the red.
    QCOMPARE(imagem.pixelColor(linha.right() - 2, linha.center().y()), QColor(Qt::red));
}

void TestRowTable::gridShowsChosenColumnsInOrder() {
    auto t = tabela(cinco());
    Grid grid;
    grid.setModel(t.get());
    // Each pair is a model column and its width, in display order; column 1 is not listed and must
    // be hidden.
    grid.showColumns({{2, 40}, {0, 50}});
    QVERIFY(grid.isColumnHidden(1));
    QCOMPARE(grid.columnWidth(0), 50);
    QCOMPARE(grid.horizontalHeader()->logicalIndex(0), 2);
    QCOMPARE(grid.horizontalHeader()->logicalIndex(1), 0);
    // Selecting lands on a shown column.
    grid.selectSourceRow(3);
    QVERIFY(!grid.isColumnHidden(grid.currentIndex().column()));
}

void TestRowTable::gridFitsOnlyVisibleRows() {
    std::vector<Item> muitos;
    for (int i = 0; i < 2000; ++i)
        muitos.push_back(
            {QString::number(i), QStringLiteral("uma mensagem longa que quebra em mais linhas %1").arg(i)});
    auto t = tabela(std::move(muitos));
    Grid grid;
    // The view does not take ownership of a delegate, so the grid is made its parent.
    auto* medidor = new MeasuringDelegate(&grid);
    grid.setModel(t.get());
    grid.setItemDelegate(medidor);
    grid.showColumns({{1, 120}});
    grid.setRowsFitText(true);
    grid.resize(160, 200);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QTRY_VERIFY(medidor->measured > 0);
    QTRY_VERIFY(grid.rowHeight(0) > grid.verticalHeader()->defaultSectionSize());
    // A new line at the end measures about one screen's rows, never the whole log.
    medidor->measured = 0;
    t->append({"X", QStringLiteral("mais uma")});
    grid.selectSourceRow(t->size() - 1);
    // Waiting for a first measurement keeps the upper limit below from passing merely because no
    // fitting has happened yet. The limit of 200 is far under the 2001 rows now in the table.
    QTRY_VERIFY(medidor->measured > 0);
    QVERIFY2(medidor->measured < 200, qPrintable(QString::number(medidor->measured)));
}

// Of the selections asked for between two paints only the last is made, when the window paints; a grid
// not shown selects at once; a selection made at once outdates one still waiting.
void TestRowTable::gridSelectsBeforeItsWindowPaints() {
    auto t = tabela(cinco());
    Grid escondida;
    escondida.setModel(t.get());
    escondida.selectSourceRowBeforePaint(3);
    QCOMPARE(escondida.selectedSourceRow(), 3);

    Grid grid;
    grid.setModel(t.get());
    QVERIFY(mostrada(grid, 80));
    grid.selectSourceRow(0);
    // Created after row 0 is selected, so the single signal expected later belongs to the delayed
    // selection.
    QSignalSpy escolhida(&grid, &Grid::sourceRowSelected);
    for (int linha : {1, 2, 4})
        grid.selectSourceRowBeforePaint(linha);
    // No events have been processed since the three requests, so nothing has painted and row 0 is
    // still selected.
    QCOMPARE(grid.selectedSourceRow(), 0);
    QTRY_COMPARE(grid.selectedSourceRow(), 4);
    QCOMPARE(escolhida.size(), 1);
    QCOMPARE(escolhida.first().at(0).toInt(), 4);
    // Shown as selected in that very paint, scrolled into view.
    QVERIFY(selecionadaAVista(grid));

    grid.selectSourceRowBeforePaint(1);
    grid.selectSourceRow(2);
    // Qt uses this event to have a window repaint. Sending it directly makes the paint step run
    // now; if the request for row 1 were still waiting, it would replace row 2 here.
    QEvent pintura(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(&grid, &pintura);
    QCOMPARE(grid.selectedSourceRow(), 2);
    QCOMPARE(escolhida.last().at(0).toInt(), 2);
}

void TestRowTable::gridShortenedKeepsSelectedRowInView() {
    auto t = tabela(cinco());
    Grid grid;
    grid.setModel(t.get());
    QVERIFY(mostrada(grid, 250));
    grid.selectSourceRow(4);
    QVERIFY(selecionadaAVista(grid));
    // The check follows without a turn of the event loop, so the row must be back in view by the
    // time resize returns.
    grid.resize(200, 90);
    QVERIFY(selecionadaAVista(grid));
}

QTEST_MAIN(TestRowTable)
#include "tst_rowtable.moc"
