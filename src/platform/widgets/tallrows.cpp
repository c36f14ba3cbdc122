#include "tallrows.h"

#include <QAbstractItemView>
#include <QStyledItemDelegate>

#include <algorithm>

namespace platform {

namespace {

class TallRowDelegate : public QStyledItemDelegate {
public:
    TallRowDelegate(int height, QObject* parent)
        : QStyledItemDelegate(parent)
        , height_(height) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(std::max(size.height(), height_));
        return size;
    }

private:
    int height_;
};

} // namespace

void keepRowsTall(QAbstractItemView* view, int height) {
    view->setItemDelegate(new TallRowDelegate(height, view));
}

} // namespace platform
