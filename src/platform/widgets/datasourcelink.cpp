#include "datasourcelink.h"

#include "datasource.h"

namespace platform {

DataSourceLink::DataSourceLink(QObject* parent)
    : QObject(parent) {}

void DataSourceLink::setDataSource(DataSource* source) {
    if (source_)
        disconnect(source_, nullptr, this, nullptr);
    source_ = source;
    if (source_) {
        connect(source_, &DataSource::dataSetChanged, this, &DataSourceLink::dataSetChanged);
        connect(source_, &QObject::destroyed, this, &DataSourceLink::dataSetChanged);
    }
    emit dataSetChanged();
}

DataSource* DataSourceLink::dataSource() const {
    return source_;
}

Dataset* DataSourceLink::dataSet() const {
    return source_ ? source_->dataSet() : nullptr;
}

} // namespace platform
