#include "rowfilter.h"

#include <utility>

namespace platform {

RowFilter::RowFilter(QObject* parent)
    : QSortFilterProxyModel(parent) {
    // A changed row is tested again by itself; no row is ever re-sorted.
    setDynamicSortFilter(true);
}

void RowFilter::setAccepts(Accepts accepts) {
    accepts_ = std::move(accepts);
    refresh();
}

void RowFilter::refresh() {
    invalidateRowsFilter();
}

bool RowFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    return !sourceParent.isValid() && (!accepts_ || accepts_(sourceRow));
}

} // namespace platform
