#pragma once

#include "telapadrao.h"
#include "telas.h"

class QGroupBox;
class QLineEdit;
class QShowEvent;
class QTimer;
class LinhaDeStatus;
class DadosDevolucao;

namespace platform {
class DataSource;
}

// "Entrada no Tunnel": each box scanned as it enters the tunnel goes to the server on a worker; the
// verdicts fill the log. The same label read twice in a row is dropped, and told.
class TelaEntradaTunnel : public TelaPadrao {
    Q_OBJECT
public:
    explicit TelaEntradaTunnel(DadosDevolucao& dados, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* evento) override;
    void onBtnVoltarClicked() override;

private:
    void criarControles();
    void montarLayout();
    void conectar();
    void preparar();
    void aoMostrar();
    void onTimerFocoTimeout();
    void onEdtEtiquetaReturnPressed();
    void enviar(const QString& etiqueta);

    DadosDevolucao& m_dados;
    GuardaLeitura m_guarda;

    platform::DataSource* dsErros;
    QGroupBox* grpEtiqueta;
    QLineEdit* edtEtiqueta;
    QGroupBox* grpLog;
    LinhaDeStatus* linhaStatus;
    QTimer* timerFoco;
};
