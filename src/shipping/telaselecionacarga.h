#pragma once

#include "telapadrao.h"

class QLabel;
class QLineEdit;
class DadosCarga;
class DadosPaletes;

namespace platform {
class JsonReply;
}

// Finds a shipping load by its number, imports it, offers a truck when it has none, and opens its
// orders.
class TelaSelecionaCarga : public TelaPadrao {
    Q_OBJECT
public:
    TelaSelecionaCarga(DadosCarga& carga, DadosPaletes& paletes, QWidget* parent = nullptr);

private:
    void criarControles();
    void montarLayout();
    void conectar();
    void preparar();
    void onEdtCodBarraReturnPressed();
    void onBtnBuscarCargaClicked();
    void buscar(const QString& numero);
    bool importar(const platform::JsonReply& resposta);
    void escolherCaminhao();
    void mostrarResultado(const QString& texto, const QColor& cor);

    DadosCarga& m_carga;
    DadosPaletes& m_paletes;

    QLabel* lblNumeroCarga;
    QLineEdit* edtCodBarra;
    QPushButton* btnBuscarCarga;
    QLabel* lblProcessando;
    QLabel* lblCarga;
};
