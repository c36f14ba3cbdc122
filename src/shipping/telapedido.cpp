#include "telapedido.h"

#include "aparencia.h"
#include "dadoscarga.h"
#include "datasource.h"
#include "dbtext.h"
#include "dialogs.h"
#include "errorhandler.h"
#include "linhadestatus.h"
#include "telaitenspedido.h"
#include "telas.h"
#include "texto.h"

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

TelaPedido::TelaPedido(DadosCarga& carga, DadosPaletes& paletes, QWidget* parent)
    : TelaPadrao(QStringLiteral("Selecione o Pedido"), parent)
    , m_carga(carga)
    , m_paletes(paletes) {
    setObjectName(QStringLiteral("TelaPedido"));
    criarControles();
    montarLayout();
    conectar();
    preparar();
}

void TelaPedido::criarControles() {
    dsPedidos = new platform::DataSource(this);
    dsPedidos->setObjectName(QStringLiteral("dsPedidos"));

    btnSelecionar =
        adicionarBotaoTopo(QStringLiteral("btnSelecionar"), QStringLiteral("Selecionar Pedido"), 110);
    btnSelecionar->setFocusPolicy(Qt::NoFocus);
    edtCodPedido = criar<QLineEdit>(corpo(), "edtCodPedido");
    edtCodPedido->setPlaceholderText(QStringLiteral("Número do pedido"));
    linhaStatus = new LinhaDeStatus(m_leituras, corpo());
    lstPedidos = criar<QListWidget>(corpo(), "lstPedidos");
    lstPedidos->setUniformItemSizes(true); // a load of a thousand orders fills the list at once
    // The box above keeps the focus for the scanner; the arrow keys typed there move the list's selection.
    lstPedidos->setFocusPolicy(Qt::NoFocus);
    lstPedidos->setSelectionMode(QAbstractItemView::SingleSelection);

    pnlTotais = criar<QWidget>(corpo(), "pnlTotais");
    pnlTotais->setFixedHeight(40);
    lblQtdPedido = criarRotulo(pnlTotais, "lblQtdPedido", QStringLiteral("Qtd Pedido:"));
    txtQtdPedido = criarTextoNegrito(pnlTotais, "txtQtdPedido", dsPedidos, "QtdPedido");
    lblQtdCarregada = criarRotulo(pnlTotais, "lblQtdCarregada", QStringLiteral("Qtd Carregado:"));
    txtQtdCarregada = criarTextoNegrito(pnlTotais, "txtQtdCarregada", dsPedidos, "QtdCarregada");
    for (QLabel* texto : {lblQtdPedido, lblQtdCarregada, static_cast<QLabel*>(txtQtdPedido),
                          static_cast<QLabel*>(txtQtdCarregada)})
        texto->setFont(arial(15, texto == txtQtdPedido || texto == txtQtdCarregada));
}

void TelaPedido::montarLayout() {
    auto* totais = new QGridLayout(pnlTotais);
    totais->setContentsMargins(6, 1, 6, 1);
    totais->setVerticalSpacing(0);
    totais->addWidget(lblQtdPedido, 0, 0);
    totais->addWidget(txtQtdPedido, 0, 1);
    totais->addWidget(lblQtdCarregada, 1, 0);
    totais->addWidget(txtQtdCarregada, 1, 1);
    totais->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(corpo());
    layout->setContentsMargins(2, 2, 2, 0);
    layout->setSpacing(2);
    layout->addWidget(edtCodPedido);
    layout->addWidget(linhaStatus);
    layout->addWidget(lstPedidos, 1);
    layout->addWidget(pnlTotais);
}

void TelaPedido::conectar() {
    connect(lstPedidos, &QListWidget::itemSelectionChanged, this,
            [this] { onLstPedidosItemSelectionChanged(); });
    connect(btnSelecionar, &QPushButton::clicked, this,
            [this] { platform::guarded([this] { onBtnSelecionarClicked(); }); });
    connect(edtCodPedido, &QLineEdit::returnPressed, this,
            [this] { platform::guarded([this] { onEdtCodPedidoReturnPressed(); }); });
    edtCodPedido->installEventFilter(this);
}

