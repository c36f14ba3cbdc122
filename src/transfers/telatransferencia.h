#pragma once

#include "telaleitura.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class DadosTransferencia;

namespace platform {
class DataSource;
class DBEdit;
class DBGrid;
class DBText;
} // namespace platform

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

    DadosTransferencia& m_dados;

    platform::DataSource* dsTransferencia;
    platform::DataSource* dsTransferenciaItem;
    QGroupBox* grpEtiqueta;
    QLineEdit* edtEtiqueta;
    QLabel* lblDocumento;
    platform::DBEdit* edtCodTransf;
    QLabel* lblProduto;
    platform::DBEdit* edtCodItem;
    platform::DBEdit* edtNomeItem;
    LinhaDeStatus* linhaStatus;
    platform::DBGrid* grdEtiquetas;
    QWidget* pnlContadores;
    QLabel* lblQtdTransferida;
    platform::DBText* txtQtdTransferida;
    QLabel* lblQtdVerificada;
    platform::DBText* txtQtdVerificada;
};
