#pragma once

#include <QObject>
#include <QPointer>

namespace platform {

class DataSource;
class Dataset;

// Follows the dataset a data-aware control reaches through its data source: it tells the control
// whenever that dataset changes, because the source is replaced, repointed or destroyed.
class DataSourceLink : public QObject {
    Q_OBJECT
public:
    explicit DataSourceLink(QObject* parent = nullptr);

    void setDataSource(DataSource* source);
    DataSource* dataSource() const;
    Dataset* dataSet() const;

signals:
    void dataSetChanged(); // also when the source is set, even to the same dataset

private:
    QPointer<DataSource> source_;
};

} // namespace platform
