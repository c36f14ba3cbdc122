#pragma once

#include "telapadrao.h"

class QLabel;
class QLineEdit;

// Edits the three settings; nothing is written unless "Salvar Config" is pressed. A settings file that
// cannot be read (too large) still opens the screen, empty, so the device can repair itself: saving then
// replaces the file, after a question that says why.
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
    QLabel* lbAviso;

    QString m_arquivoIlegivel; // why the file could not be read; empty when it could
};
