#pragma once

#include "telapadrao.h"

class QLabel;
class QLineEdit;

// Edits the three settings; nothing is written unless "Salvar Config" is pressed. A settings file that
// cannot be read (too large) still opens the screen, empty, so the device can repair itself: saving then
// replaces the file, after a question that says why.
class TelaConfiguracoes : public TelaPadrao {
    Q_OBJECT
public:
    explicit TelaConfiguracoes(QWidget* parent = nullptr);

private:
    void preparar();
    void onBtnSalvarClicked();

    QPushButton* btnSalvar;
    QLabel* lblUrl;
    QLineEdit* edtUrlServidor;
    QLabel* lblFilial;
    QLineEdit* edtFilial;
    QLabel* lblUsuario;
    QLineEdit* edtUsuario;
    QLabel* lblAviso;

    QString m_arquivoIlegivel; // why the file could not be read; empty when it could
};
