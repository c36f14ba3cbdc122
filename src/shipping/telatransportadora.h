#pragma once

#include "telapadrao.h"

class DadosCarga;

namespace platform {
class DataSource;
class DBGrid;
} // namespace platform

// "Selecione o Caminhão": the trucks of the branch; the chosen one is given to the load.
class TelaTransportadora : public TelaPadrao {
    Q_OBJECT
public:
    explicit TelaTransportadora(DadosCarga& carga, QWidget* parent = nullptr);

private:
    void onBtnSelecionarClicked();

    DadosCarga& m_carga;

    platform::DataSource* dsTransportadora;
    QPushButton* btnSelecionar;
    platform::DBGrid* grdCaminhoes;
};
