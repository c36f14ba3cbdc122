#pragma once

#include "telapadrao.h"

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QShowEvent;
class QTimer;
class LinhaDeStatus;
class DadosDevolucao;

namespace platform {
class DataSource;
}

// Returned goods against a return document: each label read goes to the server on a worker and its
// verdict fills the log. A side panel finds the pallet holding a box, so that reading the pallet's
// SSCC returns all of its boxes at once.
class TelaDevolucoes : public TelaPadrao {
    Q_OBJECT
public:
    explicit TelaDevolucoes(DadosDevolucao& dados, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* evento) override;
    void onBtnVoltarClicked() override;

private:
    void criarControles();
    void criarPainelPesquisa();
    void montarLayout();
    void conectar();
    void preparar();
    void aoMostrar();
    void onTimerFocoTimeout();
    void onEdtDocumentoReturnPressed();
    void processaEtiqueta();
    void enviar();
    void onBtnPesquisarPaleteClicked();
    void onEdtPesquisaPaleteReturnPressed();
    void onBtnFecharClicked();
    // What needs the document: a label read ("Ler " or Enter), or the pallet search.
    enum class Pedido { Leitura, Busca };
    // Says a document is needed and puts the focus there; false when there is none.
    bool temDocumento(Pedido pedido);

    DadosDevolucao& m_dados;

    platform::DataSource* dsErros;
    QPushButton* btnPesquisarPalete;
    QGroupBox* grpDocumento;
    QLineEdit* edtDocumento;
    QGroupBox* grpEtiqueta;
    QLineEdit* edtEtiqueta;
    QPushButton* btnLer;
    QGroupBox* grpLog;
    QFrame* pnlPesquisaPalete;
    QLabel* lblPesquisaPalete;
    QLineEdit* edtPesquisaPalete;
    QPushButton* btnFechar;
    QLabel* lblAvisoPesquisaPalete;
    LinhaDeStatus* linhaStatus;
    QTimer* timerFoco;
};
