#include "telaitenspedido.h"

#include "aparencia.h"
#include "colors.h"
#include "config.h"
#include "dadoscarga.h"
#include "dadospaletes.h"
#include "errorhandler.h"
#include "focuscolors.h"
#include "grid.h"
#include "leituracarga.h"
#include "progressodopedido.h"
#include "texto.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString NomeDaTela = QStringLiteral("TelaItensPedido");
const QColor RosaClaro = platform::colorFromBgr(14472190);
const QColor AmareloClaro = platform::colorFromBgr(9304058);
const QColor ItemCompleto = platform::colorFromBgr(14089959); // light green
const QColor ItemFaltando = platform::colorFromBgr(14081790); // light salmon
// Enough for the reason of a box of another order, whole; the error panel shrinks to make room.
constexpr int LinhasDaRecusa = 4;

// A value of the item panel.
QLabel* valor(QWidget* pai, const char* nome) {
    auto* texto = criar<QLabel>(pai, nome);
    texto->setTextFormat(Qt::PlainText); // data is never markup
    texto->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return texto;
}

// A row of the item panel: two titles, each with its value after it.
QHBoxLayout* linhaDeValores(QLabel* titulo, QLabel* valor, QLabel* outroTitulo, QLabel* outroValor) {
    auto* linha = new QHBoxLayout;
    linha->setSpacing(3);
    linha->addWidget(titulo);
    linha->addWidget(valor, 1);
    linha->addWidget(outroTitulo);
    linha->addWidget(outroValor, 1);
    return linha;
}

} // namespace

TelaItensPedido::TelaItensPedido(DadosCarga& carga, DadosPaletes& paletes, QWidget* parent)
    : TelaLeitura(QStringLiteral("Itens do Pedido"), carga.acompanhamento, parent)
    , m_carga(carga)
    , m_paletes(paletes)
    , m_guarda(carga.acompanhamento)
    , m_codPedido(carga.pedidoEmTela()) {
    setObjectName(NomeDaTela);
    criarControles();
    montarLayout();
    conectar();
    preparar();
    // The label reads of this screen's order, whose replies may come after it has closed, tell it
    // through the load's data.
    const auto doPedido = [carga = m_carga.cargaEmTela(), pedido = m_carga.pedidoEmTela()](
                              qint32 c, qint32 p) { return c == carga && p == pedido; };
    connect(&m_carga, &DadosCarga::errosDoPedido, this, [this, doPedido](qint32 carga, qint32 pedido) {
        if (doPedido(carga, pedido))
            mostraErros();
    });
    connect(&m_carga, &DadosCarga::leituraDoPedidoEncerrada, this,
            [this, doPedido](qint32 carga, qint32 pedido) {
                if (doPedido(carga, pedido))
                    escondeProcessando();
            });
    connect(&m_carga, &DadosCarga::itemAlterado, this, &TelaItensPedido::onItemAlterado);
}

void TelaItensPedido::criarControles() {
    btnAtualizar = adicionarAcao(QStringLiteral("btnAtualizar"), QStringLiteral("Atualizar"), Qt::Key_F1);
    btnRemover = adicionarAcao(QStringLiteral("btnRemover"), QStringLiteral("Remover"), Qt::Key_F2);
    btnErros = adicionarAcao(QStringLiteral("btnErros"), QStringLiteral("Erros"), Qt::Key_F3);

    pnlItens = criar<QWidget>(corpo(), "pnlItens");
    edtCodBarras = criar<QLineEdit>(pnlItens, "edtCodBarras");
    // A refusal's reason is what the operator acts on: it comes first, whole.
    linhaStatus = criarLinhaDeStatus(pnlItens, LinhasDaRecusa, LinhaDeStatus::Ordem::MotivoPrimeiro);
    criarPainelDoItem();
    pnlProgresso = new ProgressoDoPedido(m_carga, m_codPedido, pnlItens);
    grdItens = criar<platform::Grid>(pnlItens, "grdItens");
    grdItens->setModel(m_carga.vistaDosItens(m_codPedido, grdItens));
    grdItens->showColumns({{DadosCarga::ColunaCodItem, 50}, {DadosCarga::ColunaNomeItem, 152}});
    grdItens->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // With the error panel open under a long refusal the grid keeps its header and a row, and scrolls.
    grdItens->setMinimumRows(1);
    // Green once nothing is missing (over-loaded too), salmon while something is.
    grdItens->setRowColor(
        [this](int linha) { return m_carga.itens().at(linha).saldo <= 0 ? ItemCompleto : ItemFaltando; });

    criarPainelDeErros();
    criarPainelDeRemocao();
}

