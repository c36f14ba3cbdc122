#pragma once

#include "acompanhamentoleituras.h"
#include "telas.h"
#include "telapadrao.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTimer;
class TDadosPaletes;
class TLinhaStatus;

namespace platform {
class DataSource;
class DBText;
} // namespace platform

// "Criação de Paletes": finds a pallet by its code, SSCC or the label of a box on it, and leads to
// printing, assembling, reopening it or starting a new one.
class TFrmPalets : public TFormPadrao {
    Q_OBJECT
public:
    explicit TFrmPalets(TDadosPaletes& dados, QWidget* parent = nullptr);

protected:
    bool event(QEvent* evento) override;

private:
    void criarControles();
    void montarLayout();
    void conectar();
    void FormCreate();
    void FormActivate();
    void TimerFocoTimer();
    void EditLocalizarPaletesKeyDown();
    void BtnImprimirClick();
    void BtnAlterarPaletClick();
    void BtnReabrePaletClick();
    void BtnNovoPaletClick();
    // The current row's pallet code, when there is a pallet to act on; 0 otherwise.
    qint32 paleteAtual() const;

    TDadosPaletes& m_dados;
    // What this screen tells of its own reads (only a repeat: a lookup shows its pallet), and its guard,
    // forgotten when the kind of search or the pallet changes.
    TAcompanhamentoLeituras m_leituras;
    TGuardaLeitura m_guarda{m_leituras};

    platform::DataSource* dsPaletes;
    QGroupBox* RadioTipoPesquisa;
    QRadioButton* rbPalete;
    QRadioButton* rbCaixa;
    QGroupBox* GroupBoxLocalizar;
    QLineEdit* EditLocalizarPaletes;
    TLinhaStatus* LinhaStatus;
    QLabel* Label5;
    platform::DBText* DBText5;
    QPushButton* BtnImprimir;
    QLabel* Label1;
    platform::DBText* DBText1;
    QLabel* Label2;
    platform::DBText* DBText2;
    QLabel* Label3;
    platform::DBText* DBText4;
    QLabel* Label4;
    platform::DBText* DBText3;
    QLabel* Label6;
    platform::DBText* DBText6;
    QPushButton* BtnAlterarPalet;
    QPushButton* BtnNovoPalet;
    QPushButton* BtnReabrePalet;
    QTimer* TimerFoco;
};
