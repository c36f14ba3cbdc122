#include "dataset.h"
#include "datasetmodel.h"

#include <QAbstractItemModelTester>
#include <QTest>

#include <functional>
#include <memory>

using namespace platform;

using DatasetOp = std::function<void(Dataset&)>;
Q_DECLARE_METATYPE(DatasetOp)

namespace {

QList<FieldDef> lineColumns() {
    return {{"ID", FieldType::Integer}, {"Palete", FieldType::Integer}, {"Mensagem", FieldType::Text, 50}};
}

void addLine(Dataset& ds, int id, int palete, const QString& mensagem) {
    ds.append();
    ds.fieldByName("ID").setAsInteger(id);
    ds.fieldByName("Palete").setAsInteger(palete);
    ds.fieldByName("Mensagem").setAsString(mensagem);
    ds.post();
}

// Ids 1 to 5 in ID order; pallets 7 and 8; messages in the reverse order of the ids.
void fillLines(Dataset& ds) {
    ds.open();
    ds.setIndexFieldNames("ID");
    addLine(ds, 4, 8, "b");
    addLine(ds, 1, 7, "e");
    addLine(ds, 3, 7, "c");
    addLine(ds, 2, 8, "d");
    addLine(ds, 5, 9, "a");
}

QList<int> ids(const Dataset& ds) {
    QList<int> seen;
    for (int row = 0; row < ds.recordCount(); ++row)
        seen << ds.valueAt(row, ds.columnIndex("ID")).toInt();
    return seen;
}

// What a view that follows the model's signals shows: rebuilt on a reset, patched on row insertions,
// removals and data changes. A change the model does not announce leaves it behind the dataset.
class ModelMirror {
public:
    explicit ModelMirror(QAbstractItemModel* model)
        : model_(model) {
        auto reload = [this] {
            rows.clear();
            for (int row = 0; row < model_->rowCount(); ++row)
                rows.append(rowAt(row));
        };
        QObject::connect(model, &QAbstractItemModel::modelReset, &context_, reload);
        QObject::connect(model, &QAbstractItemModel::layoutChanged, &context_, reload);
        QObject::connect(model, &QAbstractItemModel::columnsInserted, &context_, reload);
        QObject::connect(model, &QAbstractItemModel::rowsInserted, &context_,
                         [this](const QModelIndex&, int first, int last) {
                             for (int row = first; row <= last; ++row)
                                 rows.insert(row, rowAt(row));
                         });
        QObject::connect(
            model, &QAbstractItemModel::rowsRemoved, &context_,
            [this](const QModelIndex&, int first, int last) { rows.remove(first, last - first + 1); });
        QObject::connect(model, &QAbstractItemModel::dataChanged, &context_,
                         [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                             for (int row = topLeft.row(); row <= bottomRight.row() && row < rows.size();
                                  ++row)
                                 rows[row] = rowAt(row);
                         });
        reload();
    }

    QList<QStringList> rows;

private:
    QStringList rowAt(int row) const {
        QStringList cells;
        for (int column = 0; column < model_->columnCount(); ++column)
            cells << model_->index(row, column).data().toString();
        return cells;
    }

    QAbstractItemModel* model_;
    QObject context_;
};

} // namespace

class TestDatasetModel : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }
    void init();
    void cleanup();

    void followsDataset_data();
    void followsDataset();
    void rowColourWithoutColumns();
    void datasetReplacedAndDestroyed();

private:
    // The view's rows must be the dataset's visible rows, cell by cell.
    void verifyMatchesDataset();

    std::unique_ptr<Dataset> lines_;
    std::unique_ptr<DatasetModel> model_;
    std::unique_ptr<QAbstractItemModelTester> tester_;
    std::unique_ptr<ModelMirror> mirror_;
};

