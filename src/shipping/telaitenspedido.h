#pragma once

#include "telas.h"
#include "telapadrao.h"

class QFrame;
class QLabel;
class QLineEdit;
class QTimer;
class TDadosCarga;
class TDadosPaletes;
class TLinhaStatus;

namespace platform {
class DataSource;
class DBGrid;
class DBText;
} // namespace platform

// "Itens do Pedido": the scanning screen of a load. Each label read into the scan box is loaded onto
// the truck for the chosen order, each one read in the removal view taken off, on a worker apiece;
// the items show what is still missing, and refusals open the error panel.
class TFormPedidoItens : public TFormPadrao {
    Q_OBJECT
public:
    TFormPedidoItens(TDadosCarga& carga, TDadosPaletes& paletes, QWidget* parent = nullptr);

    // The items screen the operator is on, or none: a label's reply may come after it has closed.
    static TFormPedidoItens* Aberta();

    // What the label workers show here.
    void MostraErros();
    void EscondeProcessando();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void criarControles();
    void criarPainelDoItem();
    void criarPainelDeErros();
    void criarPainelDeRemocao();
    void montarLayout();
    void conectar();
    void FormCreate();
    void TimerFocoTimer();
    void EditCodBarrasKeyDown();
    void EditRemoveETQKeyDown();
    void BtnRemoverClick();
    void BtnFecharClick();
    void BtnAtualizarClick();
    void LbErrosClick();
    void Label5Click();

    TDadosCarga& m_carga;
    TDadosPaletes& m_paletes;
    // The screen is for one order: its repeated-scan memory starts and ends with it.
    TGuardaLeitura m_guarda;
    // The "Filial" setting as read when the screen was created; 0 when it is not a whole number.
    qint32 Filial = 0;

    platform::DataSource* dsPedidosItens;
    platform::DataSource* dsErros;
    QPushButton* BtnAtualizar;
    QPushButton* BtnRemover;
    QWidget* PanelGrid;
    QLineEdit* EditCodBarras;
    TLinhaStatus* LinhaStatus;
    QFrame* Panel1;
    QLabel* Label9;
    platform::DBText* DBCodPedido1;
    QLabel* Label8;
    platform::DBText* DBCodPedido;
    QLabel* Label3;
    platform::DBText* DBQtdPedido;
    QLabel* Label2;
    platform::DBText* DBQtdCarregada;
    QLabel* Label4;
    platform::DBText* DBSaldo;
    QLabel* Label7;
    platform::DBText* DBVolumes;
    QLabel* LbErros;
    platform::DBGrid* GridItens;
    QFrame* PanelErros;
    QLabel* Label6;
    QLabel* Label5;
    platform::DBGrid* GridErros;
    QFrame* PanelRemoveETQ;
    QLabel* lbRemove;
    QLineEdit* EditRemoveETQ;
    QPushButton* BtnFechar;
    TLinhaStatus* LinhaStatusRemocao;
    QLabel* lbProcessandoSaida;
    QTimer* TimerFoco;
};
