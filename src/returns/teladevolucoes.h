#pragma once

#include "telapadrao.h"

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QShowEvent;
class QTimer;
class TLinhaStatus;
class TDadosDevolucao;

namespace platform {
class DataSource;
}

// Returned goods against a return document: each label read goes to the server on a worker and its
// verdict fills the log. A side panel finds the pallet holding a box, so that reading the pallet's
// SSCC returns all of its boxes at once.
class TFormDevolucoes : public TFormPadrao {
    Q_OBJECT
public:
    explicit TFormDevolucoes(TDadosDevolucao& dados, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* evento) override;
    void BtnVoltarClick() override;

private:
    void criarControles();
    void criarPainelPesquisa();
    void montarLayout();
    void conectar();
    void FormCreate();
    void FormShow();
    void TimerFocoTimer();
    void editDocumentoDevolucaoKeyDown();
    void ProcessaEtiqueta();
    void enviar();
    void BtnVoltar1Click();
    void EditPesquisaPaletKeyDown();
    void BtnFecharClick();
    // What needs the document: a label read ("Ler " or Enter), or the pallet search.
    enum class Pedido { Leitura, Busca };
    // Says a document is needed and puts the focus there; false when there is none.
    bool temDocumento(Pedido pedido);

    TDadosDevolucao& m_dados;

    platform::DataSource* dsErros;
    QPushButton* BtnVoltar1;
    QGroupBox* GroupBoxLocalizar1;
    QLineEdit* editDocumentoDevolucao;
    QGroupBox* GroupBoxLocalizar;
    QLineEdit* EditDevolucao;
    QPushButton* ButtonLer;
    QGroupBox* GroupErros;
    QFrame* PanelPesquisaPalet;
    QLabel* lbRemove;
    QLineEdit* EditPesquisaPalet;
    QPushButton* BtnFechar;
    QLabel* lbRemove1;
    TLinhaStatus* LinhaStatus;
    QTimer* TimerFoco;
};
