#pragma once

#include "telapadrao.h"

class QDoubleSpinBox;
class QLabel;
class DadosPaletes;

// "Informe a tara do palete": the tare of the current pallet, saved on the server.
class TelaTara : public TelaPadrao {
    Q_OBJECT
public:
    // Shows the screen modally for the current pallet of `dados`.
    static void exibir(DadosPaletes& dados);

    explicit TelaTara(DadosPaletes& dados, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void criarControles();
    void montarLayout();
    void conectar();
    void preparar();
    void aoMostrar();
    void onBtnGravarTaraClicked();
    void gravar();

    DadosPaletes& m_dados;

    QLabel* lblTara;
    QDoubleSpinBox* spnTara;
    QPushButton* btnGravarTara;
};