void TelaItensPedido::criarPainelDoItem() {
    pnlItem = criar<QFrame>(pnlItens, "pnlItem");
    pnlItem->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    pnlItem->setFont(arial(13));
    lblCarga = criarRotulo(pnlItem, "lblCarga", QStringLiteral("Carga:"));
    txtCodCarga = valor(pnlItem, "txtCodCarga");
    lblPedido = criarRotulo(pnlItem, "lblPedido", QStringLiteral("Pedido:"));
    txtCodPedido = valor(pnlItem, "txtCodPedido");
    lblQtdPedido = criarRotulo(pnlItem, "lblQtdPedido", QStringLiteral("Qtd Pedido:"));
    txtQtdPedido = valor(pnlItem, "txtQtdPedido");
    lblQtdCarregada = criarRotulo(pnlItem, "lblQtdCarregada", QStringLiteral("Qtd Carregado:"));
    txtQtdCarregada = valor(pnlItem, "txtQtdCarregada");
    lblSaldo = criarRotulo(pnlItem, "lblSaldo", QStringLiteral("Saldo:"));
    txtSaldo = valor(pnlItem, "txtSaldo");
    negrito(txtSaldo);
    pintarTexto(txtSaldo, Cor::TextoVermelho);
    lblVolumes = criarRotulo(pnlItem, "lblVolumes", QStringLiteral("Volumes"));
    txtVolumes = valor(pnlItem, "txtVolumes");
}

void TelaItensPedido::criarPainelDeErros() {
    pnlErros = criar<QFrame>(corpo(), "pnlErros");
    // As tall as it was always laid out, or less under a refusal whose reason takes several lines.
    pnlErros->setMaximumHeight(105);
    pintarFundo(pnlErros, RosaClaro);
    lblErrosEncontrados = criarRotulo(pnlErros, "lblErrosEncontrados", QStringLiteral("Erros Encontrados"));
    pintarTexto(lblErrosEncontrados, Qt::black);
    btnFecharErros = criar<QPushButton>(pnlErros, "btnFecharErros");
    darTecla(btnFecharErros, QStringLiteral("X Fechar"), Qt::Key_F4);
    negrito(btnFecharErros);
    grdErros = criar<platform::Grid>(pnlErros, "grdErros");
    grdErros->setModel(m_carga.log().vistaDo(LogLeituras::Fluxo::Carga, grdErros));
    grdErros->showColumns({{LogLeituras::ColunaMensagem, 248}});
    grdErros->setFollowsNewRows(true);
    grdErros->horizontalHeader()->setStretchLastSection(true);
    grdErros->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QFont fixa(QStringLiteral("Monospace"));
    fixa.setStyleHint(QFont::TypeWriter);
    fixa.setPixelSize(11);
    grdErros->setFont(fixa);
    grdErros->setMinimumRows(1);
}

void TelaItensPedido::criarPainelDeRemocao() {
    pnlRemoverEtiqueta = criar<QFrame>(corpo(), "pnlRemoverEtiqueta");
    pintarFundo(pnlRemoverEtiqueta, AmareloClaro);
    lblRemoverEtiqueta =
        criarRotulo(pnlRemoverEtiqueta, "lblRemoverEtiqueta", QStringLiteral("Remover Etiqueta da Carga"));
    negrito(lblRemoverEtiqueta);
    pintarTexto(lblRemoverEtiqueta, Qt::black);
    edtRemoverEtiqueta = criar<QLineEdit>(pnlRemoverEtiqueta, "edtRemoverEtiqueta");
    btnFechar = criar<QPushButton>(pnlRemoverEtiqueta, "btnFechar");
    darTecla(btnFechar, QStringLiteral("Fechar"), Qt::Key_F5);
    btnFechar->setFixedHeight(AlturaDoBotao);
    linhaStatusRemocao =
        criarLinhaDeStatus(pnlRemoverEtiqueta, LinhasDaRecusa, LinhaDeStatus::Ordem::MotivoPrimeiro);
    lblProcessandoSaida =
        criarRotulo(pnlRemoverEtiqueta, "lblProcessandoSaida", QStringLiteral("Processando......."));
    negrito(lblProcessandoSaida);
    pintarTexto(lblProcessandoSaida, Qt::black);
}

