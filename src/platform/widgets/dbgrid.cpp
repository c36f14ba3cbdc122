#include "dbgrid.h"

#include "dataset.h"
#include "datasourcelink.h"
#include "errorhandler.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <utility>

namespace platform {

namespace {

// A row the colour hook paints keeps its colour when selected, with black text.
class RowColorDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!(option->state & QStyle::State_Selected) || !index.data(Qt::BackgroundRole).isValid())
            return;
        option->state &= ~QStyle::State_Selected;
        option->palette.setColor(QPalette::Text, Qt::black);
    }
};

} // namespace

DBGrid::DBGrid(QWidget* parent)
    : QTableView(parent)
    , model_(new DatasetModel(this))
    , source_(new DataSourceLink(this)) {
    connect(source_, &DataSourceLink::dataSetChanged, this, &DBGrid::bindDataset);
    setModel(model_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->hide();
    // One line of text per record: a small screen shows more of them.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    setWordWrap(false);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { rowSelected(current); });
    // A reset drops the selection: put it back on the current record.
    connect(model_, &QAbstractItemModel::modelReset, this, &DBGrid::showCurrent);
    // A reset also forgets every row's height; a changed text may need another.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { fitRowsLater(true); });
    connect(model_, &QAbstractItemModel::dataChanged, this, [this] { fitRowsLater(false); });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { fitRowsLater(false); });
}

void DBGrid::setDataSource(DataSource* source) {
    source_->setDataSource(source);
}

DataSource* DBGrid::dataSource() const {
    return source_->dataSource();
}

void DBGrid::bindDataset() {
    Dataset* dataset = source_->dataSet();
    if (boundDataset_)
        disconnect(boundDataset_, nullptr, this, nullptr);
    boundDataset_ = dataset;
    if (dataset)
        connect(dataset, &Dataset::currentChanged, this, &DBGrid::showCurrent);
    model_->setDataset(dataset);
    showCurrent();
}

void DBGrid::addColumn(const QString& title, const QString& field, int width) {
    model_->addColumn(title, field, width);
    setColumnWidth(model_->columnCount() - 1, width);
    showCurrent();
}

void DBGrid::setRowColor(DatasetModel::RowColor rowColor) {
    if (dynamic_cast<RowColorDelegate*>(itemDelegate()) == nullptr)
        setItemDelegate(new RowColorDelegate(this));
    model_->setRowColor(std::move(rowColor));
}

void DBGrid::setRowsFitText(bool on) {
    setWordWrap(on);
    rowsFitText_ = on;
    if (on)
        fitRowsLater(true);
    else
        verticalHeader()->reset(); // every row back to one line
}

void DBGrid::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    fitRowsLater(false); // other widths wrap otherwise, and more rows may show
}

void DBGrid::fitRowsLater(bool keepCurrentInView) {
    if (!rowsFitText_)
        return;
    fitKeepsCurrentInView_ = fitKeepsCurrentInView_ || keepCurrentInView;
    if (fitPending_)
        return;
    fitPending_ = true;
    QMetaObject::invokeMethod(this, &DBGrid::fitVisibleRows, Qt::QueuedConnection);
}

void DBGrid::fitVisibleRows() {
    fitPending_ = false;
    const bool keepCurrent = std::exchange(fitKeepsCurrentInView_, false);
    const int rows = model_->rowCount();
    if (!rowsFitText_ || rows == 0 || model_->columnCount() == 0)
        return;
    auto fit = [this, rows] {
        const int first = qMax(0, rowAt(0));
        const int last = rowAt(viewport()->height() - 1);
        for (int row = first; row <= (last < 0 ? rows - 1 : last); ++row)
            resizeRowToContents(row);
    };
    const QSignalBlocker quiet(verticalScrollBar()); // our own scrolling needs no second pass
    fit();
    // Rows that grew may have pushed the current one out of view: show it again and fit what shows then,
    // until it stays (each round measures one screen at most).
    const QModelIndex current = currentIndex();
    for (int round = 0; keepCurrent && current.isValid() && round < 4; ++round) {
        const QRect shown = visualRect(current);
        if (viewport()->rect().contains(shown))
            break;
        updateGeometries(); // the scroll range follows the new heights
        scrollTo(current);
        fit();
    }
}

void DBGrid::showCurrent() {
    const int row = boundDataset_ ? boundDataset_->currentRow() : -1;
    following_ = true;
    if (row < 0 || model_->columnCount() == 0) {
        selectionModel()->clear();
    } else {
        const QModelIndex at = model_->index(row, qMax(0, currentIndex().column()));
        selectionModel()->setCurrentIndex(at,
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(at);
    }
    following_ = false;
}

void DBGrid::rowSelected(const QModelIndex& current) {
    if (following_ || !current.isValid() || !boundDataset_ || current.row() == boundDataset_->currentRow())
        return;
    // Moving posts a pending record and runs after-scroll handlers: either may fail.
    guarded([this, row = current.row()] { boundDataset_->moveTo(row); });
    if (boundDataset_ && boundDataset_->currentRow() != current.row())
        showCurrent();
}

} // namespace platform
