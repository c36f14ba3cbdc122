#include "telaitenspedido.h"

#include "aparencia.h"
#include "colors.h"
#include "config.h"
#include "dadoscarga.h"
#include "dadospaletes.h"
#include "datasource.h"
#include "dbgrid.h"
#include "dbtext.h"
#include "errorhandler.h"
#include "focuscolors.h"
#include "linhadestatus.h"
#include "telas.h"
#include "texto.h"
#include "leituracarga.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString NomeDaTela = QStringLiteral("FormPedidoItens");
const QColor RosaClaro = platform::colorFromBgr(14472190);
const QColor AmareloClaro = platform::colorFromBgr(9304058);
const QColor ItemCompleto = platform::colorFromBgr(14089959); // light green
const QColor ItemFaltando = platform::colorFromBgr(14081790); // light salmon

platform::DBText* valor(QWidget* pai, const char* nome, platform::DataSource* fonte, const char* coluna) {
    auto* texto = criar<platform::DBText>(pai, nome);
    texto->setDataSource(fonte);
    texto->setDataField(QString::fromLatin1(coluna));
    texto->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return texto;
}

void sublinhado(QLabel* rotulo) {
    QFont fonte = rotulo->font();
    fonte.setUnderline(true);
    rotulo->setFont(fonte);
}

bool podeFocar(const QWidget* widget) {
    return widget->isVisible() && widget->isEnabled();
}

} // namespace

TFormPedidoItens::TFormPedidoItens(TDadosCarga& carga, TDadosPaletes& paletes, QWidget* parent)
    : TFormPadrao(QStringLiteral("Itens do Pedido"), parent)
    , m_carga(carga)
    , m_paletes(paletes)
    , m_guarda(carga.Acompanhamento)
{
    // The label workers find the open screen by this name.
    setObjectName(NomeDaTela);
    criarControles();
    montarLayout();
    conectar();
    FormCreate();
}

TFormPedidoItens* TFormPedidoItens::Aberta() {
    for (QWidget* janela : QApplication::topLevelWidgets())
        if (janela->objectName() == NomeDaTela)
            if (auto* tela = qobject_cast<TFormPedidoItens*>(janela))
                return tela;
    return nullptr;
}

void TFormPedidoItens::criarControles() {
    dsPedidosItens = new platform::DataSource(this);
    dsPedidosItens->setObjectName(QStringLiteral("dsPedidosItens"));
    dsErros = new platform::DataSource(this);
    dsErros->setObjectName(QStringLiteral("dsErros"));

    BtnAtualizar = adicionarBotaoTopo(QStringLiteral("BtnAtualizar"), QStringLiteral("Atualizar"), 70);
    BtnRemover = adicionarBotaoTopo(QStringLiteral("BtnRemover"), QStringLiteral("Remover"), 70);
    BtnRemover->setFocusPolicy(Qt::NoFocus);

    PanelGrid = criar<QWidget>(corpo(), "PanelGrid");
    EditCodBarras = criar<QLineEdit>(PanelGrid, "EditCodBarras");
    criarPainelDoItem();
    GridItens = criar<platform::DBGrid>(PanelGrid, "GridItens");
    GridItens->setDataSource(dsPedidosItens);
    GridItens->addColumn(QStringLiteral("Código"), QStringLiteral("CodItem"), 50);
    GridItens->addColumn(QStringLiteral("Item"), QStringLiteral("NomeItem"), 152);
    GridItens->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // With the error panel open the grid keeps its header and a row or two, and scrolls.
    GridItens->setMinimumHeight(40);
    // Green once nothing is missing (over-loaded too), salmon while something is.
    GridItens->setRowColor([](platform::Dataset& itens, int linha) {
        return itens.valueAt(linha, itens.columnIndex(QStringLiteral("Saldo"))).toDouble() <= 0
                   ? ItemCompleto
                   : ItemFaltando;
    });

    criarPainelDeErros();
    criarPainelDeRemocao();

    TimerFoco = new QTimer(this);
    TimerFoco->setObjectName(QStringLiteral("TimerFoco"));
    TimerFoco->setInterval(1500);
}

