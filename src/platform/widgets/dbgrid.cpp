#include "dbgrid.h"

#include "dataset.h"
#include "datasourcelink.h"
#include "errorhandler.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QStyledItemDelegate>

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
    verticalHeader()->setSectionResizeMode(on ? QHeaderView::ResizeToContents : QHeaderView::Fixed);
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
