#pragma once

#include "acompanhamentoleituras.h"
#include "telapadrao.h"

#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class TDadosCarga;
class TDadosPaletes;
class TLinhaStatus;

namespace platform {
class DataSource;
class DBText;
} // namespace platform

// "Selecione o Pedido": the orders of the imported load, with the totals of the selected one; opens the
// items of the order selected in the list (tapped, or moved to with the arrow keys), or of the order whose
// number is read or typed into the box above it. With no order selected, nothing opens.
class TFormPedido : public TFormPadrao {
    Q_OBJECT
public:
    TFormPedido(TDadosCarga& carga, TDadosPaletes& paletes, QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void criarControles();
    void montarLayout();
    void conectar();
    void FormCreate();
    void ListPedidosSelectionChange();
    void BtnSelecionarClick();
    void EditCodPedidoKeyDown();
    // The order of a list line: the text before its first "-".
    static std::optional<int> pedidoDaLinha(const QListWidgetItem* linha);
    int linhaDoPedido(int codPedido) const;
    void abrir(int codPedido);

    TDadosCarga& m_carga;
    TDadosPaletes& m_paletes;
    // What this screen tells of its own reads: an order that is not in the load, or none selected.
    TAcompanhamentoLeituras m_leituras;

    platform::DataSource* dsPedidos;
    QPushButton* BtnSelecionar;
    QLineEdit* EditCodPedido;
    TLinhaStatus* LinhaStatus;
    QListWidget* ListPedidos;
    QWidget* Panel1;
    QLabel* Label1;
    platform::DBText* DBQtdPedido;
    QLabel* Label2;
    platform::DBText* DBQtdCarregada;
};
