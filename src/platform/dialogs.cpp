#include "dialogs.h"

#include "guithread.h"

#include <QDebug>

#include <atomic>

namespace platform {

namespace {

std::atomic<Dialogs*> installed{nullptr};

// Until the program installs its message boxes (a widget-free program never does), a message goes to
// the log and a question is answered No, so nothing waits for a window that cannot exist.
class LoggedDialogs : public Dialogs {
public:
    void message(const QString& text) override { qInfo("%s", qUtf8Printable(text)); }
    void warning(const QString& text) override { qWarning("%s", qUtf8Printable(text)); }
    void information(QWidget*, const QString& caption, const QString& text) override {
        qInfo("%s: %s", qUtf8Printable(caption), qUtf8Printable(text));
    }
    bool question(const QString& caption, const QString& text) override {
        qInfo("%s: %s (No)", qUtf8Printable(caption), qUtf8Printable(text));
        return false;
    }
};

Dialogs& fallback() {
    static LoggedDialogs logged;
    return logged;
}

} // namespace

Dialogs::~Dialogs() = default;

Dialogs& dialogs() {
    Dialogs* current = installed.load();
    return current != nullptr ? *current : fallback();
}

void installDialogs(Dialogs* implementation) {
    installed.store(implementation);
}

void showMessage(const QString& text) {
    runOnGuiThread([&] { dialogs().message(text); });
}

void showWarning(const QString& text) {
    runOnGuiThread([&] { dialogs().warning(text); });
}

void showInformation(QWidget* owner, const QString& caption, const QString& text) {
    runOnGuiThread([&] { dialogs().information(owner, caption, text); });
}

bool askQuestion(const QString& caption, const QString& text) {
    bool yes = false;
    runOnGuiThread([&] { yes = dialogs().question(caption, text); });
    return yes;
}

} // namespace platform
