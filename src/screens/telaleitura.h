#pragma once

#include "linhadestatus.h"
#include "telapadrao.h"

class QLineEdit;
class QTimer;
class AcompanhamentoLeituras;

// The frame of a screen the scanner types into. A focus timer gives the scan box the focus back at each
// tick, unless the operator has put it on a button or a list, so that a box that has closed never leaves
// the next scan without a box; a read typed while a button or list has the focus goes to the box; the
// status line tells the outcome of each read, and the outcome's sound plays; a read refused on the
// handheld, before the server, is told and sounded the same way.
class TelaLeitura : public TelaPadrao {
    Q_OBJECT
public:
    static constexpr int IntervaloFoco = 1500;

protected:
    // A screen that tells the outcomes its flow tracks: they outlive the screen.
    TelaLeitura(const QString& titulo, AcompanhamentoLeituras& acompanhamento, QWidget* parent,
                int intervaloFoco = IntervaloFoco);
    // A screen that tells the outcomes of its own reads only.
    TelaLeitura(const QString& titulo, QWidget* parent);

    // The box the next scan must go into; none leaves the focus where it is (the operator types elsewhere).
    QLineEdit* caixaDeLeitura() const override = 0;
    // At each tick of the focus timer, before the box takes the focus.
    virtual void aoTiqueDoFoco() {}

    AcompanhamentoLeituras& acompanhamento() const { return m_acompanhamento; }
    LinhaDeStatus* criarLinhaDeStatus(QWidget* pai, int linhas = LinhaDeStatus::LinhasDaFaixa,
                                      LinhaDeStatus::Ordem ordem = LinhaDeStatus::Ordem::EtiquetaPrimeiro);
    // A read refused here, before the server: the status line and the sound as for any refusal. No box:
    // the scan that follows would go into it.
    void recusar(const QString& motivo);
    // Gives the box the focus, when it can take it now.
    static void focar(QLineEdit* caixa);

    void onBtnVoltarClicked() override;

private:
    void onTimerFocoTimeout();

    AcompanhamentoLeituras& m_acompanhamento;
    QTimer* timerFoco;
};
