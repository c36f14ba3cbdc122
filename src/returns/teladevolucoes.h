#pragma once

#include "telavereditos.h"

class QFrame;
class QLabel;

// Returned goods against a return document: each label read goes to the server on a worker and its
// verdict fills the log. A side panel finds the pallet holding a box, so that reading the pallet's
// SSCC returns all of its boxes at once.
class TelaDevolucoes : public TelaVereditos {
    Q_OBJECT
public:
    explicit TelaDevolucoes(DadosDevolucao& dados, QWidget* parent = nullptr);

private:
    void criarControles();
    void criarPainelPesquisa();
    void montarLayout();
    void conectar();
    QLineEdit* caixaDeLeitura() const override;
    bool aceitaLeitura() override;
    void enviar(const QString& etiqueta) override;
    void onEdtDocumentoReturnPressed();
    void onBtnPesquisarPaleteClicked();
    void onEdtPesquisaPaleteReturnPressed();
    void onBtnFecharClicked();
    // What needs the document: a label read ("Ler " or Enter), or the pallet search.
    enum class Pedido { Leitura, Busca };
    // Says a document is needed and puts the focus there; false when there is none.
    bool temDocumento(Pedido pedido);

    QPushButton* btnPesquisarPalete;
    QGroupBox* grpDocumento;
    QLineEdit* edtDocumento;
    QPushButton* btnLer;
    QFrame* pnlPesquisaPalete;
    QLabel* lblPesquisaPalete;
    QLineEdit* edtPesquisaPalete;
    QPushButton* btnFechar;
    QLabel* lblAvisoPesquisaPalete;
};
