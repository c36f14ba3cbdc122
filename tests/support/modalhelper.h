#pragma once

#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace testsupport {

// One armed expectation of a modal widget.
class ModalWatch {
public:
    bool acted() const { return acted_; }   // the widget came and the action ran
    bool failed() const { return failed_; } // it did not come in time (the test has been failed)

private:
    friend class ModalWatchRunner;
    bool acted_ = false;
    bool failed_ = false;
};

// While the test's own call blocks in a modal exec(), polls the event loop for the active modal widget;
// once one satisfies match, runs act on it (once). When none does within timeoutMs, fails the running
// test and closes whatever modal widget is active, so the blocked call returns instead of hanging.
// Arm it before the call that opens the widget. Keep the returned watch to check acted() when the
// call might not block at all.
std::shared_ptr<const ModalWatch> whenModal(std::function<bool(QWidget*)> match,
                                            std::function<void(QWidget*)> act, int timeoutMs = 5000);

// Matches by class: whenModal<QMessageBox>([](QMessageBox* box) { ... }).
template <class T>
std::shared_ptr<const ModalWatch> whenModal(std::function<void(T*)> act, int timeoutMs = 5000) {
    return whenModal([](QWidget* widget) { return qobject_cast<T*>(widget) != nullptr; },
                     [act = std::move(act)](QWidget* widget) { act(qobject_cast<T*>(widget)); }, timeoutMs);
}

// Closes every modal widget that opens while it lives and remembers their object names, so a screen
// that must not open cannot hang the test.
class ModalSentinel {
public:
    ModalSentinel();
    QStringList closed() const { return closed_; }

private:
    QTimer timer_;
    QStringList closed_;
};

// Matchers for the first form.
std::function<bool(QWidget*)> modalNamed(const QString& objectName);
std::function<bool(QWidget*)> modalTitled(const QString& windowTitle);

} // namespace testsupport
