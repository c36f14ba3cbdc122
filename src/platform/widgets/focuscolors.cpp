#include "focuscolors.h"

#include <QEvent>
#include <QWidget>

namespace platform {

void FocusColors::install(QWidget* widget, const QColor& withoutFocus, const QColor& withFocus) {
    new FocusColors(widget, withoutFocus, withFocus, {}, {});
}

void FocusColors::install(QWidget* widget, const QColor& withoutFocus, const QColor& withFocus,
                          const QColor& textWithoutFocus, const QColor& textWithFocus) {
    new FocusColors(widget, withoutFocus, withFocus, textWithoutFocus, textWithFocus);
}

FocusColors::FocusColors(QWidget* widget, const QColor& withoutFocus, const QColor& withFocus,
                         const QColor& textWithoutFocus, const QColor& textWithFocus)
    : QObject(widget)
    , m_withoutFocus(withoutFocus)
    , m_withFocus(withFocus)
    , m_textWithoutFocus(textWithoutFocus)
    , m_textWithFocus(textWithFocus) {
    widget->installEventFilter(this);
    paint(widget, widget->hasFocus());
}

bool FocusColors::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn)
        paint(static_cast<QWidget*>(watched), true);
    else if (event->type() == QEvent::FocusOut)
        paint(static_cast<QWidget*>(watched), false);
    return QObject::eventFilter(watched, event);
}

void FocusColors::paint(QWidget* widget, bool focused) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, focused ? m_withFocus : m_withoutFocus);
    const QColor& text = focused ? m_textWithFocus : m_textWithoutFocus;
    if (text.isValid())
        palette.setColor(QPalette::Text, text);
    widget->setPalette(palette);
}

} // namespace platform
