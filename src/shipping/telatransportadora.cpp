#include "telatransportadora.h"

#include "aparencia.h"
#include "dadoscarga.h"
#include "errorhandler.h"
#include "grid.h"

#include <QPushButton>
#include <QVBoxLayout>

TelaTransportadora::TelaTransportadora(DadosCarga& carga, QWidget* parent)
    : TelaPadrao(QStringLiteral("Selecione o Caminhão"), parent)
    , m_carga(carga) {
    setObjectName(QStringLiteral("TelaTransportadora"));
    btnSelecionar =
        adicionarAcao(QStringLiteral("btnSelecionar"), QStringLiteral("Selecionar Caminhão"), Qt::Key_F1);

    grdCaminhoes = criar<platform::Grid>(corpo(), "grdCaminhoes");
    grdCaminhoes->setModel(m_carga.vistaDasTransportadoras());
    // A plate's seven characters need a little more than the device's 50 pixels in this font.
    grdCaminhoes->showColumns({{DadosCarga::ColunaPlaca, 62}, {DadosCarga::ColunaNomeTransportadora, 163}});
    // The first truck is the one given until the operator picks another.
    grdCaminhoes->selectSourceRow(0);
    // The arrow keys move through the trucks at once.
    grdCaminhoes->setFocus();

    auto* layout = new QVBoxLayout(corpo());
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(grdCaminhoes);

    connect(btnSelecionar, &QPushButton::clicked, this,
            [this] { platform::guarded([this] { onBtnSelecionarClicked(); }); });
    // Enter on the list picks the truck selected, as "Selecionar Caminhão" does.
    connect(grdCaminhoes, &platform::Grid::activated, this,
            [this] { platform::guarded([this] { onBtnSelecionarClicked(); }); });
}

void TelaTransportadora::onBtnSelecionarClicked() {
    const int escolhido = grdCaminhoes->selectedSourceRow();
    if (escolhido < 0)
        return;
    // A failed request has been told; the screen stays for another try. Given or refused, it is done.
    if (m_carga.setCaminhao(escolhido) != DadosCarga::Caminhao::Falhou)
        accept();
}
