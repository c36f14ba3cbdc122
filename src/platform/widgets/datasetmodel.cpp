#include "datasetmodel.h"

#include "dataset.h"

namespace platform {

DatasetModel::DatasetModel(QObject* parent)
    : QAbstractTableModel(parent) {}

void DatasetModel::setDataset(Dataset* dataset) {
    if (dataset == dataset_)
        return;
    beginResetModel();
    if (dataset_)
        disconnect(dataset_, nullptr, this, nullptr);
    dataset_ = dataset;
    if (dataset_) {
        connect(dataset_, &Dataset::rowsChanged, this, &DatasetModel::reset);
        connect(dataset_, &Dataset::valuesChanged, this, &DatasetModel::rowValuesChanged);
        connect(dataset_, &QObject::destroyed, this, &DatasetModel::reset);
    }
    resolveColumns();
    endResetModel();
}

Dataset* DatasetModel::dataset() const {
    return dataset_;
}

void DatasetModel::addColumn(const QString& title, const QString& field, int width) {
    beginInsertColumns(QModelIndex(), int(columns_.size()), int(columns_.size()));
    columns_.append(Column{title, field, width});
    resolveColumns();
    endInsertColumns();
}

void DatasetModel::setRowColor(RowColor rowColor) {
    rowColor_ = std::move(rowColor);
    // Without columns there is no cell to repaint, and no valid index to name one.
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::BackgroundRole});
}

void DatasetModel::resolveColumns() {
    datasetColumns_.clear();
    for (const Column& c : columns_)
        datasetColumns_.append(dataset_ ? dataset_->columnIndex(c.field) : -1);
}

void DatasetModel::reset() {
    beginResetModel();
    resolveColumns();
    endResetModel();
}

void DatasetModel::rowValuesChanged(int visibleRow) {
    if (visibleRow >= 0 && visibleRow < rowCount() && !columns_.isEmpty())
        emit dataChanged(index(visibleRow, 0), index(visibleRow, columnCount() - 1));
}

int DatasetModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !dataset_ ? 0 : dataset_->recordCount();
}

int DatasetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const {
    if (!dataset_ || !index.isValid() || index.row() >= rowCount())
        return {};
    const int column = datasetColumns_.value(index.column(), -1);
    switch (role) {
    case Qt::DisplayRole:
        return column < 0 ? QVariant() : QVariant(dataset_->displayTextAt(index.row(), column));
    case Qt::TextAlignmentRole: {
        // Numbers line up on the right, as the device's grids show them.
        const bool numeric = column >= 0 && dataset_->fieldDefs().at(column).type != FieldType::Text;
        return QVariant::fromValue(Qt::AlignVCenter | (numeric ? Qt::AlignRight : Qt::AlignLeft));
    }
    case Qt::BackgroundRole:
        if (rowColor_) {
            const QColor colour = rowColor_(*dataset_, index.row());
            if (colour.isValid())
                return colour;
        }
        return {};
    default:
        return {};
    }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columns_.size())
        return columns_.at(section).title;
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace platform
