#pragma once

#include "telas.h"
#include "telapadrao.h"

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTabBar;
class QTimer;
class TDadosPaletes;
class TLinhaStatus;

namespace platform {
class DataSource;
class DBGrid;
class DBText;
} // namespace platform

// "Montar Palete": boxes are scanned onto the current pallet (or off it, in remove mode); each read goes
// to the server on a worker and the pallet's totals and error lines follow the replies.
class TFrmCarregaPalet : public TFormPadrao {
    Q_OBJECT
public:
    // Opens the screen modally on the pallet of that code: 0 creates a new pallet; a code without a row
    // in cdsPalet is loaded from the server first.
    static void AbrirPalete(TDadosPaletes& dados, qint32 codigo);

    explicit TFrmCarregaPalet(TDadosPaletes& dados, QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;

private:
    void criarControles();
    void montarLayout();
    void conectar();
    void FormCreate();
    void FormActivate();
    void pgPaletesChange(int indice);
    void TimerFocoTimer();
    void EditCodBarrasKeyDown();
    void EditRemoveETQKeyDown();
    void BtnRemoverClick();
    void BtnFecharClick();
    void BtnFinalizarPaleteClick();
    void BtnImprimirClick();
    void BtnTaraClick();
    void inserir(const QString& lido);
    void retirar(const QString& lido);
    bool paleteAtivo();
    void recusar(const QString& motivo);
    void focar(QLineEdit* edit);

    TDadosPaletes& m_dados;
    // Forgotten when the operator moves to another pallet's tab.
    TGuardaLeitura m_guarda;
    // The "Filial" setting as read when the screen was created; 0 when it is not a whole number.
    qint32 Filial = 0;

    platform::DataSource* dsPalet;
    platform::DataSource* dsErros;
    QPushButton* BtnRemover;
    QGroupBox* GroupBarras;
    QLineEdit* EditCodBarras;
    QFrame* PanelRemoveETQ;
    QLabel* lbRemove;
    QLineEdit* EditRemoveETQ;
    QPushButton* BtnFechar;
    TLinhaStatus* LinhaStatus;
    QWidget* PanelPalete;
    QTabBar* pgPaletes;
    QLabel* Label1;
    platform::DBText* DBText1;
    QLabel* Label2;
    platform::DBText* DBText2;
    QLabel* Label3;
    platform::DBText* DBText3;
    QLabel* Label4;
    platform::DBText* DBText4;
    QLabel* Label5;
    platform::DBText* DBText5;
    QPushButton* BtnFinalizarPalete;
    QPushButton* BtnTara;
    QPushButton* BtnImprimir;
    QWidget* PanelErros;
    platform::DBGrid* GridErros;
    QTimer* TimerFoco;
};
