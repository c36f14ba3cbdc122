#include "telatransportadora.h"

#include "aparencia.h"
#include "dadoscarga.h"
#include "datasource.h"
#include "dbgrid.h"
#include "errorhandler.h"

#include <QPushButton>
#include <QVBoxLayout>

TelaTransportadora::TelaTransportadora(DadosCarga& carga, QWidget* parent)
    : TelaPadrao(QStringLiteral("Selecione o Caminhão"), parent)
    , m_carga(carga) {
    setObjectName(QStringLiteral("TelaTransportadora"));
    dsTransportadora = new platform::DataSource(this);
    dsTransportadora->setObjectName(QStringLiteral("dsTransportadora"));
    dsTransportadora->setDataSet(&m_carga.tabelaTransportadora);

    btnSelecionar =
        adicionarBotaoTopo(QStringLiteral("btnSelecionar"), QStringLiteral("Selecionar Caminhão"), 120);

    grdCaminhoes = criar<platform::DBGrid>(corpo(), "grdCaminhoes");
    grdCaminhoes->setDataSource(dsTransportadora);
    // A plate's seven characters need a little more than the device's 50 pixels in this font.
    grdCaminhoes->addColumn(QStringLiteral("Placa"), QStringLiteral("Placa"), 62);
    grdCaminhoes->addColumn(QStringLiteral("Transportadora"), QStringLiteral("NomeTransportadora"), 163);

    auto* layout = new QVBoxLayout(corpo());
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(grdCaminhoes);

    connect(btnSelecionar, &QPushButton::clicked, this,
            [this] { platform::guarded([this] { onBtnSelecionarClicked(); }); });
}

void TelaTransportadora::onBtnSelecionarClicked() {
    if (m_carga.tabelaTransportadora.isEmpty())
        return;
    // A failed request has been told; the screen stays for another try. Given or refused, it is done.
    if (m_carga.setCaminhao() != DadosCarga::Caminhao::Falhou)
        accept();
}
