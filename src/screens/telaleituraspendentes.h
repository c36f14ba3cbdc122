#pragma once

#include "telapadrao.h"

class QLabel;
class TFilaLeituras;
class TLinhaStatus;

namespace platform {
class DataSource;
class DBGrid;
} // namespace platform

// Every label read still waiting for the server, or recently answered, whatever flow it was read in:
// its flow, label, state and the server's message. A waiting read can be discarded; one that ended
// without a reply from the server can be sent again.
class TFormLeiturasPendentes : public TFormPadrao {
    Q_OBJECT
public:
    explicit TFormLeiturasPendentes(TFilaLeituras& fila, QWidget* parent = nullptr);

private:
    void criarControles();
    void montarLayout();
    void conectar();
    void mostrarConexao();
    void BtnDescartarClick();
    void BtnReenviarClick();

    TFilaLeituras& m_fila;

    platform::DataSource* dsLeituras;
    QLabel* lbConexao;
    TLinhaStatus* LinhaStatus;
    platform::DBGrid* GridLeituras;
    QPushButton* BtnDescartar;
    QPushButton* BtnReenviar;
};
