#include "datasource.h"

#include "dataset.h"

namespace platform {

DataSource::DataSource(QObject* parent)
    : QObject(parent) {}

void DataSource::setDataSet(Dataset* dataset) {
    if (dataset == dataset_)
        return;
    if (dataset_)
        disconnect(dataset_, nullptr, this, nullptr);
    dataset_ = dataset;
    if (dataset_)
        connect(dataset_, &QObject::destroyed, this, &DataSource::dataSetChanged);
    emit dataSetChanged();
}

Dataset* DataSource::dataSet() const {
    return dataset_;
}

} // namespace platform
