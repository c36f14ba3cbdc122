#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QList>
#include <QPointer>

#include <functional>

namespace platform {

class Dataset;

// A table model over a dataset's visible rows, one model column per listed dataset column.
// It follows every change of the dataset; DisplayRole is the column's display text.
class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Column {
        QString title;
        QString field;
        int width = 0;
    };
    // Background of one visible row; an invalid colour keeps the view's own.
    using RowColor = std::function<QColor(Dataset&, int visibleRow)>;

    explicit DatasetModel(QObject* parent = nullptr);

    void setDataset(Dataset* dataset);
    Dataset* dataset() const;
    void addColumn(const QString& title, const QString& field, int width);
    const QList<Column>& columns() const { return columns_; }
    void setRowColor(RowColor rowColor);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void reset();
    void rowValuesChanged(int visibleRow);
    void resolveColumns();

    QPointer<Dataset> dataset_;
    QList<Column> columns_;
    QList<int> datasetColumns_; // per model column, -1 when the dataset has no such column
    RowColor rowColor_;
};

} // namespace platform
