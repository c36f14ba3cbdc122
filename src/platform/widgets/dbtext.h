#pragma once

#include "fieldlink.h"

#include <QLabel>

namespace platform {

// A label showing one column of a data source's current record, with its display format.
class DBText : public QLabel, public FieldBinding {
    Q_OBJECT
public:
    explicit DBText(QWidget* parent = nullptr);
};

} // namespace platform
