#pragma once

#include "permissoescoletor.h"
#include "telapadrao.h"

class QGroupBox;
class QLabel;
class QLineEdit;

// Asks the server who the operator is and what they may do. Only an accepted
// login changes the permission record.
class TelaLogin : public TelaPadrao {
    Q_OBJECT
public:
    explicit TelaLogin(PermissoesColetor& permissoes, QWidget* parent = nullptr);

private:
    void preparar();
    void onEdtUsuarioReturnPressed();
    void onEdtSenhaReturnPressed();
    void onBtnEntrarClicked();

    PermissoesColetor& m_permissoes;

    QGroupBox* grpLogin;
    QLabel* lblUsuario;
    QLineEdit* edtUsuario;
    QLabel* lblSenha;
    QLineEdit* edtSenha;
    QPushButton* btnEntrar;
    QLabel* lblErro;
};
