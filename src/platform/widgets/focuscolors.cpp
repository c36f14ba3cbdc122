#include "focuscolors.h"

#include <QEvent>
#include <QWidget>

namespace platform {

void FocusColors::install(QWidget* widget, const QColor& withoutFocus, const QColor& withFocus)
{
    new FocusColors(widget, withoutFocus, withFocus);
}

FocusColors::FocusColors(QWidget* widget, const QColor& withoutFocus, const QColor& withFocus)
    : QObject(widget)
    , m_withoutFocus(withoutFocus)
    , m_withFocus(withFocus)
{
    widget->installEventFilter(this);
    paint(widget, widget->hasFocus() ? m_withFocus : m_withoutFocus);
}

bool FocusColors::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn)
        paint(static_cast<QWidget*>(watched), m_withFocus);
    else if (event->type() == QEvent::FocusOut)
        paint(static_cast<QWidget*>(watched), m_withoutFocus);
    return QObject::eventFilter(watched, event);
}

void FocusColors::paint(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, color);
    widget->setPalette(palette);
}

} // namespace platform
