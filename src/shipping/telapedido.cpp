#include "telapedido.h"

#include "aparencia.h"
#include "dadoscarga.h"
#include "errorhandler.h"
#include "grid.h"
#include "linhadestatus.h"
#include "selectionpalette.h"
#include "tallrows.h"
#include "telaitenspedido.h"
#include "telas.h"
#include "texto.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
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
    btnSelecionar =
        adicionarAcao(QStringLiteral("btnSelecionar"), QStringLiteral("Selecionar Pedido"), Qt::Key_F1);
    edtCodPedido = criar<QLineEdit>(corpo(), "edtCodPedido");
    edtCodPedido->setPlaceholderText(QStringLiteral("Número do pedido"));
    linhaStatus = new LinhaDeStatus(m_leituras, corpo());
    lstPedidos = criar<QListView>(corpo(), "lstPedidos");
    lstPedidos->setModel(m_carga.vistaDosPedidos());
    lstPedidos->setModelColumn(DadosCarga::ColunaLinhaDoPedido);
    lstPedidos->setUniformItemSizes(true); // a load of a thousand orders is laid out at once
    lstPedidos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The arrow keys typed in the box above move the list's selection too; Tab takes the focus to it.
    platform::keepRowsTall(lstPedidos, platform::Grid::MinimumRowHeight);
    lstPedidos->setFocusPolicy(Qt::TabFocus); // a tap picks an order and leaves the focus in the box
    lstPedidos->setSelectionMode(QAbstractItemView::SingleSelection);
    platform::keepSelectionVisible(lstPedidos);

    pnlTotais = criar<QWidget>(corpo(), "pnlTotais");
    pnlTotais->setFixedHeight(40);
    lblQtdPedido = criarRotulo(pnlTotais, "lblQtdPedido", QStringLiteral("Qtd Pedido:"));
    txtQtdPedido = criarRotulo(pnlTotais, "txtQtdPedido", {});
    lblQtdCarregada = criarRotulo(pnlTotais, "lblQtdCarregada", QStringLiteral("Qtd Carregado:"));
    txtQtdCarregada = criarRotulo(pnlTotais, "txtQtdCarregada", {});
    for (QLabel* texto : {lblQtdPedido, lblQtdCarregada, txtQtdPedido, txtQtdCarregada})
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
    // The totals follow the order selected.
    connect(lstPedidos->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        const int linha = linhaSelecionada();
        if (linha >= 0)
            mostraTotais(m_carga.pedidos().at(linha).codPedido);
    });
    // ... and what the label reads load onto it, once the operator is back from its items.
    connect(m_carga.vistaDosPedidos(), &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& primeira, const QModelIndex& ultima) {
                const int linha = m_carga.pedidos().indexOf(m_pedidoDosTotais);
                if (primeira.row() <= linha && linha <= ultima.row())
                    mostraTotais(m_pedidoDosTotais);
            });
    connect(btnSelecionar, &QPushButton::clicked, this,
            [this] { platform::guarded([this] { onBtnSelecionarClicked(); }); });
    // Enter on the list opens the order selected, as "Selecionar Pedido" does.
    connect(lstPedidos, &QListView::activated, this,
            [this] { platform::guarded([this] { onBtnSelecionarClicked(); }); });
    connect(edtCodPedido, &QLineEdit::returnPressed, this,
            [this] { platform::guarded([this] { onEdtCodPedidoReturnPressed(); }); });
    connect(edtCodPedido, &QLineEdit::textEdited, this, [this](const QString& texto) {
        platform::guarded([this, &texto] { onEdtCodPedidoTextEdited(texto); });
    });
    edtCodPedido->installEventFilter(this);
}

QLineEdit* TelaPedido::caixaDeLeitura() const {
    return edtCodPedido;
}

void TelaPedido::preparar() {
    if (!m_carga.pedidos().isEmpty())
        mostraTotais(m_carga.pedidos().rows().back().codPedido);
    edtCodPedido->setFocus();
}

// Up and Down in the box move the list's selection, as they would in the list; with none selected, Down
// selects the first order and Up the last.
bool TelaPedido::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == edtCodPedido && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        const bool paraCima = tecla == Qt::Key_Up || tecla == Qt::Key_PageUp;
        if (paraCima || tecla == Qt::Key_Down || tecla == Qt::Key_PageDown) {
            const int linhas = m_carga.pedidos().size();
            if (linhaSelecionada() < 0 && linhas > 0)
                selecionaLinha(paraCima ? linhas - 1 : 0);
            else
                QCoreApplication::sendEvent(lstPedidos, evento);
            return true;
        }
    }
    return TelaPadrao::eventFilter(objeto, evento);
}

int TelaPedido::linhaSelecionada() const {
    const QModelIndexList selecionadas = lstPedidos->selectionModel()->selectedIndexes();
    return selecionadas.isEmpty() ? -1 : selecionadas.first().row();
}

void TelaPedido::selecionaLinha(int linha) {
    const QModelIndex indice = lstPedidos->model()->index(linha, lstPedidos->modelColumn());
    lstPedidos->setCurrentIndex(indice);
    lstPedidos->scrollTo(indice, QAbstractItemView::PositionAtCenter);
}

void TelaPedido::mostraTotais(qint32 codPedido) {
    m_pedidoDosTotais = codPedido;
    const DadosCarga::Pedido* pedido = m_carga.pedidos().find(codPedido);
    txtQtdPedido->setText(pedido ? DadosCarga::quantidade(pedido->qtdPedido) : QString());
    txtQtdCarregada->setText(pedido ? DadosCarga::quantidade(pedido->qtdCarregada) : QString());
}

// The order that opens is the one the operator sees selected, never one the list happened to end on.
void TelaPedido::onBtnSelecionarClicked() {
    const int linha = linhaSelecionada();
    if (linha < 0) {
        m_leituras.informa(AcompanhamentoLeituras::Desfecho::Recusada,
                           QStringLiteral("Selecione um pedido."));
        return;
    }
    abrir(m_carga.pedidos().at(linha).codPedido);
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
    const int linha = numero ? m_carga.pedidos().indexOf(codPedido) : -1;
    if (linha < 0) {
        m_leituras.informa(AcompanhamentoLeituras::Desfecho::Recusada, NaoEncontrado + lido);
        return;
    }
    selecionaLinha(linha);
    abrir(codPedido);
}

// Each key typed selects the order whose number is being typed, so the operator sees it found before
// pressing Enter; a number that begins no order's selects none.
void TelaPedido::onEdtCodPedidoTextEdited(const QString& texto) {
    const QString digitado = aparar(texto);
    if (digitado.isEmpty())
        return;
    if (m_leituras.ultimoDesfecho() != AcompanhamentoLeituras::Desfecho::Nenhum)
        m_leituras.informa(AcompanhamentoLeituras::Desfecho::Nenhum, {});
    const int linha = m_carga.linhaDoPedidoDigitado(digitado);
    if (linha >= 0)
        selecionaLinha(linha);
    else
        lstPedidos->selectionModel()->clear();
}

void TelaPedido::abrir(qint32 codPedido) {
    if (!m_carga.abrePedido(codPedido)) {
        m_leituras.informa(AcompanhamentoLeituras::Desfecho::Recusada,
                           NaoEncontrado + QString::number(codPedido));
        return;
    }
    m_leituras.informa(AcompanhamentoLeituras::Desfecho::Nenhum, {});
    abrirTela<TelaItensPedido>(m_carga, m_paletes);
    edtCodPedido->setFocus();
}
