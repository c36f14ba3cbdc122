#pragma once

#include <QObject>
#include <QPointer>

namespace platform {

class DataSource;
class DataSourceLink;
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

    DataSourceLink* source_;
    QPointer<Dataset> dataset_;
    QString field_;
    QString shown_;
};

// What a single-value data-aware control adds to its widget: the data source and column it shows.
// The widget passes itself as owner and shows link()'s text.
class FieldBinding {
public:
    void setDataSource(DataSource* source) { link_->setDataSource(source); }
    DataSource* dataSource() const { return link_->dataSource(); }
    void setDataField(const QString& field) { link_->setDataField(field); }
    QString dataField() const { return link_->dataField(); }

protected:
    explicit FieldBinding(QObject* owner)
        : link_(new FieldLink(owner)) {}
    ~FieldBinding() = default;
    FieldLink* link() const { return link_; }

private:
    FieldLink* link_;
};

} // namespace platform
