#include "dbtext.h"

namespace platform {

DBText::DBText(QWidget* parent)
    : QLabel(parent)
    , FieldBinding(this) {
    setTextFormat(Qt::PlainText); // data is never markup
    connect(link(), &FieldLink::textChanged, this, &QLabel::setText);
}

} // namespace platform
