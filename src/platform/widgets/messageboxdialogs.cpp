#include "messageboxdialogs.h"

#include <QApplication>
#include <QMessageBox>

namespace platform {

namespace {

// Texts are composed with "\r\n" between lines, which Qt would not break on.
QString displayText(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

int showBox(QMessageBox::Icon icon, QWidget* owner, const QString& caption, const QString& text,
            QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, caption, displayText(text), buttons, owner != nullptr ? owner : QApplication::activeWindow());
    // Server texts may hold "<": never let them be taken for markup.
    box.setTextFormat(Qt::PlainText);
    // Qt would make it half the screen wide: a 240-pixel screen needs nearly all of it for a sentence.
    box.setStyleSheet(QStringLiteral("QLabel#qt_msgbox_label { min-width: 160px; }"));
    box.setDefaultButton(defaultButton);
    return box.exec();
}

} // namespace

void MessageBoxDialogs::message(const QString& text)
{
    showBox(QMessageBox::NoIcon, nullptr, QApplication::applicationDisplayName(), text, QMessageBox::Ok,
            QMessageBox::Ok);
}

void MessageBoxDialogs::warning(const QString& text)
{
    showBox(QMessageBox::Warning, nullptr, QApplication::applicationDisplayName(), text, QMessageBox::Ok,
            QMessageBox::Ok);
}

void MessageBoxDialogs::information(QWidget* owner, const QString& caption, const QString& text)
{
    showBox(QMessageBox::Information, owner, caption, text, QMessageBox::Ok, QMessageBox::Ok);
}

bool MessageBoxDialogs::question(const QString& caption, const QString& text)
{
    return showBox(QMessageBox::Information, nullptr, caption, text, QMessageBox::Yes | QMessageBox::No,
                   QMessageBox::Yes)
        == QMessageBox::Yes;
}

} // namespace platform
