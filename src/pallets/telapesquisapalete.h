#pragma once

#include "guardaleitura.h"
#include "telaleitura.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class DadosPaletes;

// "Criação de Paletes": finds a pallet by its code, SSCC or the label of a box on it, and leads to
// printing, assembling, reopening it or starting a new one.
class TelaPesquisaPalete : public TelaLeitura {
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
    void mostraPalete();
    QLineEdit* caixaDeLeitura() const override;
    void onEdtLocalizarPaletesReturnPressed();
    void onBtnImprimirClicked();
    void onBtnAlterarPaleteClicked();
    void onBtnReabrePaleteClicked();
    void onBtnNovoPaleteClicked();
    // The code of the pallet the screens work on, when there is one to act on; 0 otherwise.
    qint32 paleteAtual() const;

    DadosPaletes& m_dados;
    // The screen tells only its own reads (a repeat: a lookup shows its pallet). The guard is forgotten
    // when the kind of search or the pallet changes.
    GuardaLeitura m_guarda{acompanhamento()};

    QGroupBox* grpTipoPesquisa;
    QRadioButton* radPalete;
    QRadioButton* radCaixa;
    QGroupBox* grpLocalizar;
    QLineEdit* edtLocalizarPaletes;
    LinhaDeStatus* linhaStatus;
    QLabel* lblPalete;
    QLabel* txtPalete;
    QPushButton* btnImprimir;
    QLabel* lblProduto;
    QLabel* txtProduto;
    QLabel* lblPesoLiquido;
    QLabel* txtPesoLiquido;
    QLabel* lblVolumes;
    QLabel* txtVolumes;
    QLabel* lblStatusPalete; // "Status:", beside the pallet's status; lblStatus is the status line's
    QLabel* txtStatus;
    QLabel* lblTara;
    QLabel* txtTara;
    QPushButton* btnAlterarPalete;
    QPushButton* btnNovoPalete;
    QPushButton* btnReabrePalete;
};
