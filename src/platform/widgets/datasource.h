#pragma once

#include <QObject>
#include <QPointer>

namespace platform {

class Dataset;

// What data-aware controls point at; several controls may share one.
class DataSource : public QObject {
    Q_OBJECT
public:
    explicit DataSource(QObject* parent = nullptr);

    void setDataSet(Dataset* dataset);
    Dataset* dataSet() const;

signals:
    void dataSetChanged(); // also when the dataset is destroyed

private:
    QPointer<Dataset> dataset_;
};

} // namespace platform