void TelaItensPedido::montarLayout() {
    auto* item = new QGridLayout(pnlItem);
    item->setContentsMargins(3, 2, 3, 2);
    item->setHorizontalSpacing(4);
    item->setVerticalSpacing(0);
    // Two values a row: under the outcome banner, the grid keeps room for a few rows.
    auto* codigos = new QHBoxLayout;
    codigos->setSpacing(4);
    codigos->addWidget(lblCarga);
    codigos->addWidget(txtCodCarga);
    codigos->addSpacing(8);
    codigos->addWidget(lblPedido);
    codigos->addWidget(txtCodPedido);
    codigos->addStretch(1);
    item->addLayout(codigos, 0, 0, 1, 4);
    // Each row on its own: in a grid the widest title of each column would add up to more than the
    // screen's width in a wider font.
    item->addLayout(linhaDeValores(lblQtdPedido, txtQtdPedido, lblVolumes, txtVolumes), 1, 0, 1, 4);
    item->addLayout(linhaDeValores(lblQtdCarregada, txtQtdCarregada, lblSaldo, txtSaldo), 2, 0, 1, 4);

    auto* grade = new QVBoxLayout(pnlItens);
    grade->setContentsMargins(0, 0, 0, 0);
    grade->setSpacing(2);
    grade->addWidget(edtCodBarras);
    grade->addWidget(linhaStatus);
    grade->addWidget(pnlItem);
    grade->addWidget(grdItens, 1);
    grade->addWidget(pnlProgresso);

    auto* erros = new QGridLayout(pnlErros);
    erros->setContentsMargins(2, 1, 2, 2);
    erros->setVerticalSpacing(1);
    erros->addWidget(lblErrosEncontrados, 0, 0);
    erros->addWidget(btnFecharErros, 0, 1, Qt::AlignRight);
    erros->addWidget(grdErros, 1, 0, 1, 2);

    auto* remocao = new QGridLayout(pnlRemoverEtiqueta);
    remocao->setContentsMargins(4, 6, 4, 4);
    remocao->setHorizontalSpacing(4);
    remocao->setVerticalSpacing(4);
    remocao->addWidget(lblRemoverEtiqueta, 0, 0, 1, 2);
    remocao->addWidget(edtRemoverEtiqueta, 1, 0);
    remocao->addWidget(btnFechar, 1, 1);
    remocao->addWidget(linhaStatusRemocao, 2, 0, 1, 2);
    remocao->addWidget(lblProcessandoSaida, 3, 0, 1, 2);
    remocao->setRowStretch(4, 1);

    auto* layout = new QVBoxLayout(corpo());
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(pnlItens, 1);
    layout->addWidget(pnlRemoverEtiqueta, 1);
    layout->addWidget(pnlErros);
}

void TelaItensPedido::conectar() {
    connect(edtCodBarras, &QLineEdit::returnPressed, this, [this] { onEdtCodBarrasReturnPressed(); });
    connect(edtRemoverEtiqueta, &QLineEdit::returnPressed, this,
            [this] { onEdtRemoverEtiquetaReturnPressed(); });
    connect(btnRemover, &QPushButton::clicked, this, [this] { onBtnRemoverClicked(); });
    connect(btnFechar, &QPushButton::clicked, this, [this] { onBtnFecharClicked(); });
    connect(btnErros, &QPushButton::clicked, this, [this] { mostraErros(); });
    connect(btnFecharErros, &QPushButton::clicked, this, [this] { mostrarPainelDeErros(false); });
    connect(btnAtualizar, &QPushButton::clicked, this,
            [this] { platform::guarded([this] { onBtnAtualizarClicked(); }); });
    connect(grdItens, &platform::Grid::sourceRowSelected, this, &TelaItensPedido::mostraItem);
}

