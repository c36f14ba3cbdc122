#include "telamontarpalete.h"

#include "aparencia.h"
#include "config.h"
#include "dadospaletes.h"
#include "datasource.h"
#include "dbgrid.h"
#include "dbtext.h"
#include "dialogs.h"
#include "errorhandler.h"
#include "linhadestatus.h"
#include "telas.h"
#include "texto.h"
#include "telatara.h"
#include "leiturapalete.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString Ativo = QStringLiteral("Ativo");
const QString NaoAtivo = QStringLiteral("Esse Palet não esta ativo!");
const QString Cheio = QStringLiteral("Palete cheio");

QPushButton* botao(QWidget* pai, const char* nome, const QString& texto) {
    auto* b = criar<QPushButton>(pai, nome);
    b->setText(texto);
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus); // the scanner's box keeps the focus
    b->setFixedHeight(24);
    return b;
}

platform::DBText* valor(QWidget* pai, const char* nome, platform::DataSource* fonte, const char* coluna) {
    platform::DBText* texto = criarTextoNegrito(pai, nome, fonte, coluna);
    texto->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return texto;
}

} // namespace

void TFrmCarregaPalet::AbrirPalete(TDadosPaletes& dados, qint32 codigo) {
    if (codigo == 0) {
        if (!dados.CriaPalete())
            return;
    } else if (!dados.EscolhePalete(codigo)) {
        if (!dados.GetPaletBySSCC(QString::number(codigo), QStringLiteral("P")))
            return;
    }
    AbrirTela<TFrmCarregaPalet>(dados);
}

TFrmCarregaPalet::TFrmCarregaPalet(TDadosPaletes& dados, QWidget* parent)
    : TFormPadrao(QStringLiteral("Montar Palete"), parent)
    , m_dados(dados)
    , m_guarda(dados.Acompanhamento)
{
    setObjectName(QStringLiteral("FrmCarregaPalet"));
    criarControles();
    montarLayout();
    conectar();
    FormCreate();
}

