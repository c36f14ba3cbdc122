#pragma once

#include <QObject>
#include <QRegion>

class QWidget;

namespace bench {

// What a window paints while it is watched: how many times it is painted (Qt paints once for all that
// changed since the last turn of the event loop) and how much of it each time, as the union of what its
// widgets painted.
class ContadorDePinturas : public QObject {
public:
    // Watches the window and every widget in it now.
    explicit ContadorDePinturas(QWidget& janela);

    int pinturas();
    // The window's area painted, summed over the paints, in windows.
    double janelasPintadas();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void fecharPintura();

    QWidget& m_janela;
    QRegion m_pintura; // what the paint under way has painted, in the window's coordinates
    int m_pinturas = 0;
    double m_janelas = 0;
};

} // namespace bench
