#pragma once

#include "fieldlink.h"

#include <QLineEdit>

namespace platform {

// A read-only edit box showing one column of a data source's current record, with its display format.
class DBEdit : public QLineEdit, public FieldBinding {
    Q_OBJECT
public:
    explicit DBEdit(QWidget* parent = nullptr);
};

} // namespace platform
