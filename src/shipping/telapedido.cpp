#include "telapedido.h"

#include "aparencia.h"
#include "dadoscarga.h"
#include "datasource.h"
#include "dbtext.h"
#include "dialogs.h"
#include "errorhandler.h"
#include "linhadestatus.h"
#include "telas.h"
#include "texto.h"
#include "telaitenspedido.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString NaoEncontrado = QStringLiteral("Pedido Não Encontrado ");

} // namespace

TFormPedido::TFormPedido(TDadosCarga& carga, TDadosPaletes& paletes, QWidget* parent)
    : TFormPadrao(QStringLiteral("Selecione o Pedido"), parent)
    , m_carga(carga)
    , m_paletes(paletes)
{
    setObjectName(QStringLiteral("FormPedido"));
    criarControles();
    montarLayout();
    conectar();
    FormCreate();
}

void TFormPedido::criarControles()
{
    dsPedidos = new platform::DataSource(this);
    dsPedidos->setObjectName(QStringLiteral("dsPedidos"));

    BtnSelecionar =
        adicionarBotaoTopo(QStringLiteral("BtnSelecionar"), QStringLiteral("Selecionar Pedido"), 110);
    BtnSelecionar->setFocusPolicy(Qt::NoFocus);
    EditCodPedido = criar<QLineEdit>(corpo(), "EditCodPedido");
    EditCodPedido->setPlaceholderText(QStringLiteral("Número do pedido"));
    LinhaStatus = new TLinhaStatus(m_leituras, corpo());
    ListPedidos = criar<QListWidget>(corpo(), "ListPedidos");
    ListPedidos->setUniformItemSizes(true); // a load of a thousand orders fills the list at once
    // The box above keeps the focus for the scanner; the arrow keys typed there move the list's selection.
    ListPedidos->setFocusPolicy(Qt::NoFocus);
    ListPedidos->setSelectionMode(QAbstractItemView::SingleSelection);

    Panel1 = criar<QWidget>(corpo(), "Panel1");
    Panel1->setFixedHeight(40);
    Label1 = criarRotulo(Panel1, "Label1", QStringLiteral("Qtd Pedido:"));
    DBQtdPedido = criarTextoNegrito(Panel1, "DBQtdPedido", dsPedidos, "QtdPedido");
    Label2 = criarRotulo(Panel1, "Label2", QStringLiteral("Qtd Carregado:"));
    DBQtdCarregada = criarTextoNegrito(Panel1, "DBQtdCarregada", dsPedidos, "QtdCarregada");
    for (QLabel* texto : {Label1, Label2, static_cast<QLabel*>(DBQtdPedido), static_cast<QLabel*>(DBQtdCarregada)})
        texto->setFont(arial(15, texto == DBQtdPedido || texto == DBQtdCarregada));
}

void TFormPedido::montarLayout()
{
    auto* totais = new QGridLayout(Panel1);
    totais->setContentsMargins(6, 1, 6, 1);
    totais->setVerticalSpacing(0);
    totais->addWidget(Label1, 0, 0);
    totais->addWidget(DBQtdPedido, 0, 1);
    totais->addWidget(Label2, 1, 0);
    totais->addWidget(DBQtdCarregada, 1, 1);
    totais->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(corpo());
    layout->setContentsMargins(2, 2, 2, 0);
    layout->setSpacing(2);
    layout->addWidget(EditCodPedido);
    layout->addWidget(LinhaStatus);
    layout->addWidget(ListPedidos, 1);
    layout->addWidget(Panel1);
}

void TFormPedido::conectar()
{
    connect(ListPedidos, &QListWidget::itemSelectionChanged, this, [this] { ListPedidosSelectionChange(); });
    connect(BtnSelecionar, &QPushButton::clicked, this,
            [this] { platform::guarded([this] { BtnSelecionarClick(); }); });
    connect(EditCodPedido, &QLineEdit::returnPressed, this,
            [this] { platform::guarded([this] { EditCodPedidoKeyDown(); }); });
    EditCodPedido->installEventFilter(this);
}

