#pragma once

#include <QSortFilterProxyModel>

#include <functional>

namespace platform {

// The rows of a table that a condition takes (one order's items, one flow's log lines), in the table's
// order. The condition is asked by source row; refresh() after it has changed its mind.
class RowFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    using Accepts = std::function<bool(int sourceRow)>;

    explicit RowFilter(QObject* parent = nullptr);

    void setAccepts(Accepts accepts);
    void refresh();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    Accepts accepts_;
};

} // namespace platform
