#include "dbedit.h"

namespace platform {

DBEdit::DBEdit(QWidget* parent)
    : QLineEdit(parent)
    , FieldBinding(this) {
    setReadOnly(true);
    connect(link(), &FieldLink::textChanged, this, [this](const QString& text) {
        setText(text);
        setCursorPosition(0); // show the start of a long value
    });
}

} // namespace platform
