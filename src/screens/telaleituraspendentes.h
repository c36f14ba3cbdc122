#pragma once

#include "filaleituras.h"
#include "telapadrao.h"

class QLabel;
class LinhaDeStatus;

namespace platform {
class Grid;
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
    // The read the operator chose in the grid; none while the list is empty.
    const FilaLeituras::Leitura* escolhida() const;

    FilaLeituras& m_fila;

    QLabel* lblConexao;
    LinhaDeStatus* linhaStatus;
    platform::Grid* grdLeituras;
    QPushButton* btnDescartar;
    QPushButton* btnReenviar;
};
