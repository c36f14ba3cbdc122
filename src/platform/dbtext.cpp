/*
 * Passes the data source and column name on to a FieldLink and connects its textChanged signal
 * straight to the label's setText, so the link is the only state.
 */
#include "dbtext.h"

#include "fieldlink.h"

namespace platform {

DBText::DBText(QWidget* parent)
    : QLabel(parent)
    , link_(new FieldLink(this)) {
    setTextFormat(Qt::PlainText); // data is never markup
    connect(link_, &FieldLink::textChanged, this, &QLabel::setText);
}

void DBText::setDataSource(DataSource* source) {
    link_->setDataSource(source);
}
DataSource* DBText::dataSource() const {
    return link_->dataSource();
}
void DBText::setDataField(const QString& field) {
    link_->setDataField(field);
}
QString DBText::dataField() const {
    return link_->dataField();
}

} // namespace platform
