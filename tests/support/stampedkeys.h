#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

namespace testsupport {

// Keys as the window system delivers them, each stamped with its time in milliseconds, so that a test
// types at a scanner's pace (2 ms a key) or a person's without waiting. Times are counted from the
// keyboard's creation, and each keyboard starts far after the one before: no key of one test looks
// close to another's.
class StampedKeys {
public:
    StampedKeys() { start_ += 100000; }

    // One key, at `at` ms, to whatever has the focus in window (the window itself when nothing has).
    void press(QWidget* window, int key, const QString& text, int at) {
        QWidget* to = window->focusWidget() != nullptr ? window->focusWidget() : window;
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, key, Qt::NoModifier, text);
            event.setTimestamp(ulong(start_ + at));
            QApplication::sendEvent(to, &event);
        }
    }

    // What a scanner types from `at` ms: the code's characters 2 ms apart, then Enter. Returns when the
    // Enter was typed.
    int scan(QWidget* window, const QString& code, int at) {
        for (const QChar c : code) {
            press(window, c.toUpper().unicode(), QString(c), at);
            at += 2;
        }
        press(window, Qt::Key_Return, QStringLiteral("\r"), at);
        return at;
    }

    // A person's Enter, long after the keys before it.
    void personsEnter(QWidget* window, int at) { press(window, Qt::Key_Return, QStringLiteral("\r"), at); }

private:
    static inline qint64 start_ = 0;
};

} // namespace testsupport
