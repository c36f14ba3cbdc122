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

void TFormTara::Exibir(TDadosPaletes& dados)
{
    AbrirTela<TFormTara>(dados);
}

TFormTara::TFormTara(TDadosPaletes& dados, QWidget* parent)
    : TFormPadrao(QStringLiteral("Informe a tara do palete"), parent)
    , m_dados(dados)
{
    setObjectName(QStringLiteral("FormTara"));
    criarControles();
    montarLayout();
    conectar();
    FormCreate();
}

void TFormTara::criarControles()
{
    Label1 = criarRotulo(corpo(), "Label1", QStringLiteral("Informe a Tara do Palete:"));
    negrito(Label1);
    // Two decimals in the product's locale ("0,00"), typed without arrows as on a currency box.
    EditTara = criar<QDoubleSpinBox>(corpo(), "EditTara");
    EditTara->setDecimals(2);
    EditTara->setRange(0.0, 999999.99);
    EditTara->setButtonSymbols(QAbstractSpinBox::NoButtons);
    EditTara->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    EditTara->setFont(arial(16, true));
    BtnGravarTara = criar<QPushButton>(corpo(), "BtnGravarTara");
    BtnGravarTara->setText(QStringLiteral("Gravar"));
    BtnGravarTara->setFixedSize(100, 32);
    BtnGravarTara->setAutoDefault(false);
}

void TFormTara::montarLayout()
{
    auto* layout = new QVBoxLayout(corpo());
    layout->setContentsMargins(8, 10, 8, 8);
    layout->setSpacing(6);
    layout->addWidget(Label1);
    layout->addWidget(EditTara);
    layout->addWidget(BtnGravarTara, 0, Qt::AlignHCenter);
    layout->addStretch();
}

void TFormTara::conectar()
{
    connect(BtnGravarTara, &QPushButton::clicked, this, [this] { BtnGravarTaraClick(); });
}

void TFormTara::FormCreate()
{
    BtnVoltar->setFocusPolicy(Qt::NoFocus);
    platform::FocusColors::install(EditTara, FundoInformacao, Qt::white, Azul, Qt::black);
}

void TFormTara::showEvent(QShowEvent* event)
{
    TFormPadrao::showEvent(event);
    platform::guarded([this] { FormShow(); });
}

void TFormTara::FormShow()
{
    EditTara->setValue(m_dados.TaraAtual());
    EditTara->setFocus();
    EditTara->selectAll();
}

void TFormTara::BtnGravarTaraClick()
{
    BtnGravarTara->setEnabled(false);
    platform::guarded([this] { gravar(); });
    BtnGravarTara->setEnabled(true);
}

void TFormTara::gravar()
{
    EditTara->interpretText(); // what was typed, even if the box has not taken it yet
    const double tara = EditTara->value();
    const qint32 codigo = m_dados.CodPaletAtual();
    // A refused request has been told and the row keeps the tare the server last confirmed: the screen
    // stays open for another try.
    if (!m_dados.SalvarTara(codigo, tara))
        return;
    // The row shows the tare as the server keeps it.
    m_dados.GetPaletBySSCC(QString::number(codigo), QStringLiteral("P"));
    accept();
}
