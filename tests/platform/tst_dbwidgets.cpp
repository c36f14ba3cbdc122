/*
 * Checks that a grid and single-value controls bound to a Dataset through a DataSource stay in
 * step with it in both directions. Before each test init() builds a fresh dataset, source and
 * grid, and cleanup() deletes them. The tests then change the dataset and read the controls, or
 * send keys and clicks to the grid and read the dataset. Expected row numbers follow the CodItem
 * order, not the order in which records were added.
 */
#include "dataset.h"
#include "datasource.h"
#include "dbedit.h"
#include "dbgrid.h"
#include "dbtext.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QSignalSpy>
#include <QStyledItemDelegate>
#include <QTest>

using namespace platform;

namespace {

QList<FieldDef> itemColumns() {
    return {{"CodItem", FieldType::Text, 30}, {"Nome", FieldType::Text, 75}, {"Saldo", FieldType::Number}};
}

// Runs the whole append, set and post cycle, so a grid already bound to the dataset has to follow
// each step. The record ends up where the index order puts it, which need not be last.
void addItem(Dataset& ds, const QString& cod, const QString& nome, double saldo) {
    ds.append();
    ds.fieldByName("CodItem").setAsString(cod);
    ds.fieldByName("Nome").setAsString(nome);
    ds.fieldByName("Saldo").setAsFloat(saldo);
    ds.post();
}

// Reads the display role, so a number comes back as formatted text, not as a double.
QString cell(const DBGrid& grid, int row, int column) {
    return grid.model()->index(row, column).data().toString();
}

// Counts how often the grid measures a cell, the costly part of fitting a row to its text.
class MeasuringDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Mutable because sizeHint() is const; a test sets it back to zero before the step it wants to
    // count.
    mutable int measured = 0;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        ++measured;
        return QStyledItemDelegate::sizeHint(option, index);
    }
};

// Gives -1 both for no selection and for several rows, so a match with a row number also proves
// that no other row is selected.
int selectedRow(const DBGrid& grid) {
    const QModelIndexList rows = grid.selectionModel()->selectedRows();
    return rows.size() == 1 ? rows.first().row() : -1;
}

} // namespace

class TestDbWidgets : public QObject {
    Q_OBJECT
private slots:
    // Fixes "," as the decimal mark and "." as the thousands separator, whatever the locale of the
    // machine running the tests.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }
    void init();
    void cleanup();

    void gridShowsVisibleRows();
    void gridFollowsDatasetChanges();
    void gridAndCurrentRecordFollowEachOther();
    void gridRowColour();
    void gridRowsFitLongText();
    void longLogMeasuresOnlyTheRowsOnScreen();
    void singleValueControlsFollowCurrentRecord();
    void controlsFollowDataSourceRebinding();

private:
    // Owned by the fixture: made anew in init() and deleted in cleanup(), so no test sees records
    // left by another.
    Dataset* items_ = nullptr;
    DataSource* source_ = nullptr;
    DBGrid* grid_ = nullptr;
};

void TestDbWidgets::init() {
    items_ = new Dataset("items", itemColumns());
    items_->open();
    items_->setIndexFieldNames("CodItem");
    // In this pattern "," and "." are symbols for grouping and decimals; the locale supplies the
    // characters shown, so 1234.5 becomes 1.234,50.
    items_->fieldByName("Saldo").setDisplayFormat("#,##0.00");
    // Added out of order on purpose: the index gives A row 0, B row 1 and C row 2. The zero saldo
    // of A is what gridRowColour() expects to see coloured.
    addItem(*items_, "B", "Bola", 1234.5);
    addItem(*items_, "A", "Arco", 0);
    addItem(*items_, "C", "Cone", 2);
    source_ = new DataSource;
    source_->setDataSet(items_);
    grid_ = new DBGrid;
    // Every change the grid's model announces, from here on, is checked against the model's contract.
    new QAbstractItemModelTester(grid_->model(), QAbstractItemModelTester::FailureReportingMode::QtTest,
                                 grid_);
    grid_->setDataSource(source_);
    // Nome gets no column here; the tests of wrapped text add it as a third one.
    grid_->addColumn("Item", "CodItem", 40);
    grid_->addColumn("Saldo", "Saldo", 70);
    grid_->resize(240, 200);
}