void TFrmCarregaPalet::criarControles() {
    dsPalet = new platform::DataSource(this);
    dsPalet->setObjectName(QStringLiteral("dsPalet"));
    dsPalet->setDataSet(&m_dados.cdsPalet);
    dsErros = new platform::DataSource(this);
    dsErros->setObjectName(QStringLiteral("dsErros"));
    dsErros->setDataSet(&m_dados.cdsErrosPalet);

    BtnRemover = adicionarBotaoTopo(QStringLiteral("BtnRemover"), QStringLiteral("Remover Etiqueta"), 100);
    BtnRemover->setFocusPolicy(Qt::NoFocus);

    GroupBarras = criar<QGroupBox>(corpo(), "GroupBarras");
    GroupBarras->setTitle(QStringLiteral("Código de Barras"));
    EditCodBarras = criar<QLineEdit>(GroupBarras, "EditCodBarras");

    PanelRemoveETQ = criar<QFrame>(corpo(), "PanelRemoveETQ");
    PanelRemoveETQ->setFrameShape(QFrame::StyledPanel);
    pintarFundo(PanelRemoveETQ, Cor::AmareloClaro);
    lbRemove = criarRotulo(PanelRemoveETQ, "lbRemove", QStringLiteral("Remover Etiqueta do Palete"));
    negrito(lbRemove);
    EditRemoveETQ = criar<QLineEdit>(PanelRemoveETQ, "EditRemoveETQ");
    BtnFechar = botao(PanelRemoveETQ, "BtnFechar", QStringLiteral("Fechar"));
    BtnFechar->setFixedWidth(60);

    LinhaStatus = new TLinhaStatus(m_dados.Acompanhamento, corpo());

    PanelPalete = criar<QWidget>(corpo(), "PanelPalete");
    pgPaletes = criar<QTabBar>(PanelPalete, "pgPaletes");
    pgPaletes->setFocusPolicy(Qt::NoFocus);
    pgPaletes->setExpanding(false);
    pgPaletes->setUsesScrollButtons(true);
    Label1 = criarRotulo(PanelPalete, "Label1", QStringLiteral("Produto:"));
    DBText1 = criarTextoNegrito(PanelPalete, "DBText1", dsPalet, "DescItem");
    // A long description takes two lines at most, and never widens the screen.
    DBText1->setWordWrap(true);
    DBText1->setMaximumHeight(2 * DBText1->fontMetrics().lineSpacing());
    DBText1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    Label2 = criarRotulo(PanelPalete, "Label2", QStringLiteral("P. Bruto:"));
    DBText2 = valor(PanelPalete, "DBText2", dsPalet, "PesoBruto");
    Label3 = criarRotulo(PanelPalete, "Label3", QStringLiteral("P. Liquido:"));
    DBText3 = valor(PanelPalete, "DBText3", dsPalet, "PesoLiquido");
    Label4 = criarRotulo(PanelPalete, "Label4", QStringLiteral("Volumes:"));
    DBText4 = valor(PanelPalete, "DBText4", dsPalet, "Volumes");
    DBText4->setFont(arial(16, true));
    Label5 = criarRotulo(PanelPalete, "Label5", QStringLiteral("Tara:"));
    DBText5 = valor(PanelPalete, "DBText5", dsPalet, "PesoTara");
    BtnFinalizarPalete = botao(PanelPalete, "BtnFinalizarPalete", QStringLiteral("Finalizar"));
    BtnTara = botao(PanelPalete, "BtnTara", QStringLiteral("Tara"));
    BtnImprimir = botao(PanelPalete, "BtnImprimir", QStringLiteral("Imprimir"));
    // Three across the screen's width: narrower than the style's least width for a button.
    for (QPushButton* b : {BtnFinalizarPalete, BtnTara, BtnImprimir})
        b->setFixedWidth(74);

    PanelErros = criar<QWidget>(corpo(), "PanelErros");
    GridErros = criar<platform::DBGrid>(PanelErros, "GridErros");
    GridErros->setDataSource(dsErros);
    GridErros->addColumn(QStringLiteral("Mensagem"), QStringLiteral("MensagemFormatada"), 215);
    GridErros->setFocusPolicy(Qt::NoFocus);

    TimerFoco = new QTimer(this);
    TimerFoco->setObjectName(QStringLiteral("TimerFoco"));
    TimerFoco->setInterval(1500);
}

void TFrmCarregaPalet::montarLayout() {
    auto* barras = new QVBoxLayout(GroupBarras);
    barras->setContentsMargins(4, 2, 4, 4);
    barras->addWidget(EditCodBarras);

    auto* remover = new QGridLayout(PanelRemoveETQ);
    remover->setContentsMargins(4, 3, 4, 4);
    remover->setHorizontalSpacing(4);
    remover->setVerticalSpacing(2);
    remover->addWidget(lbRemove, 0, 0, 1, 2);
    remover->addWidget(EditRemoveETQ, 1, 0);
    remover->addWidget(BtnFechar, 1, 1);

    auto* botoes = new QHBoxLayout;
    botoes->setSpacing(3);
    botoes->addWidget(BtnFinalizarPalete);
    botoes->addWidget(BtnTara);
    botoes->addWidget(BtnImprimir);

    // Weights side by side in two columns, so the error lines keep most of the screen.
    auto* valores = new QGridLayout(PanelPalete);
    valores->setContentsMargins(2, 0, 2, 0);
    valores->setHorizontalSpacing(4);
    valores->setVerticalSpacing(1);
    valores->addWidget(pgPaletes, 0, 0, 1, 4);
    valores->addWidget(Label1, 1, 0, Qt::AlignTop);
    valores->addWidget(DBText1, 1, 1, 1, 3);
    valores->addWidget(Label2, 2, 0);
    valores->addWidget(DBText2, 2, 1);
    valores->addWidget(Label3, 2, 2);
    valores->addWidget(DBText3, 2, 3);
    valores->addWidget(Label4, 3, 0);
    valores->addWidget(DBText4, 3, 1);
    valores->addWidget(Label5, 3, 2);
    valores->addWidget(DBText5, 3, 3);
    valores->addLayout(botoes, 4, 0, 1, 4);
    valores->setColumnStretch(1, 1);
    valores->setColumnStretch(3, 1);

    auto* erros = new QVBoxLayout(PanelErros);
    erros->setContentsMargins(0, 0, 0, 0);
    erros->addWidget(GridErros);

    // In remove mode the remove panel takes the scan box's place at the top.
    auto* layout = new QVBoxLayout(corpo());
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(PanelRemoveETQ);
    layout->addWidget(GroupBarras);
    layout->addWidget(LinhaStatus);
    layout->addWidget(PanelPalete);
    layout->addWidget(PanelErros, 1);
}