void TestDatasetModel::init() {
    lines_ = std::make_unique<Dataset>("lines", lineColumns());
    fillLines(*lines_);
    model_ = std::make_unique<DatasetModel>();
    tester_ = std::make_unique<QAbstractItemModelTester>(
        model_.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    mirror_ = std::make_unique<ModelMirror>(model_.get());
    // As a grid does it: the data source first, then the columns.
    model_->setDataset(lines_.get());
    model_->addColumn("ID", "ID", 30);
    model_->addColumn("Mensagem", "Mensagem", 100);
    model_->addColumn("Nada", "NoSuchColumn", 30);
}

void TestDatasetModel::cleanup() {
    mirror_.reset();
    tester_.reset();
    model_.reset();
    lines_.reset();
}

void TestDatasetModel::verifyMatchesDataset() {
    const Dataset& ds = *lines_;
    QCOMPARE(model_->rowCount(), ds.recordCount());
    QList<QStringList> expected;
    for (int row = 0; row < ds.recordCount(); ++row)
        expected.append({ds.displayTextAt(row, ds.columnIndex("ID")),
                         ds.displayTextAt(row, ds.columnIndex("Mensagem")), QString()});
    QCOMPARE(mirror_->rows, expected);
}

void TestDatasetModel::followsDataset_data() {
    QTest::addColumn<DatasetOp>("op");
    QTest::addColumn<QList<int>>("shownIds");

    QTest::newRow("unchanged") << DatasetOp([](Dataset&) {}) << QList<int>{1, 2, 3, 4, 5};
    QTest::newRow("append and post") << DatasetOp([](Dataset& d) { addLine(d, 6, 7, "f"); })
                                     << QList<int>{1, 2, 3, 4, 5, 6};
    QTest::newRow("append and post in the middle")
        << DatasetOp([](Dataset& d) { addLine(d, 0, 7, "z"); }) << QList<int>{0, 1, 2, 3, 4, 5};
    QTest::newRow("insert pending") << DatasetOp([](Dataset& d) {
        d.append();
        d.fieldByName("ID").setAsInteger(0);
        d.fieldByName("Mensagem").setAsString("nova");
    }) << QList<int>{1, 2, 3, 4, 5, 0};
    QTest::newRow("insert cancelled") << DatasetOp([](Dataset& d) {
        d.locate("ID", {2});
        d.append();
        d.fieldByName("ID").setAsInteger(0);
        d.cancel();
    }) << QList<int>{1, 2, 3, 4, 5};
    QTest::newRow("edit and post") << DatasetOp([](Dataset& d) {
        d.locate("ID", {3});
        d.edit();
        d.fieldByName("Mensagem").setAsString("corrigida");
        d.post();
    }) << QList<int>{1, 2, 3, 4, 5};
    QTest::newRow("edit of a key and post") << DatasetOp([](Dataset& d) {
        d.locate("ID", {2});
        d.edit();
        d.fieldByName("ID").setAsInteger(9);
        d.post();
    }) << QList<int>{1, 3, 4, 5, 9};
    QTest::newRow("edit cancelled") << DatasetOp([](Dataset& d) {
        d.locate("ID", {2});
        d.edit();
        d.fieldByName("Mensagem").setAsString("descartada");
        d.cancel();
    }) << QList<int>{1, 2, 3, 4, 5};
    QTest::newRow("delete") << DatasetOp([](Dataset& d) {
        d.locate("ID", {3});
        d.remove();
    }) << QList<int>{1, 2, 4, 5};
    QTest::newRow("delete the last row") << DatasetOp([](Dataset& d) {
        d.last();
        d.remove();
    }) << QList<int>{1, 2, 3, 4};
    QTest::newRow("emptyTable") << DatasetOp([](Dataset& d) { d.emptyTable(); }) << QList<int>{};
    QTest::newRow("filter on") << DatasetOp([](Dataset& d) {
        d.setFilter("Palete = 7");
        d.setFiltered(true);
    }) << QList<int>{1, 3};
    QTest::newRow("filter changed while on") << DatasetOp([](Dataset& d) {
        d.setFilter("Palete = 7");
        d.setFiltered(true);
        d.setFilter("Palete = 8");
    }) << QList<int>{2, 4};
    QTest::newRow("filter off") << DatasetOp([](Dataset& d) {
        d.setFilter("Palete = 7");
        d.setFiltered(true);
        d.setFiltered(false);
    }) << QList<int>{1, 2, 3, 4, 5};
    QTest::newRow("edit moves a row out of the filter") << DatasetOp([](Dataset& d) {
        d.setFilter("Palete = 7");
        d.setFiltered(true);
        d.locate("ID", {3});
        d.edit();
        d.fieldByName("Palete").setAsInteger(8);
        d.post();
    }) << QList<int>{1};
    QTest::newRow("index change") << DatasetOp([](Dataset& d) { d.setIndexFieldNames("Mensagem"); })
                                  << QList<int>{5, 4, 3, 2, 1};
    QTest::newRow("delete the visible rows") << DatasetOp([](Dataset& d) {
        d.setFilter("Palete = 8");
        d.setFiltered(true);
        d.deleteVisible();
    }) << QList<int>{};
    QTest::newRow("delete the visible rows, filter off") << DatasetOp([](Dataset& d) {
        d.setFilter("Palete = 8");
        d.setFiltered(true);
        d.deleteVisible();
        d.setFiltered(false);
    }) << QList<int>{1, 3, 5};
    QTest::newRow("display format") << DatasetOp([](Dataset& d) {
        d.fieldByName("ID").setDisplayFormat("000");
    }) << QList<int>{1, 2, 3, 4, 5};
    QTest::newRow("close") << DatasetOp([](Dataset& d) { d.close(); }) << QList<int>{};
}

// The tester checks every signal the model sends on the way; afterwards the rows a view holds match
// the dataset's.
void TestDatasetModel::followsDataset() {
    QFETCH(DatasetOp, op);
    QFETCH(QList<int>, shownIds);

    op(*lines_);
    QCOMPARE(ids(*lines_), shownIds);
    verifyMatchesDataset();
}

void TestDatasetModel::rowColourWithoutColumns() {
    DatasetModel bare;
    QAbstractItemModelTester tester(&bare, QAbstractItemModelTester::FailureReportingMode::QtTest);
    bare.setDataset(lines_.get());
    bare.setRowColor([](Dataset&, int) { return QColor(Qt::green); });
    bare.addColumn("ID", "ID", 30);
    QCOMPARE(bare.rowCount(), 5);
    QCOMPARE(bare.index(4, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::green));
}

void TestDatasetModel::datasetReplacedAndDestroyed() {
    auto other = std::make_unique<Dataset>("other", lineColumns());
    other->open();
    addLine(*other, 7, 7, "g");
    model_->setDataset(other.get());
    QCOMPARE(mirror_->rows, QList<QStringList>({{"7", "g", ""}}));

    other.reset();
    QCOMPARE(model_->dataset(), nullptr);
    QCOMPARE(model_->rowCount(), 0);
    QCOMPARE(mirror_->rows, QList<QStringList>());
}

QTEST_MAIN(TestDatasetModel)
#include "tst_datasetmodel.moc"
