#pragma once

#include "permissoescoletor.h"
#include "telapadrao.h"

class QGroupBox;
class QLabel;
class QLineEdit;

// Asks the server who the operator is and what they may do. Only an accepted
// login changes the permission record.
class TFrmLogin : public TFormPadrao {
    Q_OBJECT
public:
    explicit TFrmLogin(TPermissoesColetor& permissoes, QWidget* parent = nullptr);

private:
    void FormCreate();
    void EditUsuarioKeyDown();
    void EditSenhaKeyDown();
    void BtnEntrarClick();

    TPermissoesColetor& m_permissoes;

    QGroupBox* GroupBox1;
    QLabel* Label1;
    QLineEdit* EditUsuario;
    QLabel* Label2;
    QLineEdit* EditSenha;
    QPushButton* BtnEntrar;
    QLabel* lbErrro;
};
