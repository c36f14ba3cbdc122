#pragma once

#include <QLineEdit>

namespace platform {

class DataSource;
class FieldLink;

// A read-only edit box showing one column of a data source's current record, with its display format.
class DBEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DBEdit(QWidget* parent = nullptr);

    void setDataSource(DataSource* source);
    DataSource* dataSource() const;
    void setDataField(const QString& field);
    QString dataField() const;

private:
    FieldLink* link_;
};

} // namespace platform
