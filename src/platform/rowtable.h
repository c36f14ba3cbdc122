#pragma once

#include "threadcheck.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QString>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace platform {

// The rows of one table, typed (a plain struct per row), and the Qt table model views show them through.
// The owner defines the columns views can show and changes rows only through this class, which tells the
// views exactly what changed: one row's values, rows added or removed, or everything replaced. A table
// belongs to the GUI thread, as its views do.
template <class Row> class RowTable : public QAbstractTableModel {
public:
    struct Column {
        QString title;
        std::function<QVariant(const Row&)> display; // what the cell shows, formatted
        // Numbers line up on the right, as the device's grids show them.
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    };

    explicit RowTable(QString name, QList<Column> columns = {}, QObject* parent = nullptr)
        : QAbstractTableModel(parent)
        , name_(std::move(name))
        , columns_(std::move(columns)) {}

    QString name() const { return name_; }

    int size() const { return int(rows_.size()); }
    bool isEmpty() const { return rows_.empty(); }
    const Row& at(int row) const {
        guiThreadOnly("at");
        return rows_.at(std::size_t(row));
    }
    const std::vector<Row>& rows() const {
        guiThreadOnly("rows");
        return rows_;
    }
    auto begin() const { return rows().begin(); }
    auto end() const { return rows_.end(); }

    // The first row from `from` on that the predicate takes; -1 when none does.
    template <class Predicate> int indexWhere(Predicate&& accepts, int from = 0) const {
        guiThreadOnly("indexWhere");
        for (int i = std::max(0, from); i < size(); ++i)
            if (accepts(rows_[std::size_t(i)]))
                return i;
        return -1;
    }

    // Adds a row at the end; its index.
    int append(Row row) {
        guiThreadOnly("append"); // named as the caller wrote it, before insert checks again
        return insert(size(), std::move(row));
    }

    // Adds a row at that index (0 to size()), for a table kept in an order; its index. Rows after it
    // move down one, which a keyed table's index follows at the cost of rebuilding it.
    int insert(int at, Row row) {
        guiThreadOnly("insert");
        beginInsertRows({}, at, at);
        rows_.insert(rows_.begin() + at, std::move(row));
        if (at == size() - 1)
            rowAdded(at);
        else
            rowsReplaced();
        endInsertRows();
        return at;
    }

    // Replaces every row at once: views are reset once, however many rows come.
    void assign(std::vector<Row> rows) {
        guiThreadOnly("assign");
        beginResetModel();
        rows_ = std::move(rows);
        rowsReplaced();
        endResetModel();
    }

    void clear() { assign({}); }

    // Changes one row in place; views repaint that row only.
    template <class Change> void change(int row, Change&& change) {
        guiThreadOnly("change");
        std::forward<Change>(change)(rows_.at(std::size_t(row)));
        rowChanged(row);
        if (!columns_.isEmpty())
            emit dataChanged(index(row, 0), index(row, int(columns_.size()) - 1));
    }

    void removeAt(int row) {
        guiThreadOnly("removeAt");
        beginRemoveRows({}, row, row);
        rows_.erase(rows_.begin() + row);
        rowsReplaced();
        endRemoveRows();
    }

    // Removes every row the predicate takes, telling views of each run of removed rows; how many went.
    template <class Predicate> int removeWhere(Predicate&& takes) {
        guiThreadOnly("removeWhere");
        int removed = 0;
        for (int end = size(); end > 0;) {
            int last = end - 1;
            while (last >= 0 && !takes(rows_[std::size_t(last)]))
                --last;
            if (last < 0)
                break;
            int first = last;
            while (first > 0 && takes(rows_[std::size_t(first - 1)]))
                --first;
            beginRemoveRows({}, first, last);
            rows_.erase(rows_.begin() + first, rows_.begin() + last + 1);
            endRemoveRows();
            removed += last - first + 1;
            end = first;
        }
        if (removed > 0)
            rowsReplaced();
        return removed;
    }

    // The model views read.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : size(); }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(columns_.size());
    }
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override {
        if (!index.isValid() || index.row() >= size() || index.column() >= columnCount())
            return {};
        const Column& column = columns_.at(index.column());
        switch (role) {
        case Qt::DisplayRole:
            return column.display ? column.display(rows_[std::size_t(index.row())]) : QVariant();
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(column.alignment);
        default:
            return {};
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
            section < columnCount())
            return columns_.at(section).title;
        return QAbstractTableModel::headerData(section, orientation, role);
    }

protected:
    // For tables that keep an index of their rows: called after each kind of change.
    virtual void rowAdded(int /*row*/) {}
    virtual void rowsReplaced() {} // any number of rows replaced, removed or moved
    virtual void rowChanged(int /*row*/) {}

    Row& mutableAt(int row) { return rows_.at(std::size_t(row)); }

private:
    void guiThreadOnly(const char* operation) const {
        COLETOR_GUI_THREAD_ONLY(QStringLiteral("Table %1: RowTable").arg(name_), operation);
        (void)operation;
    }

    QString name_;
    QList<Column> columns_;
    std::vector<Row> rows_;
};

// A table whose rows are found by a unique key (a label, an order, a pallet) in constant time, whatever
// its size. A row's key never changes once added.
template <class Row, class Key> class KeyedRowTable : public RowTable<Row> {
public:
    using KeyOf = std::function<Key(const Row&)>;

    KeyedRowTable(QString name, KeyOf keyOf, QList<typename RowTable<Row>::Column> columns = {},
                  QObject* parent = nullptr)
        : RowTable<Row>(std::move(name), std::move(columns), parent)
        , keyOf_(std::move(keyOf)) {}

    // The row of that key; -1 when there is none.
    int indexOf(const Key& key) const { return index_.value(key, -1); }
    bool contains(const Key& key) const { return index_.contains(key); }
    const Row* find(const Key& key) const {
        const int row = indexOf(key);
        return row < 0 ? nullptr : &this->at(row);
    }

protected:
    // Of rows with the same key, the first is the one found.
    void rowAdded(int row) override { addToIndex(row); }
    void rowsReplaced() override {
        index_.clear();
        index_.reserve(this->size());
        // From the last row up, each row's key written over the later rows': one lookup a row.
        for (int row = this->size() - 1; row >= 0; --row)
            index_.insert(keyOf_(this->at(row)), row);
    }
    void rowChanged(int row) override { Q_ASSERT(contains(keyOf_(this->at(row)))); }

private:
    void addToIndex(int row) {
        const Key key = keyOf_(this->at(row));
        if (!index_.contains(key))
            index_.insert(key, row);
    }

    KeyOf keyOf_;
    QHash<Key, int> index_;
};

} // namespace platform
