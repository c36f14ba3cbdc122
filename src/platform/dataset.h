#pragma once

#include "displayformat.h"
#include "field.h"

#include <QList>
#include <QObject>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

// An in-memory table with typed columns and a cursor, in the manner of a client dataset:
// browse/edit/insert states, an optional ordering index, locate, a "Column = value" filter,
// display formats, and signals for views.
//
// Cursor rules worth knowing:
// - Moving the cursor, changing the index or the filter while a record is being edited or inserted
//   posts it first.
// - A record being inserted is shown at the end of the visible rows and takes its place in the order
//   when posted; the cursor stays on it (unless the filter then hides it: its visible neighbour
//   becomes current).
// - eof()/bof() are set by next()/prior() past the ends, and on an empty table.
// - afterScroll is raised after first/last/moveTo/locate (found)/append/remove/emptyTable/
//   deleteVisible and filter changes, after next/prior when they moved, and whenever a post or a
//   cancel leaves another record current.
//
// Reading through a const Dataset: fieldByName() const gives a read-only Field.
//
// A table belongs to the GUI thread: only its column definitions (name, fieldDefs, columnIndex,
// fieldByName), which never change, may be read from another one. In builds with thread checks, any
// other operation, or a Field's read or write, called from another thread stops the program.
class Dataset : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };

    Dataset(const QString& name, const QList<FieldDef>& fields, QObject* parent = nullptr);
    ~Dataset() override;

    QString name() const { return name_; }
    const QList<FieldDef>& fieldDefs() const { return defs_; }
    int columnIndex(const QString& name) const;         // -1 if none
    Field fieldByName(const QString& name);             // throws DatasetError for an unknown name
    const Field fieldByName(const QString& name) const; // read-only handle

    void open();
    bool isOpen() const;
    void close(); // drops every record
    State state() const;
    bool isEditing() const;

    void append();
    void edit(); // no-op while already editing or inserting
    void post();
    void cancel();
    void remove();
    bool locate(const QString& columns, const QVariantList& values);
    void first();
    void next();
    void prior();
    void last();
    bool eof() const;
    bool bof() const;
    bool isEmpty() const;
    int recordCount() const;

    void emptyTable();
    void deleteVisible();
    // Appends rows given as values in column order, converted as Field::setValue converts, as if each
    // were appended and posted in turn (a pending record is posted first; the last row given becomes
    // current, or its visible neighbour when the filter hides it), but sorted and shown once: a loader
    // of thousands of rows would otherwise re-sort and re-list the table for every row. All or
    // nothing: a value a column cannot take adds no row and throws DatasetError.
    void appendRecords(QList<QVariantList> rows);

    void setIndexFieldNames(const QString& columns);
    QString indexFieldNames() const;
    void setFilter(const QString& text);
    QString filter() const;
    void setFiltered(bool on);
    bool isFiltered() const;

    // For views (visible rows in table order):
    int currentRow() const;
    void moveTo(int visibleRow);
    QVariant valueAt(int visibleRow, int column) const;
    QString displayTextAt(int visibleRow, int column) const;

signals:
    void afterScroll();
    void rowsChanged();
    void valuesChanged(int visibleRow);
    void currentChanged(int visibleRow);

private:
    friend class Field;
    struct Record;
    struct FilterCondition {
        int column;
        QVariant value;
    };
    // What views saw before an operation, to tell them afterwards what changed.
    struct Snapshot {
        const Record* record;
        int row;
    };

    // Field's access to the current record
    const FieldDef& def(int column) const { return defs_.at(column); }
    QVariant currentValue(int column) const;
    void setCurrentValue(int column, const QVariant& v);
    const DisplayFormat& displayFormat(int column) const { return formats_.at(column); }
    void setDisplayFormat(int column, const QString& pattern);
    QString displayText(int column, const QVariant& stored) const;

    int requireColumn(const QString& name) const;
    QList<int> requireColumns(const QString& names) const;
    // The operation in the infinitive ("excluir"), the reason as it follows the table's name.
    [[noreturn]] void refuse(const QString& operation, const QString& reason) const;
    void requireOpen(const char* operation) const;
    void requireEditing(const QString& operation) const;
    Record* currentRecord() const;
    Snapshot snapshot() const;
    void notify(const Snapshot& before, bool rowsMoved, bool scrolled);

    bool lessInOrder(const Record& a, const Record& b) const;
    bool passesFilter(const Record& r) const;
    void rebuildVisible(const Record* keepCurrent);
    void placeInOrder(std::unique_ptr<Record> record);
    void finishPending();  // posts a pending edit or insert, without signals
    void discardPending(); // drops a pending edit or insert, without signals
    void setCursor(int row);
    // Posts a pending record, then makes the row it names current (a navigation: views are told).
    void jumpTo(const std::function<int()>& rowAfterPosting);
    std::optional<FilterCondition> parseFilter(const QString& text) const;
    void applyFilterChange(const QString& text, bool on);

    QString name_;
    QList<FieldDef> defs_;
    std::vector<DisplayFormat> formats_;
    State state_ = State::Inactive;

    std::vector<std::unique_ptr<Record>> records_; // table order: index keys, then arrival
    std::unique_ptr<Record> inserting_;            // the record in Insert state, not yet in records_
    const Record* beforeInsert_ = nullptr;         // current record when append() was called
    std::unique_ptr<Record> editBackup_;           // values of the record in Edit state before editing
    std::vector<Record*> visible_; // what passes the filter, plus the inserted record at the end
    int current_ = -1;             // index into visible_
    bool eof_ = true;
    bool bof_ = true;
    quint64 nextSeq_ = 0;

    QString indexNames_;
    QList<int> indexColumns_;
    QString filterText_;
    bool filtered_ = false;
    std::optional<FilterCondition> filterCondition_;
};

// For code that moves the cursor to change other records of a table a view shows: remembers the
// current record by its values in keyColumns ("A;B") and, when the scope ends, goes back to it if the
// cursor has left it and it is still there, so the row the operator chose stays chosen.
class KeepCurrentRecord {
public:
    KeepCurrentRecord(Dataset& dataset, const QString& keyColumns);
    ~KeepCurrentRecord();
    KeepCurrentRecord(const KeepCurrentRecord&) = delete;
    KeepCurrentRecord& operator=(const KeepCurrentRecord&) = delete;

private:
    QVariantList currentKey() const; // empty when there is no current record

    Dataset& dataset_;
    QString keyColumns_;
    QVariantList key_;
};

} // namespace platform