void TelaItensPedido::preparar() {
    m_filial = filialInteira();
    // The panel shows the order's first item until another is tapped or read.
    grdItens->selectSourceRow(grdItens->sourceRowOf(grdItens->model()->index(0, 0)));
    mostraItem(grdItens->selectedSourceRow());
    platform::FocusColors::install(edtCodBarras, Cor::EditSemFoco, Cor::EditComFoco);
    platform::FocusColors::install(edtRemoverEtiqueta, Cor::EditSemFoco, Cor::EditComFoco);
    pnlRemoverEtiqueta->hide();
    pnlErros->hide();
    lblProcessandoSaida->hide();
    edtCodBarras->setFocus();
}

// In the removal view its box takes the scans.
QLineEdit* TelaItensPedido::caixaDeLeitura() const {
    return pnlRemoverEtiqueta->isHidden() ? edtCodBarras : edtRemoverEtiqueta;
}

void TelaItensPedido::onEdtCodBarrasReturnPressed() {
    if (!m_guarda.leituraNova(edtCodBarras))
        return;
    const QString etiqueta = regraVinteCaracteres(edtCodBarras->text());
    edtCodBarras->clear();
    edtCodBarras->setFocus();
    // A bare Enter is no label: sent, it would shift the server's parameters.
    if (!aparar(etiqueta).isEmpty())
        platform::guarded(
            [&] { enviaEtiquetaCarga(m_carga, RequisicaoCarga::Carregar, m_filial, etiqueta); });
}

// The same label may be taken off twice in a row: no repeat guard here.
void TelaItensPedido::onEdtRemoverEtiquetaReturnPressed() {
    const QString etiqueta = regraVinteCaracteres(edtRemoverEtiqueta->text());
    edtRemoverEtiqueta->clear();
    edtRemoverEtiqueta->setFocus();
    if (aparar(etiqueta).isEmpty())
        return;
    platform::guarded([&] { enviaEtiquetaCarga(m_carga, RequisicaoCarga::Remover, m_filial, etiqueta); });
    lblProcessandoSaida->show();
}

// The new view's box takes the focus at once, even while the screen is not the active window (a box
// has just closed): the scan that follows must not wait for the focus timer, nor start in a hidden box.
void TelaItensPedido::onBtnRemoverClicked() {
    pnlItens->hide();
    pnlRemoverEtiqueta->show();
    edtRemoverEtiqueta->setFocus();
}

void TelaItensPedido::onBtnFecharClicked() {
    pnlRemoverEtiqueta->hide();
    pnlItens->show();
    edtCodBarras->setFocus();
}

void TelaItensPedido::onBtnAtualizarClicked() {
    if (m_codPedido != 0)
        m_paletes.getPaleteBySSCC(QString::number(m_codPedido), QStringLiteral("P"));
}

void TelaItensPedido::onItemAlterado(int linha) {
    if (m_carga.itens().at(linha).codPedido != m_codPedido)
        return; // another order's item: the operator's line stays
    grdItens->selectSourceRow(linha);
    mostraItem(linha);
}

void TelaItensPedido::mostraItem(int linha) {
    if (linha < 0) {
        for (QLabel* valor : {txtCodCarga, txtCodPedido, txtQtdPedido, txtQtdCarregada, txtSaldo, txtVolumes})
            valor->clear();
        return;
    }
    const DadosCarga::Item& item = m_carga.itens().at(linha);
    txtCodCarga->setText(QString::number(item.codCarga));
    txtCodPedido->setText(QString::number(item.codPedido));
    txtQtdPedido->setText(DadosCarga::quantidade(item.quantPedido));
    txtQtdCarregada->setText(DadosCarga::quantidade(item.quantCarregado));
    txtSaldo->setText(DadosCarga::quantidade(item.saldo));
    txtVolumes->setText(QString::number(item.volumes));
}

void TelaItensPedido::mostraErros() {
    mostrarPainelDeErros(true);
}

// The error panel takes the place of the progress line and of the item panel: under a refusal's reason the
// handheld's screen has no room for them all, and the errors are what the operator acts on then. What goes
// goes before what comes: a panel shown lays the screen out at once, and with both it would grow taller.
void TelaItensPedido::mostrarPainelDeErros(bool mostrar) {
    if (mostrar) {
        pnlProgresso->hide();
        pnlItem->hide();
        pnlErros->show();
    } else {
        pnlErros->hide();
        pnlItem->show();
        pnlProgresso->show();
    }
}

void TelaItensPedido::escondeProcessando() {
    lblProcessandoSaida->hide();
}
