#include "telatransportadora.h"

#include "aparencia.h"
#include "dadoscarga.h"
#include "datasource.h"
#include "dbgrid.h"
#include "errorhandler.h"

#include <QPushButton>
#include <QVBoxLayout>

TFormTransportadora::TFormTransportadora(TDadosCarga& carga, QWidget* parent)
    : TFormPadrao(QStringLiteral("Selecione o Caminhão"), parent)
    , m_carga(carga)
{
    setObjectName(QStringLiteral("FormTransportadora"));
    dsTransportadora = new platform::DataSource(this);
    dsTransportadora->setObjectName(QStringLiteral("dsTransportadora"));
    dsTransportadora->setDataSet(&m_carga.cdsTransportadora);

    BtnSelecionar = adicionarBotaoTopo(QStringLiteral("BtnSelecionar"), QStringLiteral("Selecionar Caminhão"), 120);

    DBGrid1 = criar<platform::DBGrid>(corpo(), "DBGrid1");
    DBGrid1->setDataSource(dsTransportadora);
    // A plate's seven characters need a little more than the device's 50 pixels in this font.
    DBGrid1->addColumn(QStringLiteral("Placa"), QStringLiteral("Placa"), 62);
    DBGrid1->addColumn(QStringLiteral("Transportadora"), QStringLiteral("NomeTransportadora"), 163);

    auto* layout = new QVBoxLayout(corpo());
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(DBGrid1);

    connect(BtnSelecionar, &QPushButton::clicked, this, [this] { platform::guarded([this] { BtnSelecionarClick(); }); });
}

void TFormTransportadora::BtnSelecionarClick()
{
    if (m_carga.cdsTransportadora.isEmpty())
        return;
    // A failed request has been told; the screen stays for another try. Given or refused, it is done.
    if (m_carga.SetCaminhao() != TDadosCarga::Caminhao::Falhou)
        accept();
}
