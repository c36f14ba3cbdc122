#pragma once

#include "telas.h"
#include "telapadrao.h"

class QGroupBox;
class QLineEdit;
class QShowEvent;
class QTimer;
class TLinhaStatus;
class TDadosDevolucao;

namespace platform {
class DataSource;
}

// "Entrada no Tunnel": each box scanned as it enters the tunnel goes to the server on a worker; the
// verdicts fill the log. The same label read twice in a row is dropped, and told.
class TFormEntradaTunnel : public TFormPadrao {
    Q_OBJECT
public:
    explicit TFormEntradaTunnel(TDadosDevolucao& dados, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* evento) override;
    void BtnVoltarClick() override;

private:
    void criarControles();
    void montarLayout();
    void conectar();
    void FormCreate();
    void FormShow();
    void TimerFocoTimer();
    void EditDevolucaoKeyDown();
    void enviar(const QString& etiqueta);

    TDadosDevolucao& m_dados;
    TGuardaLeitura m_guarda;

    platform::DataSource* dsErros;
    QGroupBox* GroupBoxLocalizar;
    QLineEdit* EditDevolucao;
    QGroupBox* GroupErros;
    TLinhaStatus* LinhaStatus;
    QTimer* TimerFoco;
};
