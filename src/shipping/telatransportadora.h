#pragma once

#include "telapadrao.h"

class DadosCarga;

namespace platform {
class Grid;
} // namespace platform

// "Selecione o Caminhão": the trucks of the branch; the one selected is given to the load.
class TelaTransportadora : public TelaPadrao {
    Q_OBJECT
public:
    explicit TelaTransportadora(DadosCarga& carga, QWidget* parent = nullptr);

private:
    void onBtnSelecionarClicked();

    DadosCarga& m_carga;

    QPushButton* btnSelecionar;
    platform::Grid* grdCaminhoes;
};
