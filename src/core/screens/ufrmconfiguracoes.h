#pragma once

#include "ufrmpadrao.h"

class QLabel;
class QLineEdit;

// Edits the three settings; nothing is written unless "Salvar Config" is pressed.
class TFormConfiguracoes : public TFormPadrao {
    Q_OBJECT
public:
    explicit TFormConfiguracoes(QWidget* parent = nullptr);

private:
    void FormCreate();
    void BtnSalvarClick();

    QPushButton* BtnSalvar;
    QLabel* lbUrl;
    QLineEdit* EdtUrlServidor;
    QLabel* lbUrl1;
    QLineEdit* EditFilial;
    QLabel* lbUrl2;
    QLineEdit* EditUsuario;
};
