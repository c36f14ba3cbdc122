#include "fieldlink.h"

#include "dataset.h"
#include "datasourcelink.h"

namespace platform {

FieldLink::FieldLink(QObject* parent)
    : QObject(parent)
    , source_(new DataSourceLink(this)) {
    connect(source_, &DataSourceLink::dataSetChanged, this, &FieldLink::bindDataset);
}

void FieldLink::setDataSource(DataSource* source) {
    source_->setDataSource(source);
}

DataSource* FieldLink::dataSource() const {
    return source_->dataSource();
}

void FieldLink::setDataField(const QString& field) {
    field_ = field;
    refresh();
}

void FieldLink::bindDataset() {
    if (dataset_)
        disconnect(dataset_, nullptr, this, nullptr);
    dataset_ = source_->dataSet();
    if (dataset_) {
        connect(dataset_, &Dataset::currentChanged, this, &FieldLink::refresh);
        connect(dataset_, &Dataset::rowsChanged, this, &FieldLink::refresh);
        connect(dataset_, &Dataset::valuesChanged, this, [this](int row) {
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
