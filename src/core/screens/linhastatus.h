#pragma once

#include <QWidget>

class QLabel;
class TAcompanhamentoLeituras;

// The line under a scan box that tells the outcome of the last label (green when accepted, red when
// refused or failed) and how many labels still wait for a reply. Follows the flow's tracking, which
// outlives the screen.
class TLinhaStatus : public QWidget {
    Q_OBJECT
public:
    // SoPendentes: for a screen whose own log tells each outcome; the line then only counts the waiting.
    enum Conteudo { Tudo, SoPendentes };

    TLinhaStatus(TAcompanhamentoLeituras& acompanhamento, QWidget* parent = nullptr, Conteudo conteudo = Tudo);

private:
    void mostrar();

    TAcompanhamentoLeituras& m_acompanhamento;
    const Conteudo m_conteudo;
    QLabel* lbStatus;
    QLabel* lbPendentes;
};
