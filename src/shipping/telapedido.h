#pragma once

#include "acompanhamentoleituras.h"
#include "telapadrao.h"

#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class DadosCarga;
class DadosPaletes;
class LinhaDeStatus;

namespace platform {
class DataSource;
class DBText;
} // namespace platform

// "Selecione o Pedido": the orders of the imported load, with the totals of the selected one; opens the
// items of the order selected in the list (tapped, or moved to with the arrow keys), or of the order whose
// number is read or typed into the box above it. With no order selected, nothing opens.
class TelaPedido : public TelaPadrao {
    Q_OBJECT
public:
    TelaPedido(DadosCarga& carga, DadosPaletes& paletes, QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void criarControles();
    void montarLayout();
    void conectar();
    void preparar();
    void onLstPedidosItemSelectionChanged();
    void onBtnSelecionarClicked();
    void onEdtCodPedidoReturnPressed();
    // The order of a list line: the text before its first "-".
    static std::optional<int> pedidoDaLinha(const QListWidgetItem* linha);
    int linhaDoPedido(int codPedido) const;
    void abrir(int codPedido);

    DadosCarga& m_carga;
    DadosPaletes& m_paletes;
    // What this screen tells of its own reads: an order that is not in the load, or none selected.
    AcompanhamentoLeituras m_leituras;

    platform::DataSource* dsPedidos;
    QPushButton* btnSelecionar;
    QLineEdit* edtCodPedido;
    LinhaDeStatus* linhaStatus;
    QListWidget* lstPedidos;
    QWidget* pnlTotais;
    QLabel* lblQtdPedido;
    platform::DBText* txtQtdPedido;
    QLabel* lblQtdCarregada;
    platform::DBText* txtQtdCarregada;
};
