#pragma once

#include "telaleitura.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class DadosTransferencia;

namespace platform {
class Grid;
}

// Validates the loaded transfer label by label; each label goes to the server on a worker.
class TelaTransferencia : public TelaLeitura {
    Q_OBJECT
public:
    explicit TelaTransferencia(DadosTransferencia& dados, QWidget* parent = nullptr);

private:
    void criarControles();
    void montarLayout();
    void conectar();
    void preparar();
    QLineEdit* caixaDeLeitura() const override;
    void onEdtEtiquetaReturnPressed();
    void validaEtiqueta();
    void enviar(const QString& etiqueta);
    // The boxes show the transfer's header and the label selected in the grid.
    void mostraCabecalho();
    void mostraEtiqueta(int linha);

    DadosTransferencia& m_dados;

    QGroupBox* grpEtiqueta;
    QLineEdit* edtEtiqueta;
    QLabel* lblDocumento;
    QLineEdit* edtCodTransf;
    QLabel* lblProduto;
    QLineEdit* edtCodItem;
    QLineEdit* edtNomeItem;
    LinhaDeStatus* linhaStatus;
    platform::Grid* grdEtiquetas;
    QWidget* pnlContadores;
    QLabel* lblQtdTransferida;
    QLabel* txtQtdTransferida;
    QLabel* lblQtdVerificada;
    QLabel* txtQtdVerificada;
};
