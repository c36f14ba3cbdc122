#include "telatara.h"

#include "aparencia.h"
#include "colors.h"
#include "dadospaletes.h"
#include "errorhandler.h"
#include "focuscolors.h"
#include "telas.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QColor FundoInformacao = platform::colorFromBgr(0xE1FFFF); // the pale yellow of hints and tooltips
const QColor Azul = platform::colorFromBgr(0xFF0000);

} // namespace

void TelaTara::exibir(DadosPaletes& dados) {
    abrirTela<TelaTara>(dados);
}

TelaTara::TelaTara(DadosPaletes& dados, QWidget* parent)
    : TelaPadrao(QStringLiteral("Informe a tara do palete"), parent)
    , m_dados(dados) {
    setObjectName(QStringLiteral("TelaTara"));
    criarControles();
    montarLayout();
    conectar();
    preparar();
}

void TelaTara::criarControles() {
    lblTara = criarRotulo(corpo(), "lblTara", QStringLiteral("Informe a Tara do Palete:"));
    negrito(lblTara);
    // Two decimals in the product's locale ("0,00"), typed without arrows as on a currency box.
    spnTara = criar<QDoubleSpinBox>(corpo(), "spnTara");
    spnTara->setDecimals(2);
    spnTara->setRange(0.0, 999999.99);
    spnTara->setButtonSymbols(QAbstractSpinBox::NoButtons);
    spnTara->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    spnTara->setFont(arial(16, true));
    btnGravarTara = criar<QPushButton>(corpo(), "btnGravarTara");
    darTecla(btnGravarTara, QStringLiteral("Gravar"), Qt::Key_F1);
    btnGravarTara->setFixedSize(100, AlturaDoBotao);
}

void TelaTara::montarLayout() {
    auto* layout = new QVBoxLayout(corpo());
    layout->setContentsMargins(8, 10, 8, 8);
    layout->setSpacing(6);
    layout->addWidget(lblTara);
    layout->addWidget(spnTara);
    layout->addWidget(btnGravarTara, 0, Qt::AlignHCenter);
    layout->addStretch();
}

void TelaTara::conectar() {
    connect(btnGravarTara, &QPushButton::clicked, this, [this] { onBtnGravarTaraClicked(); });
}

void TelaTara::preparar() {
    platform::FocusColors::install(spnTara, FundoInformacao, Qt::white, Azul, Qt::black);
}

void TelaTara::showEvent(QShowEvent* event) {
    TelaPadrao::showEvent(event);
    platform::guarded([this] { aoMostrar(); });
}

void TelaTara::aoMostrar() {
    spnTara->setValue(m_dados.taraAtual());
    spnTara->setFocus();
    spnTara->selectAll();
}

void TelaTara::onBtnGravarTaraClicked() {
    btnGravarTara->setEnabled(false);
    platform::guarded([this] { gravar(); });
    btnGravarTara->setEnabled(true);
}

void TelaTara::gravar() {
    spnTara->interpretText(); // what was typed, even if the box has not taken it yet
    const double tara = spnTara->value();
    const qint32 codigo = m_dados.codPaleteAtual();
    // A refused request has been told and the row keeps the tare the server last confirmed: the screen
    // stays open for another try.
    if (!m_dados.salvarTara(codigo, tara))
        return;
    // The row shows the tare as the server keeps it.
    m_dados.getPaleteBySSCC(QString::number(codigo), QStringLiteral("P"));
    accept();
}
