#include "teladevolucoes.h"

#include "aparencia.h"
#include "config.h"
#include "dadosdevolucao.h"
#include "datasource.h"
#include "dialogs.h"
#include "errorhandler.h"
#include "grupolog.h"
#include "linhadestatus.h"
#include "telas.h"
#include "texto.h"
#include "leituradevolucao.h"

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString DocumentoObrigatorio = QStringLiteral("Documento Devolução Obrigatório!");

QPushButton* botao(QWidget* pai, const char* nome, const QString& texto, int largura) {
    auto* b = criar<QPushButton>(pai, nome);
    b->setText(texto);
    b->setAutoDefault(false);
    b->setFixedSize(largura, 24);
    return b;
}

} // namespace

TFormDevolucoes::TFormDevolucoes(TDadosDevolucao& dados, QWidget* parent)
    : TFormPadrao(QStringLiteral("Devoluções"), parent)
    , m_dados(dados) {
    setObjectName(QStringLiteral("FormDevolucoes"));
    criarControles();
    montarLayout();
    conectar();
    FormCreate();
}

void TFormDevolucoes::criarControles() {
    dsErros = new platform::DataSource(this);
    dsErros->setObjectName(QStringLiteral("dsErros"));
    dsErros->setDataSet(&m_dados.cdsErros);

    BtnVoltar1 =
        adicionarBotaoTopo(QStringLiteral("BtnVoltar1"), QStringLiteral("Pesquisar Pallet Por caixa"), 158);
    BtnVoltar1->setFocusPolicy(Qt::NoFocus);

    GroupBoxLocalizar1 = criar<QGroupBox>(corpo(), "GroupBoxLocalizar1");
    GroupBoxLocalizar1->setTitle(QStringLiteral("Documento Devolução"));
    editDocumentoDevolucao = criar<QLineEdit>(GroupBoxLocalizar1, "editDocumentoDevolucao");

    GroupBoxLocalizar = criar<QGroupBox>(corpo(), "GroupBoxLocalizar");
    GroupBoxLocalizar->setTitle(QStringLiteral("Devolução de Produtos"));
    EditDevolucao = criar<QLineEdit>(GroupBoxLocalizar, "EditDevolucao");
    ButtonLer = botao(GroupBoxLocalizar, "ButtonLer", QStringLiteral("Ler "), 40);
    ButtonLer->setFocusPolicy(Qt::NoFocus);

    GroupErros = criarGrupoLog(corpo(), dsErros);
    // The log tells each outcome; the line says how many still wait, or that the network is down.
    LinhaStatus = new TLinhaStatus(m_dados.Acompanhamento, corpo(), TLinhaStatus::Forma::SoPendentes);

    criarPainelPesquisa();

    TimerFoco = new QTimer(this);
    TimerFoco->setObjectName(QStringLiteral("TimerFoco"));
    TimerFoco->setInterval(1000);
}

// Laid over the top of the screen, just under the top bar, while the operator looks a pallet up.
void TFormDevolucoes::criarPainelPesquisa() {
    PanelPesquisaPalet = criar<QFrame>(this, "PanelPesquisaPalet", QRect(0, AlturaBarra, 232, 129));
    PanelPesquisaPalet->setFrameShape(QFrame::StyledPanel);
    pintarFundo(PanelPesquisaPalet, Cor::AmareloClaro);
    lbRemove = criarRotulo(PanelPesquisaPalet, "lbRemove", QStringLiteral("Localizar Palete por Caixa"));
    negrito(lbRemove);
    EditPesquisaPalet = criar<QLineEdit>(PanelPesquisaPalet, "EditPesquisaPalet");
    BtnFechar = botao(PanelPesquisaPalet, "BtnFechar", QStringLiteral("Fechar"), 60);
    BtnFechar->setFocusPolicy(Qt::NoFocus);
    lbRemove1 = criarRotulo(PanelPesquisaPalet, "lbRemove1",
                            QStringLiteral("Atenção: Vai retornar todas\r\nas   caixas   do   palet  Ao \r\n"
                                           "clicar no botão Ler"));
    negrito(lbRemove1);
    lbRemove1->setWordWrap(true);
    PanelPesquisaPalet->hide();
}

void TFormDevolucoes::montarLayout() {
    auto* documento = new QVBoxLayout(GroupBoxLocalizar1);
    documento->setContentsMargins(4, 4, 4, 4);
    documento->addWidget(editDocumentoDevolucao);

    auto* etiqueta = new QHBoxLayout(GroupBoxLocalizar);
    etiqueta->setContentsMargins(4, 4, 4, 4);
    etiqueta->setSpacing(4);
    etiqueta->addWidget(EditDevolucao, 1);
    etiqueta->addWidget(ButtonLer);

    auto* layout = new QVBoxLayout(corpo());
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(GroupBoxLocalizar1);
    layout->addWidget(GroupBoxLocalizar);
    layout->addWidget(LinhaStatus);
    layout->addWidget(GroupErros, 1);

    auto* busca = new QHBoxLayout;
    busca->setSpacing(4);
    busca->addWidget(EditPesquisaPalet, 1);
    busca->addWidget(BtnFechar);
    auto* painel = new QVBoxLayout(PanelPesquisaPalet);
    painel->setContentsMargins(6, 6, 6, 6);
    painel->setSpacing(6);
    painel->addWidget(lbRemove);
    painel->addLayout(busca);
    painel->addWidget(lbRemove1);
    painel->addStretch();
}

