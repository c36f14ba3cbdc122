#pragma once

#include <QObject>
#include <QPointer>

namespace platform {

class DataSource;
class Dataset;

// Watches one column of a data source's current record and tells its control the text to show:
// the display text, or empty text when there is no dataset, no record or no such column.
// Shared by the single-value data-aware controls.
class FieldLink : public QObject {
    Q_OBJECT
public:
    explicit FieldLink(QObject* parent = nullptr);

    void setDataSource(DataSource* source);
    DataSource* dataSource() const;
    void setDataField(const QString& field);
    QString dataField() const { return field_; }

    QString text() const;

signals:
    void textChanged(const QString& text);

private:
    void bindDataset();
    void refresh();

    QPointer<DataSource> source_;
    QPointer<Dataset> dataset_;
    QString field_;
    QString shown_;
};

} // namespace platform