void TFormPedidoItens::criarPainelDoItem() {
    Panel1 = criar<QFrame>(PanelGrid, "Panel1");
    Panel1->setFixedHeight(90);
    Panel1->setFont(arial(13));
    Label9 = criarRotulo(Panel1, "Label9", QStringLiteral("Carga:"));
    DBCodPedido1 = valor(Panel1, "DBCodPedido1", dsPedidosItens, "CodCarga");
    Label8 = criarRotulo(Panel1, "Label8", QStringLiteral("Pedido:"));
    DBCodPedido = valor(Panel1, "DBCodPedido", dsPedidosItens, "CodPedido");
    Label3 = criarRotulo(Panel1, "Label3", QStringLiteral("Qtd Pedido:"));
    DBQtdPedido = valor(Panel1, "DBQtdPedido", dsPedidosItens, "QuantPedido");
    Label2 = criarRotulo(Panel1, "Label2", QStringLiteral("Qtd Carregado:"));
    DBQtdCarregada = valor(Panel1, "DBQtdCarregada", dsPedidosItens, "QuantCarregado");
    Label4 = criarRotulo(Panel1, "Label4", QStringLiteral("Saldo:"));
    DBSaldo = valor(Panel1, "DBSaldo", dsPedidosItens, "Saldo");
    negrito(DBSaldo);
    pintarTexto(DBSaldo, Cor::Vermelho);
    Label7 = criarRotulo(Panel1, "Label7", QStringLiteral("Volumes"));
    DBVolumes = valor(Panel1, "DBVolumes", dsPedidosItens, "Volumes");
    LbErros = criarRotulo(Panel1, "LbErros", QStringLiteral("Erros"));
    sublinhado(LbErros);
    pintarFundo(LbErros, RosaClaro);
    LbErros->setAlignment(Qt::AlignCenter);
    LbErros->setCursor(Qt::PointingHandCursor);
    LbErros->installEventFilter(this);
    // The item panel keeps the scan box's outcome on its last line: the screen has no room for more.
    LinhaStatus = new TLinhaStatus(m_carga.Acompanhamento, Panel1, TLinhaStatus::Forma::UmaLinha);
    LinhaStatus->setFont(arial(12));
}

void TFormPedidoItens::criarPainelDeErros() {
    PanelErros = criar<QFrame>(corpo(), "PanelErros");
    PanelErros->setFixedHeight(105);
    pintarFundo(PanelErros, RosaClaro);
    Label6 = criarRotulo(PanelErros, "Label6", QStringLiteral("Erros Encontrados"));
    pintarTexto(Label6, Qt::black);
    Label5 = criarRotulo(PanelErros, "Label5", QStringLiteral("X Fechar"));
    negrito(Label5);
    sublinhado(Label5);
    Label5->setCursor(Qt::PointingHandCursor);
    Label5->installEventFilter(this);
    GridErros = criar<platform::DBGrid>(PanelErros, "GridErros");
    GridErros->setDataSource(dsErros);
    GridErros->addColumn(QStringLiteral("Mensagem"), QStringLiteral("MensagemFormatada"), 248);
    GridErros->horizontalHeader()->setStretchLastSection(true);
    GridErros->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QFont fixa(QStringLiteral("Monospace"));
    fixa.setStyleHint(QFont::TypeWriter);
    fixa.setPixelSize(11);
    GridErros->setFont(fixa);
    GridErros->setFocusPolicy(Qt::NoFocus);
    GridErros->setMinimumHeight(40);
}

