#pragma once

#include "telapadrao.h"

class TDadosCarga;

namespace platform {
class DataSource;
class DBGrid;
} // namespace platform

// "Selecione o Caminhão": the trucks of the branch; the chosen one is given to the load.
class TFormTransportadora : public TFormPadrao {
    Q_OBJECT
public:
    explicit TFormTransportadora(TDadosCarga& carga, QWidget* parent = nullptr);

private:
    void BtnSelecionarClick();

    TDadosCarga& m_carga;

    platform::DataSource* dsTransportadora;
    QPushButton* BtnSelecionar;
    platform::DBGrid* DBGrid1;
};
