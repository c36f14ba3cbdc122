#pragma once

#include "telapadrao.h"

class QLabel;
class FilaLeituras;
class LinhaDeStatus;

namespace platform {
class DataSource;
class DBGrid;
} // namespace platform

// Every label read still waiting for the server, or recently answered, whatever flow it was read in:
// its flow, label, state and the server's message. A waiting read can be discarded; one that ended
// without a reply from the server can be sent again.
class TelaLeiturasPendentes : public TelaPadrao {
    Q_OBJECT
public:
    explicit TelaLeiturasPendentes(FilaLeituras& fila, QWidget* parent = nullptr);

private:
    void criarControles();
    void montarLayout();
    void conectar();
    void mostrarConexao();
    void onBtnDescartarClicked();
    void onBtnReenviarClicked();

    FilaLeituras& m_fila;

    platform::DataSource* dsLeituras;
    QLabel* lblConexao;
    LinhaDeStatus* linhaStatus;
    platform::DBGrid* grdLeituras;
    QPushButton* btnDescartar;
    QPushButton* btnReenviar;
};
