#pragma once

#include "ufrmpadrao.h"

class QLabel;
class QListWidget;
class QListWidgetItem;
class TDadosCarga;
class TDadosPaletes;

namespace platform {
class DataSource;
class DBText;
} // namespace platform

// "Selecione o Pedido": the orders of the imported load, with the totals of the current one; opens
// the items of the chosen order.
class TFormPedido : public TFormPadrao {
    Q_OBJECT
public:
    TFormPedido(TDadosCarga& carga, TDadosPaletes& paletes, QWidget* parent = nullptr);

private:
    void criarControles();
    void montarLayout();
    void conectar();
    void FormCreate();
    void ListPedidosClick(QListWidgetItem* linha);
    void BtnSelecionarClick();

    TDadosCarga& m_carga;
    TDadosPaletes& m_paletes;

    platform::DataSource* dsPedidos;
    QPushButton* BtnSelecionar;
    QListWidget* ListPedidos;
    QWidget* Panel1;
    QLabel* Label1;
    platform::DBText* DBQtdPedido;
    QLabel* Label2;
    platform::DBText* DBQtdCarregada;
};