void TestDbWidgets::cleanup() {
    // Users go before what they use: the grid, then the source, then the dataset. DBText and
    // DBEdit objects are locals of their tests and are already gone by now.
    delete grid_;
    delete source_;
    delete items_;
}

void TestDbWidgets::gridShowsVisibleRows() {
    QAbstractItemModel* model = grid_->model();
    QCOMPARE(model->rowCount(), 3);
    QCOMPARE(model->columnCount(), 2);
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QString("Item"));
    QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QString("Saldo"));
    QCOMPARE(grid_->columnWidth(0), 40);
    QCOMPARE(grid_->columnWidth(1), 70);
    QCOMPARE(cell(*grid_, 0, 0), QString("A"));
    QCOMPARE(cell(*grid_, 1, 1), QString("1.234,50")); // with the display format
    QVERIFY(grid_->verticalHeader()->isHidden());
    QCOMPARE(grid_->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(grid_->selectionBehavior(), QAbstractItemView::SelectRows);

    // The filter renumbers what is left: C moves from row 2 to row 0.
    items_->setFilter("CodItem = C");
    items_->setFiltered(true);
    QCOMPARE(model->rowCount(), 1);
    QCOMPARE(cell(*grid_, 0, 0), QString("C"));
}

void TestDbWidgets::gridFollowsDatasetChanges() {
    QAbstractItemModel* model = grid_->model();
    items_->append(); // shown while being inserted
    QCOMPARE(model->rowCount(), 4);
    QCOMPARE(selectedRow(*grid_), 3);
    items_->fieldByName("CodItem").setAsString("AA");
    QCOMPARE(cell(*grid_, 3, 0), QString("AA"));
    items_->post(); // takes its place in the order; the selection goes with it
    QCOMPARE(cell(*grid_, 1, 0), QString("AA"));
    QCOMPARE(selectedRow(*grid_), 1);

    // The order is now A, AA, B, C, so C is row 3. Its new saldo must show before any post.
    items_->locate("CodItem", {"C"});
    items_->edit();
    items_->fieldByName("Saldo").setAsFloat(7);
    QCOMPARE(cell(*grid_, 3, 1), QString("7,00"));

    // Removes the last row while its edit is still open; the selection falls back to the new last
    // row, 2, which is B.
    items_->remove();
    QCOMPARE(model->rowCount(), 3);
    QCOMPARE(selectedRow(*grid_), 2);
    items_->emptyTable();
    QCOMPARE(model->rowCount(), 0);
    QCOMPARE(selectedRow(*grid_), -1);
}

void TestDbWidgets::gridAndCurrentRecordFollowEachOther() {
    grid_->resize(240, 60); // room for about one row: the grid has to scroll
    for (const char* cod : {"D", "E", "F", "G", "H"})
        addItem(*items_, cod, cod, 1);
    grid_->show();
    QVERIFY(QTest::qWaitForWindowExposed(grid_));

    // Three records from init() and five more make eight, so the last is row 7. Overlapping the
    // viewport is enough, as it is only about one row tall.
    items_->last();
    QCOMPARE(selectedRow(*grid_), 7);
    QVERIFY(grid_->viewport()->rect().intersects(grid_->visualRect(grid_->model()->index(7, 0))));

    items_->first();
    QCOMPARE(selectedRow(*grid_), 0);
    // Created after first(), so it counts only what the key causes. A count of 1 shows that the
    // grid and the dataset do not echo the move back to each other as a second scroll.
    QSignalSpy scrolls(items_, &Dataset::afterScroll);
    QTest::keyClick(grid_, Qt::Key_Down);
    QCOMPARE(items_->fieldByName("CodItem").asString(), QString("B"));
    QCOMPARE(scrolls.count(), 1);

    items_->first();
    // Row 2 has to be on screen, because the click goes to the centre of its rectangle in the
    // viewport.
    grid_->resize(240, 200);
    const QRect third = grid_->visualRect(grid_->model()->index(2, 1));
    QTest::mouseClick(grid_->viewport(), Qt::LeftButton, {}, third.center());
    QCOMPARE(items_->currentRow(), 2);
    QCOMPARE(items_->fieldByName("CodItem").asString(), QString("C"));
    QCOMPARE(selectedRow(*grid_), 2);

    // Clicking while a record is being edited stores it first.
    items_->edit();
    items_->fieldByName("Nome").setAsString("Cone grande");
    QTest::mouseClick(grid_->viewport(), Qt::LeftButton, {},
                      grid_->visualRect(grid_->model()->index(0, 0)).center());
    QCOMPARE(items_->state(), Dataset::State::Browse);
    QCOMPARE(items_->fieldByName("CodItem").asString(), QString("A"));
    // Browse state and record A would also result from a cancelled edit; finding the new name
    // proves that it was posted.
    QVERIFY(items_->locate("Nome", {"Cone grande"}));
}

