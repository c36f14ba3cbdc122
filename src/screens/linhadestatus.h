#pragma once

#include <QWidget>

class QLabel;
class AcompanhamentoLeituras;

// The line under a scan box that tells the outcome of the last label (green when accepted, red when
// refused or failed, amber when dropped as a repeat or refused after a resend) and how many labels still
// wait for a reply, or are kept because the server is out of reach. Follows the flow's tracking, which
// outlives the screen.
class LinhaDeStatus : public QWidget {
    Q_OBJECT
public:
    enum class Forma {
        Completa,    // the whole outcome, wrapped, with the waiting labels on a line of their own
        UmaLinha,    // for a crowded screen: the outcome cut to one line ("…"), the waiting count beside it
        SoPendentes, // for a screen whose own log tells each outcome: only the waiting count, and a repeat
    };

    LinhaDeStatus(AcompanhamentoLeituras& acompanhamento, QWidget* parent = nullptr,
                  Forma forma = Forma::Completa);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void mostrar();
    void cortar();

    AcompanhamentoLeituras& m_acompanhamento;
    const Forma m_forma;
    QLabel* lblStatus;
    QLabel* lblPendentes;
};