void TFrmCarregaPalet::conectar() {
    connect(TimerFoco, &QTimer::timeout, this, [this] { platform::guarded([this] { TimerFocoTimer(); }); });
    connect(pgPaletes, &QTabBar::currentChanged, this,
            [this](int indice) { platform::guarded([this, indice] { pgPaletesChange(indice); }); });
    connect(EditCodBarras, &QLineEdit::returnPressed, this, [this] { EditCodBarrasKeyDown(); });
    connect(EditRemoveETQ, &QLineEdit::returnPressed, this, [this] { EditRemoveETQKeyDown(); });
    connect(BtnRemover, &QPushButton::clicked, this, [this] { BtnRemoverClick(); });
    connect(BtnFechar, &QPushButton::clicked, this, [this] { BtnFecharClick(); });
    connect(BtnFinalizarPalete, &QPushButton::clicked, this,
            [this] { platform::guarded([this] { BtnFinalizarPaleteClick(); }); });
    connect(BtnImprimir, &QPushButton::clicked, this,
            [this] { platform::guarded([this] { BtnImprimirClick(); }); });
    connect(BtnTara, &QPushButton::clicked, this, [this] { BtnTaraClick(); });
}

void TFrmCarregaPalet::FormCreate() {
    BtnVoltar->setFocusPolicy(Qt::NoFocus);
    Filial = FilialInteira();
    PanelRemoveETQ->hide();

    if (!m_dados.cdsPalet.isEmpty()) {
        const qint32 codigo = m_dados.CodPaletAtual();
        int aba = -1;
        for (int i = 0; i < pgPaletes->count() && aba < 0; ++i)
            if (pgPaletes->tabData(i).toInt() == codigo)
                aba = i;
        if (aba < 0) {
            aba = pgPaletes->addTab(QString::number(codigo));
            pgPaletes->setTabData(aba, codigo);
        }
        pgPaletes->setCurrentIndex(aba);
    }

    TimerFoco->start();
    EditCodBarras->setFocus();
}

bool TFrmCarregaPalet::event(QEvent* event) {
    // Activation happens when the screen opens and each time a screen opened from here closes.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Show)
        platform::guarded([this] { FormActivate(); });
    return TFormPadrao::event(event);
}

void TFrmCarregaPalet::FormActivate() {
    BtnRemover->setVisible(m_dados.Operador().RemoverEtiquetas);
}

void TFrmCarregaPalet::pgPaletesChange(int indice)
{
    m_guarda.Esquece();
    if (indice >= 0)
        m_dados.EscolhePalete(pgPaletes->tabData(indice).toInt());
}

void TFrmCarregaPalet::TimerFocoTimer() {
    // A full pallet's box says so, and still takes reads: each is refused with its reason, none lost.
    EditCodBarras->setPlaceholderText(m_dados.PaleteAtualCheio() ? QStringLiteral("Tamanho Max. Atingido!")
                                                                 : QString());
    if (PodeReceberFoco(EditCodBarras) && !EditCodBarras->hasFocus())
        EditCodBarras->setFocus();
    if (PodeReceberFoco(EditRemoveETQ) && !EditRemoveETQ->hasFocus())
        EditRemoveETQ->setFocus();
}

void TFrmCarregaPalet::EditCodBarrasKeyDown()
{
    if (!m_guarda.LeituraNova(EditCodBarras))
        return;
    const QString lido = EditCodBarras->text();
    platform::guarded([&] { inserir(lido); });
    EditCodBarras->clear();
    focar(EditCodBarras);
}

