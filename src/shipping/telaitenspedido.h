#pragma once

#include "guardaleitura.h"
#include "telaleitura.h"

class QFrame;
class QLabel;
class QLineEdit;
class DadosCarga;
class DadosPaletes;
class ProgressoDoPedido;

namespace platform {
class Grid;
} // namespace platform

// "Itens do Pedido": the scanning screen of a load. Each label read into the scan box is loaded onto
// the truck for the chosen order, each one read in the removal view taken off, on a worker apiece;
// the items show what is still missing, and refusals open the error panel.
class TelaItensPedido : public TelaLeitura {
    Q_OBJECT
public:
    TelaItensPedido(DadosCarga& carga, DadosPaletes& paletes, QWidget* parent = nullptr);

    // What the label workers show here.
    void mostraErros();
    void escondeProcessando();

private:
    void criarControles();
    void criarPainelDoItem();
    void criarPainelDeErros();
    void criarPainelDeRemocao();
    void montarLayout();
    void conectar();
    void preparar();
    QLineEdit* caixaDeLeitura() const override;
    void onEdtCodBarrasReturnPressed();
    void onEdtRemoverEtiquetaReturnPressed();
    void onBtnRemoverClicked();
    void onBtnFecharClicked();
    void onBtnAtualizarClicked();
    void mostrarPainelDeErros(bool mostrar);
    // A label's result changed that item: the line shows it, when it is one of this order's.
    void onItemAlterado(int linha);
    // The item panel shows that row of the items; blank for -1.
    void mostraItem(int linha);

    DadosCarga& m_carga;
    DadosPaletes& m_paletes;
    // The screen is for one order: its repeated-scan memory starts and ends with it.
    GuardaLeitura m_guarda;
    // The "Filial" setting as read when the screen was created; 0 when it is not a whole number.
    qint32 m_filial = 0;
    // The order whose items the screen shows.
    const qint32 m_codPedido;
    QPushButton* btnAtualizar;
    QPushButton* btnRemover;
    QPushButton* btnErros;
    QWidget* pnlItens;
    QLineEdit* edtCodBarras;
    LinhaDeStatus* linhaStatus;
    QFrame* pnlItem;
    QLabel* lblCarga;
    QLabel* txtCodCarga;
    QLabel* lblPedido;
    QLabel* txtCodPedido;
    QLabel* lblQtdPedido;
    QLabel* txtQtdPedido;
    QLabel* lblQtdCarregada;
    QLabel* txtQtdCarregada;
    QLabel* lblSaldo;
    QLabel* txtSaldo;
    QLabel* lblVolumes;
    QLabel* txtVolumes;
    ProgressoDoPedido* pnlProgresso;
    platform::Grid* grdItens;
    QFrame* pnlErros;
    QLabel* lblErrosEncontrados;
    QPushButton* btnFecharErros;
    platform::Grid* grdErros;
    QFrame* pnlRemoverEtiqueta;
    QLabel* lblRemoverEtiqueta;
    QLineEdit* edtRemoverEtiqueta;
    QPushButton* btnFechar;
    LinhaDeStatus* linhaStatusRemocao;
    QLabel* lblProcessandoSaida;
};
