#pragma once

#include <QString>

class QWidget;

namespace platform {

enum class DialogKind { Message, Warning, Information, Question };

// Every message box of the program goes through this, so tests can install a recorder in its place.
// The methods are called on the GUI thread; the free helpers below take care of that.
class Dialogs {
public:
    virtual ~Dialogs();
    virtual void message(const QString& text) = 0; // plain, OK
    virtual void warning(const QString& text) = 0; // warning icon, OK
    virtual void information(QWidget* owner, const QString& caption,
                             const QString& text) = 0; // info icon, OK
    // info icon, Yes/No with No the default (Enter alone answers No); true = Yes
    virtual bool question(const QString& caption, const QString& text) = 0;
};

// The installed implementation; the program installs its message boxes at start.
Dialogs& dialogs();
// Not owned. nullptr restores the fallback, which only logs.
void installDialogs(Dialogs* implementation);

// Show on the GUI thread and wait until the box is dismissed; callable from any thread. Once
// background work is shutting down nothing is shown (and askQuestion answers No).
void showMessage(const QString& text);
void showWarning(const QString& text);
void showInformation(QWidget* owner, const QString& caption, const QString& text);
bool askQuestion(const QString& caption, const QString& text);

} // namespace platform
