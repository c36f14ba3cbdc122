/*
 * Declares the transfer lookup screen, whose handlers lead to buscar, the one method that talks to
 * the server and fills the shared transfer data.
 */
#pragma once

#include "telapadrao.h"

class QLabel;
class QLineEdit;
class DadosTransferencia;

// Finds a stock transfer by its document number, loads it and opens its validation.
class TelaSelecionaTransferencia : public TelaPadrao {
    Q_OBJECT
public:
    explicit TelaSelecionaTransferencia(DadosTransferencia& dados, QWidget* parent = nullptr);

private:
    void criarControles();
    void montarLayout();
    void conectar();
    void preparar();
    void onEdtCodBarraReturnPressed();
    void onBtnBuscarTransferenciaClicked();
    void buscar(const QString& documento);
    void mostrarResultado(const QString& texto, const QColor& cor);

    // Held by reference and passed on to the validation screen, so it must outlive both.
    DadosTransferencia& m_dados;

    QLabel* lblNumeroDocumento;
    QLineEdit* edtCodBarra;
    QPushButton* btnBuscarTransferencia;
    QLabel* lblProcessando;
    QLabel* lblTransferencia;
};
