#pragma once

#include "telapadrao.h"

class QLabel;
class QLineEdit;
class TDadosTransferencia;

// Finds a stock transfer by its document number, loads it and opens its validation.
class TFormSelecionaTransferencia : public TFormPadrao {
    Q_OBJECT
public:
    explicit TFormSelecionaTransferencia(TDadosTransferencia& dados, QWidget* parent = nullptr);

private:
    void criarControles();
    void montarLayout();
    void conectar();
    void FormCreate();
    void EditCodBarraKeyDown();
    void BtnBuscarTransferenciaClick();
    void buscar(const QString& documento);
    void mostrarResultado(const QString& texto, const QColor& cor);

    TDadosTransferencia& m_dados;

    QLabel* Label1;
    QLineEdit* EditCodBarra;
    QPushButton* BtnBuscarTransferencia;
    QLabel* LbProcessando;
    QLabel* LbTransferencia;
};
