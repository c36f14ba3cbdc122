#include "grid.h"

#include "selectionpalette.h"

#include <QAbstractProxyModel>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>
#include <utility>

namespace platform {

namespace {

class RowColorDelegate : public QStyledItemDelegate {
public:
    explicit RowColorDelegate(Grid* grid)
        : QStyledItemDelegate(grid)
        , grid_(grid) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const QColor color = grid_->rowColor(index);
        if (!color.isValid())
            return;
        option->backgroundBrush = color;
        if (option->state & QStyle::State_Selected) {
            option->state &= ~QStyle::State_Selected;
            option->palette.setColor(QPalette::Text, Qt::black);
        }
    }

private:
    Grid* grid_;
};

} // namespace

Grid::Grid(QWidget* parent)
    : QTableView(parent) {
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    keepSelectionVisible(this);
    verticalHeader()->hide();
    // Tab reaches it; a tap picks a row and leaves the focus where the scanner types.
    setFocusPolicy(Qt::TabFocus);
    // One line of text per record, tall enough to pick with a gloved finger.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(std::max(MinimumRowHeight, fontMetrics().height() + 4));
    setWordWrap(false);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { fitRowsLater(false); });
}

void Grid::setModel(QAbstractItemModel* newModel) {
    if (model())
        disconnect(model(), nullptr, this, nullptr);
    QTableView::setModel(newModel);
    if (!newModel)
        return;
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { emit sourceRowSelected(sourceRowOf(current)); });
    // A reset forgets every row's height; a changed text may need another.
    connect(newModel, &QAbstractItemModel::modelReset, this, [this] { fitRowsLater(true); });
    connect(newModel, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int, int last) {
        if (followsNewRows_ && last == model()->rowCount() - 1)
            selectSourceRow(sourceRowOf(model()->index(last, 0)));
        fitRowsLater(true);
    });
    connect(newModel, &QAbstractItemModel::dataChanged, this, [this] { fitRowsLater(false); });
}

void Grid::setMinimumRows(int rows) {
    const int header = horizontalHeader()->isHidden() ? 0 : horizontalHeader()->sizeHint().height();
    setMinimumHeight(header + rows * verticalHeader()->defaultSectionSize() + 2 * frameWidth());
}

void Grid::showColumns(std::initializer_list<std::pair<int, int>> columnsAndWidths) {
    QHeaderView* header = horizontalHeader();
    for (int column = 0; column < (model() ? model()->columnCount() : 0); ++column)
        setColumnHidden(column, true);
    int visual = 0;
    for (const auto& [column, width] : columnsAndWidths) {
        setColumnHidden(column, false);
        setColumnWidth(column, width);
        header->moveSection(header->visualIndex(column), visual++);
    }
}

void Grid::setRowColor(RowColor rowColor) {
    rowColor_ = std::move(rowColor);
    if (dynamic_cast<RowColorDelegate*>(itemDelegate()) == nullptr)
        setItemDelegate(new RowColorDelegate(this));
    viewport()->update();
}

QColor Grid::rowColor(const QModelIndex& index) const {
    const int row = sourceRowOf(index);
    return rowColor_ && row >= 0 ? rowColor_(row) : QColor();
}

void Grid::setRowsFitText(bool on) {
    setWordWrap(on);
    rowsFitText_ = on;
    if (on)
        fitRowsLater(true);
    else
        verticalHeader()->reset(); // every row back to one line
}

void Grid::selectSourceRowBeforePaint(int sourceRow) {
    if (!isVisible()) {
        selectSourceRow(sourceRow);
        return;
    }
    rowToSelect_ = sourceRow;
    if (selectionPending_)
        return;
    selectionPending_ = true;
    if (watchedWindow_ != window()) {
        if (watchedWindow_)
            watchedWindow_->removeEventFilter(this);
        watchedWindow_ = window();
        watchedWindow_->installEventFilter(this);
    }
    // A paint is due whatever else the scan changed.
    viewport()->update();
}

bool Grid::eventFilter(QObject* watched, QEvent* event) {
    // Selected before the window's paint begins, so that this very paint shows it.
    if (watched == watchedWindow_ && event->type() == QEvent::UpdateRequest && selectionPending_)
        selectSourceRow(rowToSelect_);
    return QTableView::eventFilter(watched, event);
}

int Grid::sourceRowOf(const QModelIndex& index) const {
    QModelIndex at = index;
    while (at.isValid()) {
        const auto* proxy = qobject_cast<const QAbstractProxyModel*>(at.model());
        if (!proxy)
            return at.row();
        at = proxy->mapToSource(at);
    }
    return -1;
}

QModelIndex Grid::viewIndexOf(int sourceRow) const {
    if (!model() || sourceRow < 0)
        return {};
    // The chain of proxies from the view down to the table, then back up.
    QList<const QAbstractProxyModel*> proxies;
    const QAbstractItemModel* bottom = model();
    while (const auto* proxy = qobject_cast<const QAbstractProxyModel*>(bottom)) {
        proxies.prepend(proxy);
        bottom = proxy->sourceModel();
    }
    if (!bottom || sourceRow >= bottom->rowCount())
        return {};
    QModelIndex at = bottom->index(sourceRow, 0);
    for (const QAbstractProxyModel* proxy : proxies)
        at = proxy->mapFromSource(at);
    return at;
}

int Grid::selectedSourceRow() const {
    return selectionModel() ? sourceRowOf(selectionModel()->currentIndex()) : -1;
}

void Grid::selectSourceRow(int sourceRow) {
    selectionPending_ = false; // this choice is the newer one
    if (!selectionModel())
        return;
    const QModelIndex at = viewIndexOf(sourceRow);
    if (!at.isValid()) {
        selectionModel()->clear();
        return;
    }
    int column = currentIndex().isValid() ? currentIndex().column() : 0;
    while (column < model()->columnCount() - 1 && isColumnHidden(column))
        ++column;
    const QModelIndex cell = at.sibling(at.row(), column);
    selectionModel()->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(cell);
}

void Grid::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    // Made shorter (a longer message above it, say), the grid keeps the selected row in view.
    if (event->size().height() < event->oldSize().height() && currentIndex().isValid())
        scrollTo(currentIndex());
    fitRowsLater(false); // other widths wrap otherwise, and more rows may show
}

void Grid::fitRowsLater(bool keepCurrentInView) {
    if (!rowsFitText_)
        return;
    fitKeepsCurrentInView_ = fitKeepsCurrentInView_ || keepCurrentInView;
    if (fitPending_)
        return;
    fitPending_ = true;
    QMetaObject::invokeMethod(this, &Grid::fitVisibleRows, Qt::QueuedConnection);
}

void Grid::fitVisibleRows() {
    fitPending_ = false;
    const bool keepCurrent = std::exchange(fitKeepsCurrentInView_, false);
    const int rows = model() ? model()->rowCount() : 0;
    if (!rowsFitText_ || rows == 0 || model()->columnCount() == 0)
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
        if (viewport()->rect().contains(visualRect(current)))
            break;
        updateGeometries(); // the scroll range follows the new heights
        scrollTo(current);
        fit();
    }
}

} // namespace platform
