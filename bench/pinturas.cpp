/*
 * Filters the paint events of a window and its widgets, gathers their regions into one, and counts
 * that as a single paint when the window's next update request arrives or a total is asked for.
 */
#include "pinturas.h"

#include <QEvent>
#include <QPaintEvent>
#include <QWidget>

namespace bench {

ContadorDePinturas::ContadorDePinturas(QWidget& janela)
    : m_janela(janela) {
    janela.installEventFilter(this);
    for (QWidget* widget : janela.findChildren<QWidget*>())
        widget->installEventFilter(this);
}

int ContadorDePinturas::pinturas() {
    fecharPintura();
    return m_pinturas;
}

double ContadorDePinturas::janelasPintadas() {
    fecharPintura();
    return m_janelas;
}

bool ContadorDePinturas::eventFilter(QObject* objeto, QEvent* evento) {
    // A paint of the window starts with its update request.
    if (objeto == &m_janela && evento->type() == QEvent::UpdateRequest)
        fecharPintura();
    else if (evento->type() == QEvent::Paint) {
        auto* widget = static_cast<QWidget*>(objeto);
        m_pintura +=
            static_cast<QPaintEvent*>(evento)->region().translated(widget->mapTo(&m_janela, QPoint()));
    }
    return false;
}

void ContadorDePinturas::fecharPintura() {
    if (m_pintura.isEmpty())
        return;
    qint64 area = 0;
    // The rectangles of a QRegion do not overlap, so an area painted by two widgets counts once:
    // 100 x 50 pixels of a 200 x 100 window add 0.25.
    for (const QRect& retangulo : m_pintura)
        area += qint64(retangulo.width()) * retangulo.height();
    ++m_pinturas;
    m_janelas += double(area) / double(qMax(1, m_janela.width() * m_janela.height()));
    m_pintura = QRegion();
}

} // namespace bench
