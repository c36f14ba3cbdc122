#pragma once

#include <QColor>
#include <QObject>

class QWidget;

namespace platform {

// Paints a widget's background one colour while it has the focus and another
// while it has not, as the device's edit boxes do to show where a scan will go.
class FocusColors : public QObject {
    Q_OBJECT
public:
    static void install(QWidget* widget, const QColor& withoutFocus, const QColor& withFocus);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FocusColors(QWidget* widget, const QColor& withoutFocus, const QColor& withFocus);
    void paint(QWidget* widget, const QColor& color);

    QColor m_withoutFocus;
    QColor m_withFocus;
};

} // namespace platform
