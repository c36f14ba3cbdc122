#include "dialogs.h"

#include "guithread.h"
#include "messageboxdialogs.h"

#include <atomic>

namespace platform {

namespace {

std::atomic<Dialogs*> installed{nullptr};

Dialogs& messageBoxes()
{
    static MessageBoxDialogs boxes;
    return boxes;
}

} // namespace

Dialogs::~Dialogs() = default;

Dialogs& dialogs()
{
    Dialogs* current = installed.load();
    return current != nullptr ? *current : messageBoxes();
}

void installDialogs(Dialogs* implementation)
{
    installed.store(implementation);
}

void showMessage(const QString& text)
{
    runOnGuiThread([&] { dialogs().message(text); });
}

void showWarning(const QString& text)
{
    runOnGuiThread([&] { dialogs().warning(text); });
}

void showInformation(QWidget* owner, const QString& caption, const QString& text)
{
    runOnGuiThread([&] { dialogs().information(owner, caption, text); });
}

bool askQuestion(const QString& caption, const QString& text)
{
    bool yes = false;
    runOnGuiThread([&] { yes = dialogs().question(caption, text); });
    return yes;
}

} // namespace platform
