#pragma once

#include <QEvent>
#include <QObject>

namespace testsupport {

// Counts the paints of the widgets it is installed on (installEventFilter).
class PaintCounter : public QObject {
public:
    int paints = 0;

    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

} // namespace testsupport
