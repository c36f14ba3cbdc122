#pragma once

#include <QLabel>

namespace platform {

class DataSource;
class FieldLink;

// A label showing one column of a data source's current record, with its display format.
class DBText : public QLabel {
    Q_OBJECT
public:
    explicit DBText(QWidget* parent = nullptr);

    void setDataSource(DataSource* source);
    DataSource* dataSource() const;
    void setDataField(const QString& field);
    QString dataField() const;

private:
    FieldLink* link_;
};

} // namespace platform
