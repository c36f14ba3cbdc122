/*
 * Follows a data source to its dataset and sends out the text of one column of the current record.
 * A new source or dataset leads through bindDataset to refresh, which signals only when the text
 * differs from the last one sent.
 */
#include "fieldlink.h"

#include "dataset.h"
#include "datasource.h"

namespace platform {

FieldLink::FieldLink(QObject* parent)
    : QObject(parent) {}

void FieldLink::setDataSource(DataSource* source) {
    if (source_)
        disconnect(source_, nullptr, this, nullptr);
    source_ = source;
    if (source_) {
        connect(source_, &DataSource::dataSetChanged, this, &FieldLink::bindDataset);
        // source_ already reads as null when destroyed is emitted, so bindDataset lets go of the
        // dataset and the text becomes empty.
        connect(source_, &QObject::destroyed, this, &FieldLink::bindDataset);
    }
    bindDataset();
}

DataSource* FieldLink::dataSource() const {
    return source_;
}

void FieldLink::setDataField(const QString& field) {
    field_ = field;
    refresh();
}

void FieldLink::bindDataset() {
    if (dataset_)
        disconnect(dataset_, nullptr, this, nullptr);
    dataset_ = source_ ? source_->dataSet() : nullptr;
    if (dataset_) {
        connect(dataset_, &Dataset::currentChanged, this, &FieldLink::refresh);
        connect(dataset_, &Dataset::rowsChanged, this, &FieldLink::refresh);
        connect(dataset_, &Dataset::valuesChanged, this, [this](int row) {
            // Edits in other rows cannot change the text shown.
            if (dataset_ && row == dataset_->currentRow())
                refresh();
        });
    }
    refresh();
}

QString FieldLink::text() const {
    if (!dataset_ || dataset_->currentRow() < 0)
        return {};
    return dataset_->displayTextAt(dataset_->currentRow(), dataset_->columnIndex(field_));
}

void FieldLink::refresh() {
    const QString now = text();
    if (now == shown_)
        return;
    shown_ = now;
    emit textChanged(shown_);
}

} // namespace platform