void TelaPedido::preparar() {
    platform::Dataset& pedidos = m_carga.tabelaPedido;
    dsPedidos->setDataSet(&pedidos);
    if (pedidos.state() != platform::Dataset::State::Browse)
        pedidos.post();
    QStringList linhas;
    for (pedidos.first(); !pedidos.eof(); pedidos.next())
        linhas << QString::number(pedidos.fieldByName(QStringLiteral("CodPedido")).asInteger()) +
                      QStringLiteral("-") + pedidos.fieldByName(QStringLiteral("NomeCliente")).asString();
    lstPedidos->addItems(linhas);
    edtCodPedido->setFocus();
}

// Up and Down in the box move the list's selection, as they would in the list; with none selected, Down
// selects the first order and Up the last.
bool TelaPedido::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == edtCodPedido && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        const bool paraCima = tecla == Qt::Key_Up || tecla == Qt::Key_PageUp;
        if (paraCima || tecla == Qt::Key_Down || tecla == Qt::Key_PageDown) {
            if (lstPedidos->selectedItems().isEmpty() && lstPedidos->count() > 0)
                lstPedidos->setCurrentRow(paraCima ? lstPedidos->count() - 1 : 0);
            else
                QCoreApplication::sendEvent(lstPedidos, evento);
            return true;
        }
    }
    return TelaPadrao::eventFilter(objeto, evento);
}

std::optional<int> TelaPedido::pedidoDaLinha(const QListWidgetItem* linha) {
    if (linha == nullptr)
        return std::nullopt;
    // Only the text before the first "-" is the order's code: a client's name may hold "-" too.
    bool numero = false;
    const int codPedido = linha->text().section(QLatin1Char('-'), 0, 0).toInt(&numero);
    return numero ? std::optional<int>(codPedido) : std::nullopt;
}

int TelaPedido::linhaDoPedido(int codPedido) const {
    for (int i = 0; i < lstPedidos->count(); ++i)
        if (pedidoDaLinha(lstPedidos->item(i)) == codPedido)
            return i;
    return -1;
}

// The totals follow the order selected.
void TelaPedido::onLstPedidosItemSelectionChanged() {
    const QList<QListWidgetItem*> selecionadas = lstPedidos->selectedItems();
    if (selecionadas.isEmpty())
        return;
    const std::optional<int> codPedido = pedidoDaLinha(selecionadas.first());
    if (!codPedido)
        return;
    platform::guarded([&] {
        if (!m_carga.localizaPedido(*codPedido))
            platform::showMessage(NaoEncontrado + QString::number(*codPedido));
    });
}

// The order that opens is the one the operator sees selected, never one the list happened to end on.
void TelaPedido::onBtnSelecionarClicked() {
    const QList<QListWidgetItem*> selecionadas = lstPedidos->selectedItems();
    const std::optional<int> codPedido =
        selecionadas.isEmpty() ? std::nullopt : pedidoDaLinha(selecionadas.first());
    if (!codPedido) {
        m_leituras.informa(AcompanhamentoLeituras::Desfecho::Recusada,
                           QStringLiteral("Selecione um pedido."));
        return;
    }
    abrir(*codPedido);
}

// An order number read or typed opens that order; Enter alone opens the one selected.
void TelaPedido::onEdtCodPedidoReturnPressed() {
    const QString lido = aparar(edtCodPedido->text());
    edtCodPedido->clear();
    if (lido.isEmpty()) {
        onBtnSelecionarClicked();
        return;
    }
    bool numero = false;
    const int codPedido = lido.toInt(&numero);
    const int linha = numero ? linhaDoPedido(codPedido) : -1;
    if (linha < 0) {
        m_leituras.informa(AcompanhamentoLeituras::Desfecho::Recusada, NaoEncontrado + lido);
        return;
    }
    lstPedidos->setCurrentRow(linha);
    lstPedidos->scrollToItem(lstPedidos->item(linha));
    abrir(codPedido);
}

void TelaPedido::abrir(int codPedido) {
    if (!m_carga.localizaPedido(codPedido)) {
        m_leituras.informa(AcompanhamentoLeituras::Desfecho::Recusada,
                           NaoEncontrado + QString::number(codPedido));
        return;
    }
    m_leituras.informa(AcompanhamentoLeituras::Desfecho::Nenhum, {});
    abrirTela<TelaItensPedido>(m_carga, m_paletes);
    edtCodPedido->setFocus();
}