// The same label may be taken off twice in a row (a box put back and taken off again): no repeat guard.
void TFrmCarregaPalet::EditRemoveETQKeyDown() {
    const QString lido = EditRemoveETQ->text();
    platform::guarded([&] { retirar(lido); });
    EditRemoveETQ->clear();
    focar(EditRemoveETQ);
}

// A bare Enter is no read; any other read is sent, or refused here with its reason.
void TFrmCarregaPalet::inserir(const QString& lido) {
    const QString codigo = RegraVinteCaracteres(lido);
    if (Aparar(codigo).isEmpty())
        return;
    if (!TamanhoDeEtiqueta(codigo.size())) {
        recusar(MotivoTamanhoInvalido(codigo.size()));
        return;
    }
    // 18 characters starting with "0" are a pallet's SSCC: putting a pallet on another needs its permission.
    if (!m_dados.Operador().InserirPaleteEmPalete && codigo.size() == 18 &&
        codigo.startsWith(QLatin1Char('0'))) {
        recusar(QStringLiteral("Usuario não tem permissao para inserir um palete em outro."));
        return;
    }
    if (!paleteAtivo()) {
        recusar(NaoAtivo);
        return;
    }
    if (m_dados.PaleteAtualCheio()) {
        recusar(Cheio);
        return;
    }
    InsereEtiquetaPalete(m_dados, Filial, codigo);
}

void TFrmCarregaPalet::retirar(const QString& lido) {
    const QString codigo = RegraVinteCaracteres(lido);
    if (Aparar(codigo).isEmpty())
        return;
    if (!TamanhoDeEtiqueta(codigo.size())) {
        recusar(MotivoTamanhoInvalido(codigo.size()));
        return;
    }
    if (!paleteAtivo()) {
        recusar(NaoAtivo);
        return;
    }
    RetiraEtiquetaPalete(m_dados, Filial, codigo);
}

bool TFrmCarregaPalet::paleteAtivo() {
    return m_dados.StatusAtual() == Ativo;
}

// A label refused here, before the server: the status line and the sound as for any refusal. No box:
// the scan that follows would go into it.
void TFrmCarregaPalet::recusar(const QString& motivo) {
    m_dados.Acompanhamento.Informa(TAcompanhamentoLeituras::Desfecho::Recusada, motivo);
}

void TFrmCarregaPalet::focar(QLineEdit* edit) {
    if (PodeReceberFoco(edit))
        edit->setFocus();
}

// One box leaves before the other comes: both at once would make the screen taller than the display.
void TFrmCarregaPalet::BtnRemoverClick() {
    GroupBarras->hide();
    PanelRemoveETQ->show();
    EditRemoveETQ->setFocus();
}

void TFrmCarregaPalet::BtnFecharClick() {
    PanelRemoveETQ->hide();
    GroupBarras->show();
    EditCodBarras->setFocus();
}

void TFrmCarregaPalet::BtnFinalizarPaleteClick() {
    if (!platform::askQuestion(QStringLiteral("Finalizar Palete"),
                               QStringLiteral("Deseja Finalizar o Palete Selecionado?")))
        return;
    const QString sscc = m_dados.SSCCAtual();
    const qint32 codigo = m_dados.CodPaletAtual();
    // A refused request has been told: the pallet stays open here, for another try.
    if (!m_dados.FechaPalete(codigo, sscc))
        return;
    pgPaletes->removeTab(pgPaletes->currentIndex());
    BtnVoltarClick();
}

void TFrmCarregaPalet::BtnImprimirClick() {
    if (m_dados.ImprimirPalete(m_dados.CodPaletAtual()))
        platform::showMessage(QStringLiteral("Impressao Solicitada."));
}

void TFrmCarregaPalet::BtnTaraClick() {
    BtnTara->setEnabled(false);
    platform::guarded([this] { TFormTara::Exibir(m_dados); });
    BtnTara->setEnabled(true);
}