void TestDbWidgets::gridRowColour() {
    grid_->setRowColor([](Dataset& ds, int row) {
        // An invalid QColor means the row has no colour of its own, and the model must then return
        // no background value at all, as checked for B with its saldo of 1234.5.
        return ds.valueAt(row, ds.columnIndex("Saldo")).toDouble() <= 0 ? QColor(Qt::green) : QColor();
    });
    QAbstractItemModel* model = grid_->model();
    QCOMPARE(model->index(0, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::green)); // A, saldo 0
    QVERIFY(!model->index(1, 0).data(Qt::BackgroundRole).isValid());

    // Watches from before locate() and edit(), so a count of 1 means that the field write alone
    // was announced, and for row 1 only.
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    items_->locate("CodItem", {"B"});
    items_->edit();
    items_->fieldByName("Saldo").setAsFloat(0);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().at(0).value<QModelIndex>().row(), 1);
    QCOMPARE(model->index(1, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::green));
    items_->post();

    // The selected row keeps its colour: green for B; an uncoloured row shows the view's own highlight.
    grid_->show();
    // Samples the painted pixel near the cell's top left corner to get its background rather than
    // its text.
    const auto fundo = [this](int row) {
        const QRect celula = grid_->visualRect(grid_->model()->index(row, 0));
        return grid_->viewport()->grab().toImage().pixelColor(celula.left() + 2, celula.top() + 2);
    };
    items_->locate("CodItem", {"B"});
    QCOMPARE(selectedRow(*grid_), 1);
    QCOMPARE(fundo(1), QColor(Qt::green));
    items_->locate("CodItem", {"C"});
    QCOMPARE(fundo(1), QColor(Qt::green));
    QVERIFY(fundo(2) != QColor(Qt::green));
    // C has a saldo of 2 and so no colour; differing from the base colour as well shows that it is
    // painted as selected.
    QVERIFY(fundo(2) != grid_->palette().color(QPalette::Base));
}

// One line a row by default; a grid told to fit its text wraps a long value and grows that row only.
void TestDbWidgets::gridRowsFitLongText() {
    grid_->addColumn("Nome", "Nome", 60);
    items_->locate("CodItem", {"B"});
    items_->edit();
    items_->fieldByName("Nome").setAsString("Bola de futebol oficial tamanho cinco");
    items_->post();
    grid_->show();
    QVERIFY(QTest::qWaitForWindowExposed(grid_));
    const int umaLinha = grid_->rowHeight(0);
    // The long name is already stored, so equal heights show that nothing wraps until the grid is
    // told to.
    QCOMPARE(grid_->rowHeight(1), umaLinha);

    grid_->setRowsFitText(true);
    // Retried while events are processed, so the new height need not be there as soon as the
    // setter returns.
    QTRY_VERIFY(grid_->rowHeight(1) >= 2 * grid_->fontMetrics().lineSpacing());
    QVERIFY(grid_->wordWrap());
    QVERIFY(grid_->rowHeight(0) < grid_->rowHeight(1));
}

