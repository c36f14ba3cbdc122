#pragma once

#include "dialogs.h"

namespace platform {

// The real boxes: QMessageBox, owned by the active window. Message and warning boxes carry the
// application's display name as caption. Every box fits the screen it is shown on: the text wraps within
// its width, long words included, and scrolls when taller than the screen, so the buttons stay in reach.
// No box takes a scanner's read (see ScanKeeper); a question's default button is No.
class MessageBoxDialogs : public Dialogs {
public:
    // Needs the QApplication.
    MessageBoxDialogs();
    void message(const QString& text) override;
    void warning(const QString& text) override;
    void information(QWidget* owner, const QString& caption, const QString& text) override;
    bool question(const QString& caption, const QString& text) override;
};

} // namespace platform
