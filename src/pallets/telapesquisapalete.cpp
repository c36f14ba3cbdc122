#include "telapesquisapalete.h"

#include "aparencia.h"
#include "dadospaletes.h"
#include "datasource.h"
#include "dbtext.h"
#include "dialogs.h"
#include "errorhandler.h"
#include "linhadestatus.h"
#include "telas.h"
#include "texto.h"
#include "telamontarpalete.h"
#include "telanovopalete.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

TFrmPalets::TFrmPalets(TDadosPaletes& dados, QWidget* parent)
    : TFormPadrao(QStringLiteral("Criação de Paletes"), parent)
    , m_dados(dados) {
    setObjectName(QStringLiteral("FrmPalets"));
    criarControles();
    montarLayout();
    conectar();
    FormCreate();
}

void TFrmPalets::criarControles() {
    dsPaletes = new platform::DataSource(this);
    dsPaletes->setObjectName(QStringLiteral("dsPaletes"));

    RadioTipoPesquisa = criar<QGroupBox>(corpo(), "RadioTipoPesquisa");
    RadioTipoPesquisa->setTitle(QStringLiteral("Localizar"));
    rbPalete = criar<QRadioButton>(RadioTipoPesquisa, "rbPalete");
    rbPalete->setText(QStringLiteral("Palete"));
    rbPalete->setChecked(true);
    rbCaixa = criar<QRadioButton>(RadioTipoPesquisa, "rbCaixa");
    rbCaixa->setText(QStringLiteral("Caixa"));

    GroupBoxLocalizar = criar<QGroupBox>(corpo(), "GroupBoxLocalizar");
    GroupBoxLocalizar->setTitle(QStringLiteral("Localizar Palete"));
    EditLocalizarPaletes = criar<QLineEdit>(GroupBoxLocalizar, "EditLocalizarPaletes");
    LinhaStatus = new TLinhaStatus(m_leituras, corpo());
    Label5 = criarRotulo(GroupBoxLocalizar, "Label5", QStringLiteral("Palet: "));
    DBText5 = criarTextoNegrito(GroupBoxLocalizar, "DBText5", dsPaletes, "CodPalet");
    BtnImprimir = criar<QPushButton>(GroupBoxLocalizar, "BtnImprimir");
    BtnImprimir->setText(QStringLiteral("Imprimir"));
    Label1 = criarRotulo(GroupBoxLocalizar, "Label1", QStringLiteral("Produto:"));
    DBText1 = criar<platform::DBText>(GroupBoxLocalizar, "DBText1");
    DBText1->setDataSource(dsPaletes);
    DBText1->setDataField(QStringLiteral("DescItem"));
    DBText1->setWordWrap(true);
    // A product name may take two lines; the row keeps room for both.
    DBText1->setMinimumHeight(2 * DBText1->fontMetrics().lineSpacing());
    DBText1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label2 = criarRotulo(GroupBoxLocalizar, "Label2", QStringLiteral("Peso Liq.:"));
    DBText2 = criarTextoNegrito(GroupBoxLocalizar, "DBText2", dsPaletes, "PesoLiquido");
    Label3 = criarRotulo(GroupBoxLocalizar, "Label3", QStringLiteral("Volumes:"));
    DBText4 = criarTextoNegrito(GroupBoxLocalizar, "DBText4", dsPaletes, "Volumes");
    DBText4->setFont(arial(15, true));
    Label4 = criarRotulo(GroupBoxLocalizar, "Label4", QStringLiteral("Status:"));
    DBText3 = criarTextoNegrito(GroupBoxLocalizar, "DBText3", dsPaletes, "Status");
    Label6 = criarRotulo(GroupBoxLocalizar, "Label6", QStringLiteral("Tara:"));
    DBText6 = criarTextoNegrito(GroupBoxLocalizar, "DBText6", dsPaletes, "PesoTara");

    BtnAlterarPalet = criar<QPushButton>(corpo(), "BtnAlterarPalet");
    BtnAlterarPalet->setText(QStringLiteral("Alterar Palete"));
    BtnNovoPalet = criar<QPushButton>(corpo(), "BtnNovoPalet");
    BtnNovoPalet->setText(QStringLiteral("Novo Palete"));
    BtnReabrePalet = criar<QPushButton>(corpo(), "BtnReabrePalet");
    BtnReabrePalet->setText(QStringLiteral("Reabre Palete"));
    for (QPushButton* botao : {BtnImprimir, BtnAlterarPalet, BtnNovoPalet, BtnReabrePalet}) {
        botao->setFocusPolicy(Qt::NoFocus);
        botao->setAutoDefault(false);
    }

    TimerFoco = new QTimer(this);
    TimerFoco->setObjectName(QStringLiteral("TimerFoco"));
    TimerFoco->setInterval(1500);
}

