#pragma once

#include <QColor>
#include <QPointer>
#include <QTableView>

#include <functional>
#include <initializer_list>
#include <utility>

namespace platform {

// A read-only grid of a table's rows (a RowTable, or a filter over one): one row selected at a time,
// chosen by the operator or by the screen. Rows are named by their row in the table underneath
// (the source row), whatever filters lie between, so a screen acts on a row of its data, never on
// the view's position.
class Grid : public QTableView {
    Q_OBJECT
public:
    // Background of a source row; an invalid colour keeps the view's own.
    using RowColor = std::function<QColor(int sourceRow)>;

    // A row a gloved finger can pick. A log whose rows fit their text (setRowsFitText) is read, not picked:
    // its rows are as tall as their text.
    static constexpr int MinimumRowHeight = 28;

    explicit Grid(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;

    // Shows only these model columns, each at its width, in this order.
    void showColumns(std::initializer_list<std::pair<int, int>> columnsAndWidths);
    // A coloured row keeps its colour when selected, with black text.
    void setRowColor(RowColor rowColor);
    QColor rowColor(const QModelIndex& index) const;
    // Long texts wrap onto more lines and each row grows to show all of its text (a log of messages);
    // off, every row is one line high.
    void setRowsFitText(bool on);
    // The least it shows on a crowded screen: its header and this many rows, and it scrolls to the rest.
    // Measured with the font and model it has now.
    void setMinimumRows(int rows);
    // A log: a row added at the end is selected and shown.
    void setFollowsNewRows(bool on) { followsNewRows_ = on; }

    // The source row selected; -1 when none is.
    int selectedSourceRow() const;
    // Selects and shows that source row; clears the selection when it is not in view (-1, or filtered).
    void selectSourceRow(int sourceRow);
    // The same, done when the window is next painted (at once while the grid is not shown): of many calls
    // between two paints only the last selects, scrolls and tells sourceRowSelected. A burst of scans then
    // costs one selection a frame, and the screen never shows a row it has not selected.
    void selectSourceRowBeforePaint(int sourceRow);
    // The source row of a view's index, through every filter between; -1 for an invalid index.
    int sourceRowOf(const QModelIndex& index) const;

signals:
    // The operator (or selectSourceRow) selected another row; -1 when the selection went.
    void sourceRowSelected(int sourceRow);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QModelIndex viewIndexOf(int sourceRow) const;
    // Fitting rows to their text measures only the rows on screen, once the event loop turns: measuring
    // every row on each change made each new line of a long log cost more than the one before.
    void fitRowsLater(bool keepCurrentInView);
    void fitVisibleRows();

    RowColor rowColor_;
    bool rowsFitText_ = false;
    bool followsNewRows_ = false;
    bool fitPending_ = false;
    bool fitKeepsCurrentInView_ = false;
    int rowToSelect_ = -1;
    bool selectionPending_ = false;
    QPointer<QWidget> watchedWindow_; // where the paint that selects is awaited
};

} // namespace platform