// A log of hundreds of wrapped lines: a new line costs as much as the first did (only the rows on
// screen are measured), shows whole at the bottom, and rows scrolled to later still fit their text.
void TestDbWidgets::longLogMeasuresOnlyTheRowsOnScreen() {
    grid_->addColumn("Nome", "Nome", 60);
    // The grid is its parent and deletes it; setItemDelegate() does not take ownership.
    auto* delegate = new MeasuringDelegate(grid_);
    grid_->setItemDelegate(delegate);
    grid_->setRowsFitText(true);
    grid_->show();
    QVERIFY(QTest::qWaitForWindowExposed(grid_));
    const QString linha = "Etiqueta 40000021 : ERRO Etiqueta nao pertence ao documento 9001";
    const int duasLinhas = 2 * grid_->fontMetrics().lineSpacing();
    // Zero padding keeps text order equal to number order: Z0000 to Z0399 fill rows 3 to 402, each
    // new one at the bottom.
    for (int i = 0; i < 400; ++i)
        addItem(*items_, QString("Z%1").arg(i, 4, 10, QChar('0')), linha, i);
    const int ultima = grid_->model()->rowCount() - 1;
    QTRY_VERIFY(grid_->rowHeight(ultima) >= duasLinhas);

    // Counts from here only. Z9999 sorts after Z0399, so it lands in row 403, which is ultima + 1.
    delegate->measured = 0;
    addItem(*items_, "Z9999", linha, 0);
    QTRY_VERIFY(grid_->rowHeight(ultima + 1) >= duasLinhas);
    // Measuring all 404 rows of three columns would take 1212 calls, so staying under 100 rules
    // out a pass over the whole log.
    QVERIFY2(delegate->measured < 100, qPrintable(QString("%1 cells measured").arg(delegate->measured)));
    QVERIFY(grid_->viewport()->rect().contains(grid_->visualRect(grid_->currentIndex())));

    grid_->scrollToTop();
    // Row 5 is Z0002, a long line far above the rows last on screen.
    QTRY_VERIFY(grid_->rowHeight(5) >= duasLinhas);
}

void TestDbWidgets::singleValueControlsFollowCurrentRecord() {
    DBText nome;
    nome.setDataSource(source_);
    nome.setDataField("Nome");
    DBEdit saldo;
    saldo.setDataSource(source_);
    saldo.setDataField("Saldo");
    QVERIFY(saldo.isReadOnly());

    items_->first();
    QCOMPARE(nome.text(), QString("Arco"));
    QCOMPARE(saldo.text(), QString("0,00"));
    items_->next();
    QCOMPARE(nome.text(), QString("Bola"));
    QCOMPARE(saldo.text(), QString("1.234,50"));

    items_->edit();
    items_->fieldByName("Nome").setAsString("<b>Bola</b>"); // shown as written, not as markup
    QCOMPARE(nome.text(), QString("<b>Bola</b>"));
    QCOMPARE(nome.textFormat(), Qt::PlainText);
    items_->cancel();
    QCOMPARE(nome.text(), QString("Bola"));

    QTest::mouseClick(grid_->viewport(), Qt::LeftButton, {},
                      grid_->visualRect(grid_->model()->index(2, 0)).center());
    QCOMPARE(nome.text(), QString("Cone"));

    // A record being inserted has an empty name; cancelling it returns to C, the record that was
    // current before.
    items_->append();
    QCOMPARE(nome.text(), QString());
    items_->cancel();
    QCOMPARE(nome.text(), QString("Cone"));
    items_->emptyTable();
    QCOMPARE(nome.text(), QString());
    // With no record at all the text is empty, unlike the 0,00 shown for a stored zero.
    QCOMPARE(saldo.text(), QString());
}

void TestDbWidgets::controlsFollowDataSourceRebinding() {
    DBText nome;
    nome.setDataField("Nome"); // field first, source later
    nome.setDataSource(source_);
    items_->first();
    QCOMPARE(nome.text(), QString("Arco"));

    auto* other = new Dataset("other", itemColumns());
    other->open();
    addItem(*other, "Z", "Zebra", 5);
    // Only the source is told of the new dataset; the label and the grid must pick it up through
    // the source.
    source_->setDataSet(other);
    QCOMPARE(nome.text(), QString("Zebra"));
    QCOMPARE(grid_->model()->rowCount(), 1);
    QCOMPARE(cell(*grid_, 0, 0), QString("Z"));
    QCOMPARE(selectedRow(*grid_), 0);

    // Deleted while still bound: the source must fall back to null and its controls must empty
    // themselves.
    delete other;
    QCOMPARE(source_->dataSet(), nullptr);
    QCOMPARE(nome.text(), QString());
    QCOMPARE(grid_->model()->rowCount(), 0);

    // A field name the dataset lacks leaves the label empty, even once a dataset with a current
    // record is back.
    nome.setDataField("NoSuchColumn");
    source_->setDataSet(items_);
    QCOMPARE(nome.text(), QString());
}

QTEST_MAIN(TestDbWidgets)
#include "tst_dbwidgets.moc"
