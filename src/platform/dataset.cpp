#include "dataset.h"

#include "threadcheck.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#define GUI_THREAD_ONLY(operation)                                                                           \
    COLETOR_GUI_THREAD_ONLY(QStringLiteral("Table %1").arg(name_), "Dataset::" operation)

namespace platform {

struct Dataset::Record {
    quint64 seq; // arrival order: breaks ties between equal index keys
    QList<QVariant> values;
};

namespace {

template <typename T> int threeWay(const T& x, const T& y) {
    return x < y ? -1 : (y < x ? 1 : 0);
}

// Index order: empty values first, numbers and dates by value, text by code unit (case-sensitive).
int compareStored(FieldType type, const QVariant& a, const QVariant& b) {
    // Stored values already have their column's type: read them in place rather than through QVariant's
    // conversions, which cost more than the comparison when thousands of rows are sorted.
    if (a.metaType() == b.metaType()) {
        switch (a.typeId()) {
        case QMetaType::Int:
            return threeWay(*static_cast<const int*>(a.constData()), *static_cast<const int*>(b.constData()));
        case QMetaType::Double:
            return threeWay(*static_cast<const double*>(a.constData()),
                            *static_cast<const double*>(b.constData()));
        case QMetaType::QString:
            return threeWay(QString::compare(*static_cast<const QString*>(a.constData()),
                                             *static_cast<const QString*>(b.constData()), Qt::CaseSensitive),
                            0);
        default:
            break;
        }
    }
    if (a.isNull() || b.isNull())
        return threeWay(!a.isNull(), !b.isNull());
    switch (type) {
    case FieldType::Integer:
        return threeWay(a.toInt(), b.toInt());
    case FieldType::Number:
        return threeWay(a.toDouble(), b.toDouble());
    case FieldType::Date:
        return threeWay(a.toDate(), b.toDate());
    case FieldType::Text:
        break;
    }
    return threeWay(QString::compare(a.toString(), b.toString(), Qt::CaseSensitive), 0);
}

// Locate matches an empty key with an empty value; a filter never does (see passesFilter).
bool sameStored(const QVariant& a, const QVariant& b) {
    return a.isNull() == b.isNull() && (a.isNull() || a == b);
}

// A value that toStored would give back unchanged: the common case of a loader's rows, spared the
// conversion.
bool alreadyStored(const FieldDef& def, const QVariant& v) {
    switch (def.type) {
    case FieldType::Integer:
        return v.typeId() == QMetaType::Int;
    case FieldType::Number:
        return v.typeId() == QMetaType::Double && std::isfinite(*static_cast<const double*>(v.constData()));
    case FieldType::Text: {
        if (v.typeId() != QMetaType::QString)
            return false;
        const QString& text = *static_cast<const QString*>(v.constData());
        return !text.isEmpty() && (def.size <= 0 || text.size() * 3 <= def.size);
    }
    case FieldType::Date:
        break;
    }
    return false;
}

} // namespace

Dataset::Dataset(const QString& name, const QList<FieldDef>& fields, QObject* parent)
    : QObject(parent)
    , name_(name)
    , defs_(fields)
    , formats_(fields.size()) {
    setObjectName(name);
    for (qsizetype i = 0; i < defs_.size(); ++i) {
        if (defs_.at(i).name.isEmpty() || columnIndex(defs_.at(i).name) != i)
            throw DatasetError(QStringLiteral("A tabela %1 tem uma coluna sem nome ou repetida: \"%2\"")
                                   .arg(name, defs_.at(i).name));
    }
}

Dataset::~Dataset() = default;

// Column names are matched without regard to case, as the device's tables do.
int Dataset::columnIndex(const QString& name) const {
    for (qsizetype i = 0; i < defs_.size(); ++i) {
        if (defs_.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

int Dataset::requireColumn(const QString& name) const {
    const int column = columnIndex(name.trimmed());
    if (column < 0)
        throw DatasetError(QStringLiteral("A tabela %1 não tem a coluna \"%2\"").arg(name_, name.trimmed()));
    return column;
}

QList<int> Dataset::requireColumns(const QString& names) const {
    QList<int> columns;
    for (const QString& name : names.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (!name.trimmed().isEmpty())
            columns.append(requireColumn(name));
    }
    return columns;
}

Field Dataset::fieldByName(const QString& name) {
    return Field(this, requireColumn(name), true);
}

const Field Dataset::fieldByName(const QString& name) const {
    return Field(this, requireColumn(name), false);
}

void Dataset::refuse(const QString& operation, const QString& reason) const {
    throw DatasetError(QStringLiteral("Não é possível %1: a tabela %2 %3").arg(operation, name_, reason));
}

void Dataset::requireOpen(const char* operation) const {
    if (!isOpen())
        refuse(QString::fromUtf8(operation), QStringLiteral("não está aberta"));
}

void Dataset::requireEditing(const QString& operation) const {
    if (!isEditing())
        refuse(operation, QStringLiteral("não está em edição nem em inclusão"));
}

Dataset::Record* Dataset::currentRecord() const {
    return current_ >= 0 ? visible_.at(current_) : nullptr;
}

Dataset::Snapshot Dataset::snapshot() const {
    return Snapshot{currentRecord(), current_};
}

void Dataset::notify(const Snapshot& before, bool rowsMoved, bool scrolled) {
    if (rowsMoved)
        emit rowsChanged();
    if (before.record != currentRecord() || before.row != current_)
        emit currentChanged(current_);
    if (scrolled)
        emit afterScroll();
}

QVariant Dataset::currentValue(int column) const {
    const Record* r = currentRecord();
    return r ? r->values.at(column) : QVariant();
}

void Dataset::setCurrentValue(int column, const QVariant& v) {
    requireEditing(QStringLiteral("alterar a coluna %1").arg(defs_.at(column).name));
    QVariant& stored = currentRecord()->values[column];
    if (sameStored(stored, v))
        return;
    stored = v;
    emit valuesChanged(current_);
}

void Dataset::setDisplayFormat(int column, const QString& pattern) {
    formats_.at(column) = DisplayFormat(pattern);
    if (!visible_.empty())
        emit rowsChanged();
}

QString Dataset::displayText(int column, const QVariant& stored) const {
    const FieldDef& d = defs_.at(column);
    const DisplayFormat& format = formats_.at(column);
    if (!stored.isNull() && !format.isEmpty() &&
        (d.type == FieldType::Number || d.type == FieldType::Integer))
        return format.format(stored.toDouble());
    return convert::toText(d, stored);
}

bool Dataset::lessInOrder(const Record& a, const Record& b) const {
    for (int column : indexColumns_) {
        const int c = compareStored(defs_.at(column).type, a.values.at(column), b.values.at(column));
        if (c != 0)
            return c < 0;
    }
    return a.seq < b.seq;
}

bool Dataset::passesFilter(const Record& r) const {
    if (!filtered_ || !filterCondition_)
        return true;
    const QVariant& v = r.values.at(filterCondition_->column);
    return !v.isNull() && !filterCondition_->value.isNull() && v == filterCondition_->value;
}

void Dataset::rebuildVisible(const Record* keepCurrent) {
    visible_.clear();
    for (const auto& r : records_) {
        if (passesFilter(*r))
            visible_.push_back(r.get());
    }
    if (inserting_)
        visible_.push_back(inserting_.get());

    current_ = -1;
    auto at = std::find(visible_.begin(), visible_.end(), keepCurrent);
    if (at != visible_.end()) {
        current_ = int(at - visible_.begin());
    } else if (keepCurrent && !visible_.empty()) {
        // The record left the visible set (the filter hides it): its next visible neighbour in table
        // order takes its place, or the previous one at the end.
        auto inTable = std::find_if(records_.begin(), records_.end(),
                                    [keepCurrent](const auto& r) { return r.get() == keepCurrent; });
        const auto following =
            std::find_if(inTable, records_.end(), [this](const auto& r) { return passesFilter(*r); });
        const Record* neighbour = following != records_.end() ? following->get() : visible_.back();
        current_ = int(std::find(visible_.begin(), visible_.end(), neighbour) - visible_.begin());
    }
    if (visible_.empty())
        eof_ = bof_ = true;
}

void Dataset::placeInOrder(std::unique_ptr<Record> record) {
    const auto at = std::lower_bound(records_.begin(), records_.end(), record,
                                     [this](const auto& a, const auto& b) { return lessInOrder(*a, *b); });
    records_.insert(at, std::move(record));
}

void Dataset::finishPending() {
    if (state_ == State::Insert) {
        placeInOrder(std::move(inserting_));
        beforeInsert_ = nullptr;
    } else if (state_ == State::Edit) {
        // Its keys may have changed: take it out and put it back where they now belong.
        const Record* edited = currentRecord();
        auto at = std::find_if(records_.begin(), records_.end(),
                               [edited](const auto& r) { return r.get() == edited; });
        std::unique_ptr<Record> record = std::move(*at);
        records_.erase(at);
        placeInOrder(std::move(record));
        editBackup_.reset();
    } else {
        return;
    }
    state_ = State::Browse;
    rebuildVisible(currentRecord());
}

void Dataset::discardPending() {
    if (state_ == State::Insert) {
        inserting_.reset();
        state_ = State::Browse;
        rebuildVisible(beforeInsert_);
        beforeInsert_ = nullptr;
    } else if (state_ == State::Edit) {
        currentRecord()->values = editBackup_->values;
        editBackup_.reset();
        state_ = State::Browse;
    }
}

void Dataset::setCursor(int row) {
    current_ = row;
    eof_ = bof_ = row < 0;
}

void Dataset::open() {
    GUI_THREAD_ONLY("open");
    if (isOpen())
        return;
    state_ = State::Browse;
    setCursor(-1);
    emit rowsChanged();
}

void Dataset::close() {
    GUI_THREAD_ONLY("close");
    if (!isOpen())
        return;
    const Snapshot before = snapshot();
    inserting_.reset();
    editBackup_.reset();
    beforeInsert_ = nullptr;
    records_.clear();
    visible_.clear();
    setCursor(-1);
    state_ = State::Inactive;
    notify(before, true, false);
}

void Dataset::append() {
    GUI_THREAD_ONLY("append");
    requireOpen("incluir");
    const Snapshot before = snapshot();
    finishPending();
    beforeInsert_ = currentRecord();
    inserting_ = std::make_unique<Record>(Record{nextSeq_++, QList<QVariant>(defs_.size())});
    state_ = State::Insert;
    rebuildVisible(inserting_.get());
    setCursor(current_);
    notify(before, true, true);
}

void Dataset::edit() {
    GUI_THREAD_ONLY("edit");
    requireOpen("editar");
    if (isEditing())
        return;
    if (isEmpty()) {
        append();
        return;
    }
    editBackup_ = std::make_unique<Record>(*currentRecord());
    state_ = State::Edit;
}

void Dataset::post() {
    GUI_THREAD_ONLY("post");
    requireEditing(QStringLiteral("gravar"));
    const Snapshot before = snapshot();
    const std::vector<Record*> shown = visible_;
    finishPending();
    notify(before, shown != visible_, currentRecord() != before.record);
}

void Dataset::cancel() {
    GUI_THREAD_ONLY("cancel");
    if (!isEditing())
        return;
    const Snapshot before = snapshot();
    const std::vector<Record*> shown = visible_;
    const bool wasEdit = state_ == State::Edit;
    const bool changed = wasEdit && currentRecord()->values != editBackup_->values;
    discardPending();
    if (changed)
        emit valuesChanged(current_);
    notify(before, shown != visible_, currentRecord() && currentRecord() != before.record);
}

void Dataset::remove() {
    GUI_THREAD_ONLY("remove");
    requireOpen("excluir");
    const Snapshot before = snapshot();
    if (state_ == State::Insert) {
        // The current record is the one not yet stored: deleting it is dropping it.
        discardPending();
        notify(before, true, true);
        return;
    }
    if (isEmpty())
        refuse(QStringLiteral("excluir"), QStringLiteral("está vazia"));
    editBackup_.reset();
    state_ = State::Browse;

    const Record* doomed = currentRecord();
    const int row = current_;
    const Record* successor =
        row + 1 < recordCount() ? visible_.at(row + 1) : (row > 0 ? visible_.at(row - 1) : nullptr);
    std::erase_if(records_, [doomed](const auto& r) { return r.get() == doomed; });
    rebuildVisible(successor);
    setCursor(current_);
    notify(before, true, true);
}

bool Dataset::locate(const QString& columns, const QVariantList& values) {
    GUI_THREAD_ONLY("locate");
    requireOpen("localizar");
    const QList<int> keyColumns = requireColumns(columns);
    if (keyColumns.isEmpty() || keyColumns.size() != values.size())
        throw DatasetError(
            QStringLiteral("Não é possível localizar na tabela %1: %2 coluna(s) (\"%3\") para %4 valor(es)")
                .arg(name_, QString::number(keyColumns.size()), columns, QString::number(values.size())));
    QVariantList keys;
    for (qsizetype i = 0; i < keyColumns.size(); ++i)
        keys.append(convert::toStored(defs_.at(keyColumns.at(i)), values.at(i)));

    const Snapshot before = snapshot();
    const std::vector<Record*> shown = visible_;
    finishPending();
    const auto found = std::find_if(visible_.begin(), visible_.end(), [&](const Record* r) {
        for (qsizetype i = 0; i < keyColumns.size(); ++i) {
            if (!sameStored(r->values.at(keyColumns.at(i)), keys.at(i)))
                return false;
        }
        return true;
    });
    if (found == visible_.end()) {
        notify(before, shown != visible_, currentRecord() != before.record);
        return false;
    }
    setCursor(int(found - visible_.begin()));
    notify(before, shown != visible_, true);
    return true;
}

void Dataset::first() {
    GUI_THREAD_ONLY("first");
    jumpTo([this] { return isEmpty() ? -1 : 0; });
}

void Dataset::last() {
    GUI_THREAD_ONLY("last");
    jumpTo([this] { return recordCount() - 1; });
}

void Dataset::jumpTo(const std::function<int()>& rowAfterPosting) {
    requireOpen("navegar");
    const Snapshot before = snapshot();
    const std::vector<Record*> shown = visible_;
    finishPending();
    setCursor(rowAfterPosting());
    notify(before, shown != visible_, true);
}

void Dataset::next() {
    GUI_THREAD_ONLY("next");
    requireOpen("navegar");
    const Snapshot before = snapshot();
    const std::vector<Record*> shown = visible_;
    finishPending();
    bool moved = false;
    if (!isEmpty() && !eof_) {
        if (current_ + 1 < recordCount()) {
            setCursor(current_ + 1);
            moved = true;
        } else {
            eof_ = true;
        }
    }
    notify(before, shown != visible_, moved || currentRecord() != before.record);
}

void Dataset::prior() {
    GUI_THREAD_ONLY("prior");
    requireOpen("navegar");
    const Snapshot before = snapshot();
    const std::vector<Record*> shown = visible_;
    finishPending();
    bool moved = false;
    if (!isEmpty() && !bof_) {
        if (current_ > 0) {
            setCursor(current_ - 1);
            moved = true;
        } else {
            bof_ = true;
        }
    }
    notify(before, shown != visible_, moved || currentRecord() != before.record);
}

bool Dataset::isOpen() const {
    GUI_THREAD_ONLY("isOpen");
    return state_ != State::Inactive;
}

Dataset::State Dataset::state() const {
    GUI_THREAD_ONLY("state");
    return state_;
}

bool Dataset::isEditing() const {
    GUI_THREAD_ONLY("isEditing");
    return state_ == State::Edit || state_ == State::Insert;
}

bool Dataset::isEmpty() const {
    GUI_THREAD_ONLY("isEmpty");
    return visible_.empty();
}

int Dataset::recordCount() const {
    GUI_THREAD_ONLY("recordCount");
    return int(visible_.size());
}

int Dataset::currentRow() const {
    GUI_THREAD_ONLY("currentRow");
    return current_;
}

bool Dataset::eof() const {
    GUI_THREAD_ONLY("eof");
    return eof_ || isEmpty();
}

bool Dataset::bof() const {
    GUI_THREAD_ONLY("bof");
    return bof_ || isEmpty();
}

void Dataset::moveTo(int visibleRow) {
    GUI_THREAD_ONLY("moveTo");
    requireOpen("navegar");
    if (visibleRow < 0 || visibleRow >= recordCount())
        throw DatasetError(
            QStringLiteral("A tabela %1 não tem a linha %2").arg(name_, QString::number(visibleRow)));
    // The row is the one the caller saw: posting a pending record may move it elsewhere.
    const Record* target = visible_.at(visibleRow);
    jumpTo([this, target] {
        const auto at = std::find(visible_.begin(), visible_.end(), target);
        return at != visible_.end() ? int(at - visible_.begin()) : current_;
    });
}

QVariant Dataset::valueAt(int visibleRow, int column) const {
    GUI_THREAD_ONLY("valueAt");
    if (visibleRow < 0 || visibleRow >= recordCount() || column < 0 || column >= defs_.size())
        return {};
    return visible_.at(visibleRow)->values.at(column);
}

QString Dataset::displayTextAt(int visibleRow, int column) const {
    GUI_THREAD_ONLY("displayTextAt");
    if (column < 0 || column >= defs_.size())
        return {};
    return displayText(column, valueAt(visibleRow, column));
}

void Dataset::emptyTable() {
    GUI_THREAD_ONLY("emptyTable");
    if (!isOpen())
        state_ = State::Browse;
    const Snapshot before = snapshot();
    inserting_.reset();
    editBackup_.reset();
    beforeInsert_ = nullptr;
    state_ = State::Browse;
    records_.clear();
    rebuildVisible(nullptr);
    notify(before, true, true);
}

void Dataset::appendRecords(QList<QVariantList> rows) {
    GUI_THREAD_ONLY("appendRecords");
    requireOpen("incluir");
    std::vector<std::unique_ptr<Record>> added;
    added.reserve(std::size_t(rows.size()));
    for (QVariantList& row : rows) {
        if (row.size() != defs_.size())
            throw DatasetError(
                QStringLiteral("Não é possível incluir na tabela %1: %2 valor(es) para %3 coluna(s)")
                    .arg(name_, QString::number(row.size()), QString::number(defs_.size())));
        for (qsizetype c = 0; c < row.size(); ++c) {
            if (!alreadyStored(defs_.at(c), row.at(c)))
                row[c] = convert::toStored(defs_.at(c), row.at(c));
        }
        added.push_back(std::make_unique<Record>(Record{0, std::move(row)}));
    }
    if (added.empty())
        return;

    const Snapshot before = snapshot();
    finishPending();
    for (auto& record : added)
        record->seq = nextSeq_++;
    const Record* lastGiven = added.back().get();
    const auto less = [this](const auto& a, const auto& b) { return lessInOrder(*a, *b); };
    std::sort(added.begin(), added.end(), less);
    std::vector<std::unique_ptr<Record>> merged;
    merged.reserve(records_.size() + added.size());
    std::merge(std::make_move_iterator(records_.begin()), std::make_move_iterator(records_.end()),
               std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()),
               std::back_inserter(merged), less);
    records_ = std::move(merged);
    rebuildVisible(lastGiven);
    setCursor(current_);
    notify(before, true, true);
}

void Dataset::deleteVisible() {
    GUI_THREAD_ONLY("deleteVisible");
    requireOpen("excluir");
    const Snapshot before = snapshot();
    // A pending record goes with the others: an insert is dropped, an edited record is deleted.
    inserting_.reset();
    editBackup_.reset();
    beforeInsert_ = nullptr;
    state_ = State::Browse;
    std::erase_if(records_, [this](const auto& r) { return passesFilter(*r); });
    rebuildVisible(nullptr);
    setCursor(isEmpty() ? -1 : 0);
    notify(before, true, true);
}

void Dataset::setIndexFieldNames(const QString& columns) {
    GUI_THREAD_ONLY("setIndexFieldNames");
    const QList<int> keyColumns = requireColumns(columns);
    const Snapshot before = snapshot();
    const std::vector<Record*> shown = visible_;
    finishPending();
    indexNames_ = columns;
    indexColumns_ = keyColumns;
    std::sort(records_.begin(), records_.end(),
              [this](const auto& a, const auto& b) { return lessInOrder(*a, *b); });
    rebuildVisible(currentRecord());
    notify(before, shown != visible_, currentRecord() != before.record);
}

std::optional<Dataset::FilterCondition> Dataset::parseFilter(const QString& text) const {
    if (text.trimmed().isEmpty())
        return std::nullopt;
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    if (eq < 0)
        throw DatasetError(
            QStringLiteral("O filtro \"%1\" da tabela %2 não está na forma Coluna = valor").arg(text, name_));
    const int column = requireColumn(text.left(eq));
    QString value = text.mid(eq + 1).trimmed();
    if (value.size() >= 2 && value.startsWith(QLatin1Char('\'')) && value.endsWith(QLatin1Char('\'')))
        value = value.mid(1, value.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    return FilterCondition{column, convert::toStored(defs_.at(column), value)};
}

void Dataset::applyFilterChange(const QString& text, bool on) {
    const std::optional<FilterCondition> condition = on ? parseFilter(text) : std::nullopt;
    const bool wasActive = filtered_ && filterCondition_;
    if (!isOpen() || (!wasActive && !condition)) {
        filterText_ = text;
        filtered_ = on;
        filterCondition_ = condition;
        return;
    }
    const Snapshot before = snapshot();
    finishPending();
    filterText_ = text;
    filtered_ = on;
    filterCondition_ = condition;
    rebuildVisible(nullptr);
    setCursor(isEmpty() ? -1 : 0);
    notify(before, true, true);
}

QString Dataset::indexFieldNames() const {
    GUI_THREAD_ONLY("indexFieldNames");
    return indexNames_;
}

QString Dataset::filter() const {
    GUI_THREAD_ONLY("filter");
    return filterText_;
}

bool Dataset::isFiltered() const {
    GUI_THREAD_ONLY("isFiltered");
    return filtered_;
}

void Dataset::setFilter(const QString& text) {
    GUI_THREAD_ONLY("setFilter");
    if (text != filterText_)
        applyFilterChange(text, filtered_);
}

void Dataset::setFiltered(bool on) {
    GUI_THREAD_ONLY("setFiltered");
    if (on != filtered_)
        applyFilterChange(filterText_, on);
}

KeepCurrentRecord::KeepCurrentRecord(Dataset& dataset, const QString& keyColumns)
    : dataset_(dataset)
    , keyColumns_(keyColumns)
    , key_(currentKey()) {}

KeepCurrentRecord::~KeepCurrentRecord() {
    if (key_.isEmpty())
        return;
    try {
        if (currentKey() != key_)
            dataset_.locate(keyColumns_, key_);
    } catch (const std::exception&) {
        // Not worth a failure: at worst another row stays current.
    }
}

QVariantList KeepCurrentRecord::currentKey() const {
    QVariantList key;
    if (dataset_.isEmpty())
        return key;
    for (const QString& name : keyColumns_.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        key.append(dataset_.fieldByName(name.trimmed()).value());
    return key;
}

} // namespace platform