void TFormPedidoItens::criarPainelDeRemocao() {
    PanelRemoveETQ = criar<QFrame>(corpo(), "PanelRemoveETQ");
    pintarFundo(PanelRemoveETQ, AmareloClaro);
    lbRemove = criarRotulo(PanelRemoveETQ, "lbRemove", QStringLiteral("Remover Etiqueta da Carga"));
    negrito(lbRemove);
    pintarTexto(lbRemove, Qt::black);
    EditRemoveETQ = criar<QLineEdit>(PanelRemoveETQ, "EditRemoveETQ");
    BtnFechar = criar<QPushButton>(PanelRemoveETQ, "BtnFechar");
    BtnFechar->setText(QStringLiteral("Fechar"));
    BtnFechar->setAutoDefault(false);
    BtnFechar->setFocusPolicy(Qt::NoFocus);
    BtnFechar->setFixedSize(70, 24);
    LinhaStatusRemocao = new TLinhaStatus(m_carga.Acompanhamento, PanelRemoveETQ);
    lbProcessandoSaida =
        criarRotulo(PanelRemoveETQ, "lbProcessandoSaida", QStringLiteral("Processando......."));
    negrito(lbProcessandoSaida);
    pintarTexto(lbProcessandoSaida, Qt::black);
}

void TFormPedidoItens::montarLayout() {
    auto* item = new QGridLayout(Panel1);
    item->setContentsMargins(4, 2, 4, 2);
    item->setHorizontalSpacing(4);
    item->setVerticalSpacing(0);
    // Two values a row, so the outcome line fits under them.
    auto* codigos = new QHBoxLayout;
    codigos->setSpacing(4);
    codigos->addWidget(Label9);
    codigos->addWidget(DBCodPedido1);
    codigos->addSpacing(8);
    codigos->addWidget(Label8);
    codigos->addWidget(DBCodPedido);
    codigos->addStretch(1);
    codigos->addWidget(LbErros);
    item->addLayout(codigos, 0, 0, 1, 4);
    item->addWidget(Label3, 1, 0);
    item->addWidget(DBQtdPedido, 1, 1);
    item->addWidget(Label7, 1, 2);
    item->addWidget(DBVolumes, 1, 3);
    item->addWidget(Label2, 2, 0);
    item->addWidget(DBQtdCarregada, 2, 1);
    item->addWidget(Label4, 2, 2);
    item->addWidget(DBSaldo, 2, 3);
    item->addWidget(LinhaStatus, 3, 0, 1, 4);
    item->setRowStretch(4, 1);
    item->setColumnStretch(1, 1);
    item->setColumnStretch(3, 1);

    auto* grade = new QVBoxLayout(PanelGrid);
    grade->setContentsMargins(0, 0, 0, 0);
    grade->setSpacing(2);
    grade->addWidget(EditCodBarras);
    grade->addWidget(Panel1);
    grade->addWidget(GridItens, 1);

    auto* erros = new QGridLayout(PanelErros);
    erros->setContentsMargins(2, 1, 2, 2);
    erros->setVerticalSpacing(1);
    erros->addWidget(Label6, 0, 0);
    erros->addWidget(Label5, 0, 1, Qt::AlignRight);
    erros->addWidget(GridErros, 1, 0, 1, 2);

    auto* remocao = new QGridLayout(PanelRemoveETQ);
    remocao->setContentsMargins(4, 6, 4, 4);
    remocao->setHorizontalSpacing(4);
    remocao->setVerticalSpacing(4);
    remocao->addWidget(lbRemove, 0, 0, 1, 2);
    remocao->addWidget(EditRemoveETQ, 1, 0);
    remocao->addWidget(BtnFechar, 1, 1);
    remocao->addWidget(LinhaStatusRemocao, 2, 0, 1, 2);
    remocao->addWidget(lbProcessandoSaida, 3, 0, 1, 2);
    remocao->setRowStretch(4, 1);

    auto* layout = new QVBoxLayout(corpo());
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(PanelGrid, 1);
    layout->addWidget(PanelRemoveETQ, 1);
    layout->addWidget(PanelErros);
}

