/*
 * Passes the data source and column name on to a FieldLink, whose textChanged signal brings the
 * text back into the box.
 */
#include "dbedit.h"

#include "fieldlink.h"

namespace platform {

DBEdit::DBEdit(QWidget* parent)
    : QLineEdit(parent)
    , link_(new FieldLink(this)) {
    // Text flows from the link to the box, with no path back.
    setReadOnly(true);
    connect(link_, &FieldLink::textChanged, this, [this](const QString& text) {
        setText(text);
        setCursorPosition(0); // show the start of a long value
    });
}

void DBEdit::setDataSource(DataSource* source) {
    link_->setDataSource(source);
}
DataSource* DBEdit::dataSource() const {
    return link_->dataSource();
}
void DBEdit::setDataField(const QString& field) {
    link_->setDataField(field);
}
QString DBEdit::dataField() const {
    return link_->dataField();
}

} // namespace platform