void TFormDevolucoes::conectar() {
    connect(TimerFoco, &QTimer::timeout, this, [this] { TimerFocoTimer(); });
    connect(editDocumentoDevolucao, &QLineEdit::returnPressed, this,
            [this] { editDocumentoDevolucaoKeyDown(); });
    connect(EditDevolucao, &QLineEdit::returnPressed, this, [this] { ProcessaEtiqueta(); });
    connect(ButtonLer, &QPushButton::clicked, this, [this] { ProcessaEtiqueta(); });
    connect(BtnVoltar1, &QPushButton::clicked, this, [this] { BtnVoltar1Click(); });
    connect(EditPesquisaPalet, &QLineEdit::returnPressed, this, [this] { EditPesquisaPaletKeyDown(); });
    connect(BtnFechar, &QPushButton::clicked, this, [this] { BtnFecharClick(); });
}

void TFormDevolucoes::FormCreate() {
    m_dados.Abre(TDadosDevolucao::Fluxo::Devolucao);
    editDocumentoDevolucao->setFocus();
}

void TFormDevolucoes::showEvent(QShowEvent* evento) {
    TFormPadrao::showEvent(evento);
    FormShow();
}

void TFormDevolucoes::FormShow() {
    TimerFoco->start();
}

// The scanner types into the document box until there is a document, then into the label box; an
// operator editing the document keeps it.
void TFormDevolucoes::TimerFocoTimer() {
    if (PanelPesquisaPalet->isVisible()) {
        if (PodeReceberFoco(EditPesquisaPalet))
            EditPesquisaPalet->setFocus();
    } else if (editDocumentoDevolucao->text().isEmpty() && PodeReceberFoco(editDocumentoDevolucao)) {
        editDocumentoDevolucao->setFocus();
    } else if (PodeReceberFoco(EditDevolucao) && !EditDevolucao->hasFocus() &&
               !editDocumentoDevolucao->hasFocus()) {
        EditDevolucao->setFocus();
    }
}

void TFormDevolucoes::editDocumentoDevolucaoKeyDown() {
    EditDevolucao->setFocus();
}

// A label read without a document is refused in the log, where the operator reads every outcome: a box
// would take the next read. A tap on the search button is answered with a box.
bool TFormDevolucoes::temDocumento(Pedido pedido)
{
    if (!editDocumentoDevolucao->text().isEmpty())
        return true;
    if (pedido == Pedido::Leitura)
        m_dados.RecusaLeitura(TDadosDevolucao::Fluxo::Devolucao, DocumentoObrigatorio);
    else
        platform::showMessage(DocumentoObrigatorio);
    editDocumentoDevolucao->setFocus();
    return false;
}

void TFormDevolucoes::ProcessaEtiqueta() {
    platform::guarded([this] { enviar(); });
    EditDevolucao->clear();
    EditDevolucao->setFocus();
}

void TFormDevolucoes::enviar()
{
    if (!temDocumento(Pedido::Leitura))
        return;
    const QString etiqueta = RegraVinteCaracteres(EditDevolucao->text());
    if (etiqueta.isEmpty())
        return;
    TReqDevolucao requisicao;
    requisicao.Filial = LerConfig(Config::Filial);
    requisicao.Etiqueta = etiqueta;
    requisicao.Usuario = m_dados.Operador().Usuario;
    requisicao.Documento = editDocumentoDevolucao->text();
    (new TProcessaDevolucao(requisicao, m_dados))->start();
}

void TFormDevolucoes::BtnVoltar1Click()
{
    if (!temDocumento(Pedido::Busca))
        return;
    EditDevolucao->clear();
    PanelPesquisaPalet->move(0, AlturaBarra);
    PanelPesquisaPalet->show();
    PanelPesquisaPalet->raise();
    // The last code searched stays in view, selected, so the next read replaces it.
    EditPesquisaPalet->selectAll();
    if (PodeReceberFoco(EditPesquisaPalet))
        EditPesquisaPalet->setFocus();
}

void TFormDevolucoes::EditPesquisaPaletKeyDown() {
    platform::guarded([this] {
        if (const std::optional<QString> sscc = m_dados.SSCCDoPaleteDaCaixa(EditPesquisaPalet->text()))
            EditDevolucao->setText(*sscc);
    });
    PanelPesquisaPalet->hide();
    EditDevolucao->setFocus();
}

// The label box takes the focus at once: the next scan must not wait for the focus timer.
void TFormDevolucoes::BtnFecharClick() {
    PanelPesquisaPalet->hide();
    EditDevolucao->setFocus();
}

void TFormDevolucoes::BtnVoltarClick() {
    TimerFoco->stop();
    TFormPadrao::BtnVoltarClick();
}