void TFrmPalets::montarLayout() {
    auto* tipos = new QHBoxLayout(RadioTipoPesquisa);
    tipos->setContentsMargins(6, 2, 6, 2);
    tipos->addWidget(rbPalete);
    tipos->addWidget(rbCaixa);

    // Two values a row: the 240-pixel screen has no height for one each.
    auto* grade = new QGridLayout(GroupBoxLocalizar);
    grade->setContentsMargins(4, 4, 4, 4);
    grade->setHorizontalSpacing(4);
    grade->setVerticalSpacing(2);
    grade->addWidget(EditLocalizarPaletes, 0, 0, 1, 4);
    grade->addWidget(Label5, 1, 0);
    grade->addWidget(DBText5, 1, 1);
    grade->addWidget(BtnImprimir, 1, 2, 1, 2);
    grade->addWidget(Label1, 2, 0, Qt::AlignTop);
    grade->addWidget(DBText1, 2, 1, 1, 3);
    grade->addWidget(Label2, 3, 0);
    grade->addWidget(DBText2, 3, 1);
    grade->addWidget(Label3, 3, 2);
    grade->addWidget(DBText4, 3, 3);
    grade->addWidget(Label4, 4, 0);
    grade->addWidget(DBText3, 4, 1);
    grade->addWidget(Label6, 4, 2);
    grade->addWidget(DBText6, 4, 3);
    grade->setColumnStretch(1, 1);
    grade->setColumnStretch(3, 1);

    auto* layout = new QVBoxLayout(corpo());
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(RadioTipoPesquisa);
    layout->addWidget(GroupBoxLocalizar);
    layout->addWidget(LinhaStatus);
    layout->addWidget(BtnAlterarPalet);
    layout->addWidget(BtnNovoPalet);
    layout->addStretch();
    layout->addWidget(BtnReabrePalet);
}

void TFrmPalets::conectar() {
    connect(TimerFoco, &QTimer::timeout, this, [this] { TimerFocoTimer(); });
    // The same code read as a box's after a pallet's is another search.
    connect(rbPalete, &QRadioButton::toggled, this, [this] { m_guarda.Esquece(); });
    connect(EditLocalizarPaletes, &QLineEdit::returnPressed, this,
            [this] { platform::guarded([this] { EditLocalizarPaletesKeyDown(); }); });
    connect(BtnImprimir, &QPushButton::clicked, this,
            [this] { platform::guarded([this] { BtnImprimirClick(); }); });
    connect(BtnAlterarPalet, &QPushButton::clicked, this,
            [this] { platform::guarded([this] { BtnAlterarPaletClick(); }); });
    connect(BtnReabrePalet, &QPushButton::clicked, this,
            [this] { platform::guarded([this] { BtnReabrePaletClick(); }); });
    connect(BtnNovoPalet, &QPushButton::clicked, this,
            [this] { platform::guarded([this] { BtnNovoPaletClick(); }); });
}

void TFrmPalets::FormCreate() {
    dsPaletes->setDataSet(&m_dados.cdsPalet);
    TimerFoco->start();
    EditLocalizarPaletes->setFocus();
}

bool TFrmPalets::event(QEvent* evento) {
    if (evento->type() == QEvent::WindowActivate)
        FormActivate();
    return TFormPadrao::event(evento);
}

void TFrmPalets::FormActivate() {
    if (EditLocalizarPaletes->isEnabled() && EditLocalizarPaletes->isVisible())
        EditLocalizarPaletes->setFocus();
}

void TFrmPalets::TimerFocoTimer() {
    if (EditLocalizarPaletes->isEnabled() && EditLocalizarPaletes->isVisible() &&
        !EditLocalizarPaletes->hasFocus())
        EditLocalizarPaletes->setFocus();
}

void TFrmPalets::EditLocalizarPaletesKeyDown()
{
    if (!m_guarda.LeituraNova(EditLocalizarPaletes))
        return;
    m_leituras.Informa(TAcompanhamentoLeituras::Desfecho::Nenhum, {});
    const QString codigo = RegraVinteCaracteres(EditLocalizarPaletes->text());
    const QString tipo = rbPalete->isChecked() ? QStringLiteral("P") : QStringLiteral("I");
    EditLocalizarPaletes->clear();
    if (!Aparar(codigo).isEmpty())
        platform::guarded([&] { m_dados.GetPaletBySSCC(codigo, tipo); });
    EditLocalizarPaletes->setFocus();
}

qint32 TFrmPalets::paleteAtual() const {
    return std::max(0, m_dados.CodPaletAtual());
}

void TFrmPalets::BtnImprimirClick() {
    const qint32 palete = paleteAtual();
    if (palete > 0 && m_dados.ImprimirPalete(palete))
        platform::showMessage(QStringLiteral("Impressao Solicitada."));
}

void TFrmPalets::BtnAlterarPaletClick() {
    const qint32 palete = paleteAtual();
    if (palete <= 0)
        return;
    if (m_dados.StatusAtual() != QLatin1String("Ativo")) {
        platform::showInformation(this, QStringLiteral("Alterar Palete"),
                                  QStringLiteral("Palete ja finalizado, reabra para alterar"));
        return;
    }
    m_dados.RemoveFinalizados();
    TFrmCarregaPalet::AbrirPalete(m_dados, palete);
    // The pallet may have changed there: reading its code again looks it up afresh.
    m_guarda.Esquece();
}

void TFrmPalets::BtnReabrePaletClick() {
    const qint32 palete = paleteAtual();
    if (palete <= 0 || m_dados.StatusAtual() == QLatin1String("Ativo"))
        return;
    if (!platform::askQuestion(QStringLiteral("Reabrir Palete"),
                               QStringLiteral("Deseja Reabrir o Palete Selecionado?")))
        return;
    const TDadosPaletes::Reabertura reabertura = m_dados.ReabrePalete(palete, m_dados.SSCCAtual());
    m_guarda.Esquece();
    if (reabertura.desfecho == TDadosPaletes::Reabertura::Desfecho::Recusado)
        platform::showMessage(reabertura.motivo);
}

void TFrmPalets::BtnNovoPaletClick() {
    AbrirTela<TFormNovoPalete>(m_dados);
    m_guarda.Esquece();
}
