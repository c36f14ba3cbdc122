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
    // Also the text's colour, for a box whose text changes colour with the focus as well.
    static void install(QWidget* widget, const QColor& withoutFocus, const QColor& withFocus,
                        const QColor& textWithoutFocus, const QColor& textWithFocus);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FocusColors(QWidget* widget, const QColor& withoutFocus, const QColor& withFocus,
                const QColor& textWithoutFocus, const QColor& textWithFocus);
    void paint(QWidget* widget, bool focused);

    QColor m_withoutFocus;
    QColor m_withFocus;
    QColor m_textWithoutFocus; // invalid: the text keeps its colour
    QColor m_textWithFocus;
};

} // namespace platform
