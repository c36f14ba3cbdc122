#pragma once

#include "dadospaletes.h"
#include "telapadrao.h"

class QLabel;
class QLineEdit;

// Starts the work on a pallet for one item: looks the item up, then opens its open pallet or creates a
// new one (tare first, then assembly).
class TelaNovoPalete : public TelaPadrao {
    Q_OBJECT
public:
    explicit TelaNovoPalete(DadosPaletes& dados, QWidget* parent = nullptr);

private:
    QLineEdit* caixaDeLeitura() const override;
    void criarControles();
    void montarLayout();
    void conectar();
    void preparar();
    void onEdtCodItemReturnPressed();
    void onBtnBuscarClicked();
    void onBtnAbrirNovoPaleteClicked();
    void onBtnAbrirExistenteClicked();

    DadosPaletes& m_dados;
    RetornoItem m_item; // the last item looked up: the buttons act on it

    QLabel* lblCodigoItem;
    QLineEdit* edtCodItem;
    QPushButton* btnBuscar;
    QLabel* lblNomeDoItem;
    QPushButton* btnAbrirExistente;
    QPushButton* btnAbrirNovoPalete;
};
