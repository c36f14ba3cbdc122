#pragma once

#include "acompanhamentoleituras.h"
#include "telapadrao.h"

class QLabel;
class QLineEdit;
class QListView;
class DadosCarga;
class DadosPaletes;
class LinhaDeStatus;

// "Selecione o Pedido": the orders of the imported load, with the totals of the selected one; opens the
// items of the order selected in the list (tapped, moved to with the arrow keys, or found by typing its
// number into the box above it), or of the order whose number is read into that box. With no order
// selected, nothing opens.
class TelaPedido : public TelaPadrao {
    Q_OBJECT
public:
    TelaPedido(DadosCarga& carga, DadosPaletes& paletes, QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    QLineEdit* caixaDeLeitura() const override;

private:
    void criarControles();
    void montarLayout();
    void conectar();
    void preparar();
    void onBtnSelecionarClicked();
    void onEdtCodPedidoReturnPressed();
    void onEdtCodPedidoTextEdited(const QString& texto);
    // The row of the order selected in the list; -1 when none is.
    int linhaSelecionada() const;
    void selecionaLinha(int linha);
    // The totals panel shows that order.
    void mostraTotais(qint32 codPedido);
    void abrir(qint32 codPedido);

    DadosCarga& m_carga;
    DadosPaletes& m_paletes;
    // What this screen tells of its own reads: an order that is not in the load, or none selected.
    AcompanhamentoLeituras m_leituras;
    // The order whose totals are shown: the one selected, or, until one is, the last.
    qint32 m_pedidoDosTotais = 0;

    QPushButton* btnSelecionar;
    QLineEdit* edtCodPedido;
    LinhaDeStatus* linhaStatus;
    QListView* lstPedidos;
    QWidget* pnlTotais;
    QLabel* lblQtdPedido;
    QLabel* txtQtdPedido;
    QLabel* lblQtdCarregada;
    QLabel* txtQtdCarregada;
};
