#pragma once

#include "guardaleitura.h"
#include "telaleitura.h"

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTabBar;
class DadosPaletes;

namespace platform {
class Grid;
} // namespace platform

// "Montar Palete": boxes are scanned onto the current pallet (or off it, in remove mode); each read goes
// to the server on a worker and the pallet's totals and error lines follow the replies.
class TelaMontarPalete : public TelaLeitura {
    Q_OBJECT
public:
    // Opens the screen modally on the pallet of that code: 0 creates a new pallet; a pallet without a
    // row is loaded from the server first.
    static void abrirPalete(DadosPaletes& dados, qint32 codigo);

    explicit TelaMontarPalete(DadosPaletes& dados, QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;

private:
    void criarControles();
    void montarLayout();
    void conectar();
    void preparar();
    void aoAtivar();
    void mostraPalete();
    void mostraErroMaisNovo();
    void onTabPaletesCurrentChanged(int indice);
    QLineEdit* caixaDeLeitura() const override;
    void aoTiqueDoFoco() override;
    void onEdtCodBarrasReturnPressed();
    void onEdtRemoverEtiquetaReturnPressed();
    void onBtnRemoverClicked();
    void onBtnFecharClicked();
    void onBtnFinalizarPaleteClicked();
    void onBtnImprimirClicked();
    void onBtnTaraClicked();
    QString codigoLido(const QString& lido);
    void inserir(const QString& lido);
    void retirar(const QString& lido);
    bool paleteAtivo();

    DadosPaletes& m_dados;
    // Forgotten when the operator moves to another pallet's tab.
    GuardaLeitura m_guarda;
    // The "Filial" setting as read when the screen was created; 0 when it is not a whole number.
    qint32 m_filial = 0;

    QPushButton* btnRemover;
    QGroupBox* grpCodBarras;
    QLineEdit* edtCodBarras;
    QFrame* pnlRemoverEtiqueta;
    QLabel* lblRemoverEtiqueta;
    QLineEdit* edtRemoverEtiqueta;
    QPushButton* btnFechar;
    LinhaDeStatus* linhaStatus;
    QWidget* pnlPalete;
    QTabBar* tabPaletes;
    QLabel* lblProduto;
    QLabel* txtProduto;
    QLabel* lblPesoBruto;
    QLabel* txtPesoBruto;
    QLabel* lblPesoLiquido;
    QLabel* txtPesoLiquido;
    QLabel* lblVolumes;
    QLabel* txtVolumes;
    QLabel* lblTara;
    QLabel* txtTara;
    QPushButton* btnFinalizarPalete;
    QPushButton* btnTara;
    QPushButton* btnImprimir;
    QWidget* pnlErros;
    platform::Grid* grdErros;
};
