#pragma once

#include "acompanhamentoleituras.h"
#include "telapadrao.h"
#include "telas.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTimer;
class DadosPaletes;
class LinhaDeStatus;

namespace platform {
class DataSource;
class DBText;
} // namespace platform

// "Criação de Paletes": finds a pallet by its code, SSCC or the label of a box on it, and leads to
// printing, assembling, reopening it or starting a new one.
class TelaPesquisaPalete : public TelaPadrao {
    Q_OBJECT
public:
    explicit TelaPesquisaPalete(DadosPaletes& dados, QWidget* parent = nullptr);

protected:
    bool event(QEvent* evento) override;

private:
    void criarControles();
    void montarLayout();
    void conectar();
    void preparar();
    void aoAtivar();
    void onTimerFocoTimeout();
    void onEdtLocalizarPaletesReturnPressed();
    void onBtnImprimirClicked();
    void onBtnAlterarPaleteClicked();
    void onBtnReabrePaleteClicked();
    void onBtnNovoPaleteClicked();
    // The current row's pallet code, when there is a pallet to act on; 0 otherwise.
    qint32 paleteAtual() const;

    DadosPaletes& m_dados;
    // What this screen tells of its own reads (only a repeat: a lookup shows its pallet), and its guard,
    // forgotten when the kind of search or the pallet changes.
    AcompanhamentoLeituras m_leituras;
    GuardaLeitura m_guarda{m_leituras};

    platform::DataSource* dsPaletes;
    QGroupBox* grpTipoPesquisa;
    QRadioButton* radPalete;
    QRadioButton* radCaixa;
    QGroupBox* grpLocalizar;
    QLineEdit* edtLocalizarPaletes;
    LinhaDeStatus* linhaStatus;
    QLabel* lblPalete;
    platform::DBText* txtPalete;
    QPushButton* btnImprimir;
    QLabel* lblProduto;
    platform::DBText* txtProduto;
    QLabel* lblPesoLiquido;
    platform::DBText* txtPesoLiquido;
    QLabel* lblVolumes;
    platform::DBText* txtVolumes;
    QLabel* lblTituloStatus;
    platform::DBText* txtStatus;
    QLabel* lblTara;
    platform::DBText* txtTara;
    QPushButton* btnAlterarPalete;
    QPushButton* btnNovoPalete;
    QPushButton* btnReabrePalete;
    QTimer* timerFoco;
};