void TFormPedidoItens::conectar() {
    connect(TimerFoco, &QTimer::timeout, this, [this] { TimerFocoTimer(); });
    connect(EditCodBarras, &QLineEdit::returnPressed, this, [this] { EditCodBarrasKeyDown(); });
    connect(EditRemoveETQ, &QLineEdit::returnPressed, this, [this] { EditRemoveETQKeyDown(); });
    connect(BtnRemover, &QPushButton::clicked, this, [this] { BtnRemoverClick(); });
    connect(BtnFechar, &QPushButton::clicked, this, [this] { BtnFecharClick(); });
    connect(BtnAtualizar, &QPushButton::clicked, this,
            [this] { platform::guarded([this] { BtnAtualizarClick(); }); });
}

void TFormPedidoItens::FormCreate() {
    BtnVoltar->setFocusPolicy(Qt::NoFocus);
    Filial = FilialInteira();
    dsErros->setDataSet(&m_carga.cdsErros);
    dsPedidosItens->setDataSet(&m_carga.cdsPedidoItem);
    m_carga.AbrePedido(m_carga.CodPedidoAtual());
    platform::FocusColors::install(EditCodBarras, Cor::EditSemFoco, Cor::EditComFoco);
    platform::FocusColors::install(EditRemoveETQ, Cor::EditSemFoco, Cor::EditComFoco);
    PanelRemoveETQ->hide();
    PanelErros->hide();
    lbProcessandoSaida->hide();
    TimerFoco->start();
    EditCodBarras->setFocus();
}

bool TFormPedidoItens::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::MouseButtonRelease) {
        if (objeto == LbErros)
            LbErrosClick();
        else if (objeto == Label5)
            Label5Click();
    }
    return TFormPadrao::eventFilter(objeto, evento);
}

void TFormPedidoItens::TimerFocoTimer() {
    QLineEdit* caixa = PanelRemoveETQ->isHidden() ? EditCodBarras : EditRemoveETQ;
    if (podeFocar(caixa) && !caixa->hasFocus())
        caixa->setFocus();
}

void TFormPedidoItens::EditCodBarrasKeyDown()
{
    if (!m_guarda.LeituraNova(EditCodBarras))
        return;
    const QString etiqueta = RegraVinteCaracteres(EditCodBarras->text());
    EditCodBarras->clear();
    EditCodBarras->setFocus();
    // A bare Enter is no label: sent, it would shift the server's parameters.
    if (!Aparar(etiqueta).isEmpty())
        platform::guarded([&] { EnviaEtiquetaCarga(m_carga, TRequisicao::Carregar, Filial, etiqueta); });
}

// The same label may be taken off twice in a row: no repeat guard here.
void TFormPedidoItens::EditRemoveETQKeyDown() {
    const QString etiqueta = RegraVinteCaracteres(EditRemoveETQ->text());
    EditRemoveETQ->clear();
    EditRemoveETQ->setFocus();
    if (Aparar(etiqueta).isEmpty())
        return;
    platform::guarded([&] { EnviaEtiquetaCarga(m_carga, TRequisicao::Remover, Filial, etiqueta); });
    lbProcessandoSaida->show();
}

// The new view's box takes the focus at once, even while the screen is not the active window (a box
// has just closed): the scan that follows must not wait for the focus timer, nor start in a hidden box.
void TFormPedidoItens::BtnRemoverClick() {
    PanelGrid->hide();
    PanelRemoveETQ->show();
    EditRemoveETQ->setFocus();
}

void TFormPedidoItens::BtnFecharClick() {
    PanelRemoveETQ->hide();
    PanelGrid->show();
    EditCodBarras->setFocus();
}

void TFormPedidoItens::BtnAtualizarClick() {
    if (m_carga.PedidoEmTela() != 0)
        m_paletes.GetPaletBySSCC(QString::number(m_carga.PedidoEmTela()), QStringLiteral("P"));
}

void TFormPedidoItens::LbErrosClick() {
    MostraErros();
}

void TFormPedidoItens::Label5Click() {
    PanelErros->hide();
}

void TFormPedidoItens::MostraErros() {
    PanelErros->show();
}

void TFormPedidoItens::EscondeProcessando() {
    lbProcessandoSaida->hide();
}
