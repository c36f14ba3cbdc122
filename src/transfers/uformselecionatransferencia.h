#pragma once

#include "ufrmpadrao.h"

class QLabel;
class QLineEdit;

// Finds a stock transfer by its document number, loads it and opens its validation.
class TFormSelecionaTransferencia : public TFormPadrao {
    Q_OBJECT
public:
    explicit TFormSelecionaTransferencia(QWidget* parent = nullptr);

private:
    void FormCreate();
    void EditCodBarraKeyDown();
    void BtnBuscarTransferenciaClick();
    void buscar(const QString& documento);
    void mostrarResultado(const QString& texto, const QColor& cor);

    QLabel* Label1;
    QLineEdit* EditCodBarra;
    QPushButton* BtnBuscarTransferencia;
    QLabel* LbProcessando;
    QLabel* LbTransferencia;
};
