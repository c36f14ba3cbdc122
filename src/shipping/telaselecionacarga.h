#pragma once

#include "telapadrao.h"

class QLabel;
class QLineEdit;
class TDadosCarga;
class TDadosPaletes;

namespace platform {
class JsonReply;
}

// Finds a shipping load by its number, imports it, offers a truck when it has none, and opens its
// orders.
class TFormSelecionaCarga : public TFormPadrao {
    Q_OBJECT
public:
    TFormSelecionaCarga(TDadosCarga& carga, TDadosPaletes& paletes, QWidget* parent = nullptr);

private:
    void criarControles();
    void montarLayout();
    void conectar();
    void FormCreate();
    void EditCodBarraKeyDown();
    void BtnBuscarCargaClick();
    void buscar(const QString& numero);
    bool importar(const platform::JsonReply& resposta);
    void escolherCaminhao();
    void mostrarResultado(const QString& texto, const QColor& cor);

    TDadosCarga& m_carga;
    TDadosPaletes& m_paletes;

    QLabel* Label1;
    QLineEdit* EditCodBarra;
    QPushButton* BtnBuscarCarga;
    QLabel* LbProcessando;
    QLabel* LbCarga;
};
