#pragma once

#include "datasetmodel.h"

#include <QPointer>
#include <QTableView>

namespace platform {

class DataSource;
class DataSourceLink;

// A read-only grid of a data source's visible rows. The selected row and the dataset's current
// record follow each other: selecting a row moves the dataset there, and a dataset move selects and
// shows its row.
class DBGrid : public QTableView {
    Q_OBJECT
public:
    explicit DBGrid(QWidget* parent = nullptr);

    void setDataSource(DataSource* source);
    DataSource* dataSource() const;
    void addColumn(const QString& title, const QString& field, int width);
    // Background of each row; a coloured row keeps its colour when selected, with black text.
    void setRowColor(DatasetModel::RowColor rowColor);
    // Long texts wrap onto more lines and each row grows to show all of its text (a log of messages);
    // off, every row is one line high.
    void setRowsFitText(bool on);
    DatasetModel* datasetModel() const { return model_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void bindDataset();
    void showCurrent();
    void rowSelected(const QModelIndex& current);
    // Fitting rows to their text measures only the rows on screen, once the event loop turns: measuring
    // every row on each change made each new line of a long log cost more than the one before.
    void fitRowsLater(bool keepCurrentInView);
    void fitVisibleRows();

    bool rowsFitText_ = false;
    bool fitPending_ = false;
    bool fitKeepsCurrentInView_ = false;

    DatasetModel* model_;
    DataSourceLink* source_;
    QPointer<Dataset> boundDataset_;
    bool following_ = false; // set while the grid itself moves the selection
};

} // namespace platform
