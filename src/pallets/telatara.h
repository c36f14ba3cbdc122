#pragma once

#include "telapadrao.h"

class QDoubleSpinBox;
class QLabel;
class TDadosPaletes;

// "Informe a tara do palete": the tare of the current pallet, saved on the server.
class TFormTara : public TFormPadrao {
    Q_OBJECT
public:
    // Shows the screen modally for the current pallet of `dados`.
    static void Exibir(TDadosPaletes& dados);

    explicit TFormTara(TDadosPaletes& dados, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void criarControles();
    void montarLayout();
    void conectar();
    void FormCreate();
    void FormShow();
    void BtnGravarTaraClick();
    void gravar();

    TDadosPaletes& m_dados;

    QLabel* Label1;
    QDoubleSpinBox* EditTara;
    QPushButton* BtnGravarTara;
};
