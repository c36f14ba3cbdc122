/*
 * Shows two lines of progress, one for a fixed order and one for the whole load, each with
 * quantities and packages. The widget keeps no figures of its own: mostrar() reads them from the
 * load's data at construction and again on every progressoAlterado. It holds that data by
 * reference, so the data must outlive it.
 */
#include "progressodopedido.h"

#include "aparencia.h"
#include "displayformat.h"

#include <QGridLayout>
#include <QLabel>

namespace {

// Whole where the quantity is whole: the line must fit a whole load's figures on the handheld's width.
QString numero(double valor) {
    // Static, so the format is parsed once and not at every refresh.
    static const platform::DisplayFormat formato(QStringLiteral("#,##0.##"));
    return formato.format(valor);
}

// The figures next to their title, the packages at the line's end.
QLabel* valor(QWidget* pai, const char* nome, bool destaque) {
    // One flag sets both looks: bold and left-aligned for quantities, regular and right-aligned
    // for packages.
    auto* texto = criar<QLabel>(pai, nome);
    texto->setTextFormat(Qt::PlainText);
    texto->setFont(arial(12, destaque));
    texto->setAlignment((destaque ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    return texto;
}

} // namespace

ProgressoDoPedido::ProgressoDoPedido(const DadosCarga& carga, qint32 codPedido, QWidget* parent)
    : QFrame(parent)
    , m_carga(carga)
    , m_codPedido(codPedido) {
    setObjectName(QStringLiteral("pnlProgresso"));
    setFrameShape(QFrame::StyledPanel);
    lblProgressoPedido = criarRotulo(this, "lblProgressoPedido", QStringLiteral("Pedido:"));
    txtProgressoPedido = valor(this, "txtProgressoPedido", true);
    txtVolumesPedido = valor(this, "txtVolumesPedido", false);
    lblProgressoCarga = criarRotulo(this, "lblProgressoCarga", QStringLiteral("Carga:"));
    txtProgressoCarga = valor(this, "txtProgressoCarga", true);
    txtVolumesCarga = valor(this, "txtVolumesCarga", false);
    for (QLabel* rotulo : {lblProgressoPedido, lblProgressoCarga})
        rotulo->setFont(arial(12));

    auto* grade = new QGridLayout(this);
    grade->setContentsMargins(4, 1, 4, 1);
    grade->setHorizontalSpacing(4);
    grade->setVerticalSpacing(0);
    grade->addWidget(lblProgressoPedido, 0, 0);
    grade->addWidget(txtProgressoPedido, 0, 1);
    grade->addWidget(txtVolumesPedido, 0, 2);
    grade->addWidget(lblProgressoCarga, 1, 0);
    grade->addWidget(txtProgressoCarga, 1, 1);
    grade->addWidget(txtVolumesCarga, 1, 2);
    // The quantity column takes the spare width, which pushes the packages to the right edge.
    grade->setColumnStretch(1, 1);

    // A result of any order changes the load's line.
    connect(&m_carga, &DadosCarga::progressoAlterado, this, [this] { mostrar(); });
    // The signal tells only of changes, so the first figures have to be filled in here.
    mostrar();
}

QString ProgressoDoPedido::quanto(const DadosCarga::Progresso& progresso) {
    // A carregado of 37 and a pedido of 120 read "37 de 120".
    return numero(progresso.carregado) + QStringLiteral(" de ") + numero(progresso.pedido);
}

QString ProgressoDoPedido::volumes(const DadosCarga::Progresso& progresso) {
    return numero(progresso.volumes) + QStringLiteral(" vol.");
}

// Refreshes both lines together, since a result booked on this order moves the load's total too.
void ProgressoDoPedido::mostrar() {
    const DadosCarga::Progresso doPedido = m_carga.progressoDoPedido(m_codPedido);
    const DadosCarga::Progresso& daCarga = m_carga.progressoDaCarga();
    txtProgressoPedido->setText(quanto(doPedido));
    txtVolumesPedido->setText(volumes(doPedido));
    txtProgressoCarga->setText(quanto(daCarga));
    txtVolumesCarga->setText(volumes(daCarga));
}
