#pragma once

#include "dadospaletes.h"
#include "telapadrao.h"

class QLabel;
class QLineEdit;

// Starts the work on a pallet for one item: looks the item up, then opens its open pallet or creates a
// new one (tare first, then assembly).
class TFormNovoPalete : public TFormPadrao {
    Q_OBJECT
public:
    explicit TFormNovoPalete(TDadosPaletes& dados, QWidget* parent = nullptr);

private:
    void criarControles();
    void montarLayout();
    void conectar();
    void FormCreate();
    void EdtCodItemKeyDown();
    void BtnBuscarClick();
    void BtnAbrirNovoPaleteClick();
    void BtnAbrirExistenteClick();

    TDadosPaletes& m_dados;
    TRetItem m_item; // the last item looked up: the buttons act on it

    QLabel* Label1;
    QLineEdit* EdtCodItem;
    QPushButton* BtnBuscar;
    QLabel* LbNomeDoItem;
    QPushButton* BtnAbrirExistente;
    QPushButton* BtnAbrirNovoPalete;
};