void TFormPedido::FormCreate()
{
    platform::Dataset& pedidos = m_carga.cdsPedido;
    dsPedidos->setDataSet(&pedidos);
    if (pedidos.state() != platform::Dataset::State::Browse)
        pedidos.post();
    QStringList linhas;
    for (pedidos.first(); !pedidos.eof(); pedidos.next())
        linhas << QString::number(pedidos.fieldByName(QStringLiteral("CodPedido")).asInteger()) + QStringLiteral("-")
                + pedidos.fieldByName(QStringLiteral("NomeCliente")).asString();
    ListPedidos->addItems(linhas);
    EditCodPedido->setFocus();
}

// Up and Down in the box move the list's selection, as they would in the list; with none selected, Down
// selects the first order and Up the last.
bool TFormPedido::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == EditCodPedido && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        const bool paraCima = tecla == Qt::Key_Up || tecla == Qt::Key_PageUp;
        if (paraCima || tecla == Qt::Key_Down || tecla == Qt::Key_PageDown) {
            if (ListPedidos->selectedItems().isEmpty() && ListPedidos->count() > 0)
                ListPedidos->setCurrentRow(paraCima ? ListPedidos->count() - 1 : 0);
            else
                QCoreApplication::sendEvent(ListPedidos, evento);
            return true;
        }
    }
    return TFormPadrao::eventFilter(objeto, evento);
}

std::optional<int> TFormPedido::pedidoDaLinha(const QListWidgetItem* linha)
{
    if (linha == nullptr)
        return std::nullopt;
    // Only the text before the first "-" is the order's code: a client's name may hold "-" too.
    bool numero = false;
    const int codPedido = linha->text().section(QLatin1Char('-'), 0, 0).toInt(&numero);
    return numero ? std::optional<int>(codPedido) : std::nullopt;
}

int TFormPedido::linhaDoPedido(int codPedido) const
{
    for (int i = 0; i < ListPedidos->count(); ++i)
        if (pedidoDaLinha(ListPedidos->item(i)) == codPedido)
            return i;
    return -1;
}

// The totals follow the order selected.
void TFormPedido::ListPedidosSelectionChange()
{
    const QList<QListWidgetItem*> selecionadas = ListPedidos->selectedItems();
    if (selecionadas.isEmpty())
        return;
    const std::optional<int> codPedido = pedidoDaLinha(selecionadas.first());
    if (!codPedido)
        return;
    platform::guarded([&] {
        if (!m_carga.LocalizaPedido(*codPedido))
            platform::showMessage(NaoEncontrado + QString::number(*codPedido));
    });
}

// The order that opens is the one the operator sees selected, never one the list happened to end on.
void TFormPedido::BtnSelecionarClick()
{
    const QList<QListWidgetItem*> selecionadas = ListPedidos->selectedItems();
    const std::optional<int> codPedido =
        selecionadas.isEmpty() ? std::nullopt : pedidoDaLinha(selecionadas.first());
    if (!codPedido) {
        m_leituras.Informa(TAcompanhamentoLeituras::Desfecho::Recusada,
                           QStringLiteral("Selecione um pedido."));
        return;
    }
    abrir(*codPedido);
}

// An order number read or typed opens that order; Enter alone opens the one selected.
void TFormPedido::EditCodPedidoKeyDown()
{
    const QString lido = Aparar(EditCodPedido->text());
    EditCodPedido->clear();
    if (lido.isEmpty()) {
        BtnSelecionarClick();
        return;
    }
    bool numero = false;
    const int codPedido = lido.toInt(&numero);
    const int linha = numero ? linhaDoPedido(codPedido) : -1;
    if (linha < 0) {
        m_leituras.Informa(TAcompanhamentoLeituras::Desfecho::Recusada, NaoEncontrado + lido);
        return;
    }
    ListPedidos->setCurrentRow(linha);
    ListPedidos->scrollToItem(ListPedidos->item(linha));
    abrir(codPedido);
}

void TFormPedido::abrir(int codPedido)
{
    if (!m_carga.LocalizaPedido(codPedido)) {
        m_leituras.Informa(TAcompanhamentoLeituras::Desfecho::Recusada,
                           NaoEncontrado + QString::number(codPedido));
        return;
    }
    m_leituras.Informa(TAcompanhamentoLeituras::Desfecho::Nenhum, {});
    AbrirTela<TFormPedidoItens>(m_carga, m_paletes);
    EditCodPedido->setFocus();
}
