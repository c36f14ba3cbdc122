#pragma once

#include "telapadrao.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QTimer;
class TDadosTransferencia;
class TLinhaStatus;

namespace platform {
class DataSource;
class DBEdit;
class DBGrid;
class DBText;
} // namespace platform

// Validates the loaded transfer label by label; each label goes to the server on a worker.
class TFormTransferencia : public TFormPadrao {
    Q_OBJECT
public:
    explicit TFormTransferencia(TDadosTransferencia& dados, QWidget* parent = nullptr);

private:
    void criarControles();
    void montarLayout();
    void conectar();
    void FormCreate();
    void TimerFocoTimer();
    void editDocumentoDevolucaoKeyDown();
    void ValidaEtiqueta();
    void enviar(const QString& etiqueta);
    void recusar(const QString& motivo);

    TDadosTransferencia& m_dados;

    platform::DataSource* dsTransferencia;
    platform::DataSource* dsTransferenciaItem;
    QGroupBox* GroupBoxLocalizar1;
    QLineEdit* editDocumentoDevolucao;
    QLabel* Label4;
    platform::DBEdit* DBEdit3;
    QLabel* Label3;
    platform::DBEdit* DBEdit1;
    platform::DBEdit* DBEdit2;
    TLinhaStatus* LinhaStatus;
    platform::DBGrid* DBGrid1;
    QWidget* Panel1;
    QLabel* Label1;
    platform::DBText* DBText1;
    QLabel* Label2;
    platform::DBText* DBText2;
    QTimer* TimerFoco;
};
