#include "teladevolucoes.h"

#include "aparencia.h"
#include "config.h"
#include "dadosdevolucao.h"
#include "datasource.h"
#include "dialogs.h"
#include "errorhandler.h"
#include "grupolog.h"
#include "leituradevolucao.h"
#include "linhadestatus.h"
#include "telas.h"
#include "texto.h"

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

TelaDevolucoes::TelaDevolucoes(DadosDevolucao& dados, QWidget* parent)
    : TelaPadrao(QStringLiteral("Devoluções"), parent)
    , m_dados(dados) {
    setObjectName(QStringLiteral("TelaDevolucoes"));
    criarControles();
    montarLayout();
    conectar();
    preparar();
}

void TelaDevolucoes::criarControles() {
    dsErros = new platform::DataSource(this);
    dsErros->setObjectName(QStringLiteral("dsErros"));
    dsErros->setDataSet(&m_dados.tabelaErros);

    btnPesquisarPalete = adicionarBotaoTopo(QStringLiteral("btnPesquisarPalete"),
                                            QStringLiteral("Pesquisar Pallet Por caixa"), 158);
    btnPesquisarPalete->setFocusPolicy(Qt::NoFocus);

    grpDocumento = criar<QGroupBox>(corpo(), "grpDocumento");
    grpDocumento->setTitle(QStringLiteral("Documento Devolução"));
    edtDocumento = criar<QLineEdit>(grpDocumento, "edtDocumento");

    grpEtiqueta = criar<QGroupBox>(corpo(), "grpEtiqueta");
    grpEtiqueta->setTitle(QStringLiteral("Devolução de Produtos"));
    edtEtiqueta = criar<QLineEdit>(grpEtiqueta, "edtEtiqueta");
    btnLer = botao(grpEtiqueta, "btnLer", QStringLiteral("Ler "), 40);
    btnLer->setFocusPolicy(Qt::NoFocus);

    grpLog = criarGrupoLog(corpo(), dsErros);
    // The log tells each outcome; the line says how many still wait, or that the network is down.
    linhaStatus = new LinhaDeStatus(m_dados.acompanhamento, corpo(), LinhaDeStatus::Forma::SoPendentes);

    criarPainelPesquisa();

    timerFoco = new QTimer(this);
    timerFoco->setObjectName(QStringLiteral("timerFoco"));
    timerFoco->setInterval(1000);
}

// Laid over the top of the screen, just under the top bar, while the operator looks a pallet up.
void TelaDevolucoes::criarPainelPesquisa() {
    pnlPesquisaPalete = criar<QFrame>(this, "pnlPesquisaPalete", QRect(0, AlturaBarra, 232, 129));
    pnlPesquisaPalete->setFrameShape(QFrame::StyledPanel);
    pintarFundo(pnlPesquisaPalete, Cor::AmareloClaro);
    lblPesquisaPalete =
        criarRotulo(pnlPesquisaPalete, "lblPesquisaPalete", QStringLiteral("Localizar Palete por Caixa"));
    negrito(lblPesquisaPalete);
    edtPesquisaPalete = criar<QLineEdit>(pnlPesquisaPalete, "edtPesquisaPalete");
    btnFechar = botao(pnlPesquisaPalete, "btnFechar", QStringLiteral("Fechar"), 60);
    btnFechar->setFocusPolicy(Qt::NoFocus);
    lblAvisoPesquisaPalete =
        criarRotulo(pnlPesquisaPalete, "lblAvisoPesquisaPalete",
                    QStringLiteral("Atenção: Vai retornar todas\r\nas   caixas   do   palet  Ao \r\n"
                                   "clicar no botão Ler"));
    negrito(lblAvisoPesquisaPalete);
    lblAvisoPesquisaPalete->setWordWrap(true);
    pnlPesquisaPalete->hide();
}

void TelaDevolucoes::montarLayout() {
    auto* documento = new QVBoxLayout(grpDocumento);
    documento->setContentsMargins(4, 4, 4, 4);
    documento->addWidget(edtDocumento);

    auto* etiqueta = new QHBoxLayout(grpEtiqueta);
    etiqueta->setContentsMargins(4, 4, 4, 4);
    etiqueta->setSpacing(4);
    etiqueta->addWidget(edtEtiqueta, 1);
    etiqueta->addWidget(btnLer);

    auto* layout = new QVBoxLayout(corpo());
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(grpDocumento);
    layout->addWidget(grpEtiqueta);
    layout->addWidget(linhaStatus);
    layout->addWidget(grpLog, 1);

    auto* busca = new QHBoxLayout;
    busca->setSpacing(4);
    busca->addWidget(edtPesquisaPalete, 1);
    busca->addWidget(btnFechar);
    auto* painel = new QVBoxLayout(pnlPesquisaPalete);
    painel->setContentsMargins(6, 6, 6, 6);
    painel->setSpacing(6);
    painel->addWidget(lblPesquisaPalete);
    painel->addLayout(busca);
    painel->addWidget(lblAvisoPesquisaPalete);
    painel->addStretch();
}

void TelaDevolucoes::conectar() {
    connect(timerFoco, &QTimer::timeout, this, [this] { onTimerFocoTimeout(); });
    connect(edtDocumento, &QLineEdit::returnPressed, this, [this] { onEdtDocumentoReturnPressed(); });
    connect(edtEtiqueta, &QLineEdit::returnPressed, this, [this] { processaEtiqueta(); });
    connect(btnLer, &QPushButton::clicked, this, [this] { processaEtiqueta(); });
    connect(btnPesquisarPalete, &QPushButton::clicked, this, [this] { onBtnPesquisarPaleteClicked(); });
    connect(edtPesquisaPalete, &QLineEdit::returnPressed, this,
            [this] { onEdtPesquisaPaleteReturnPressed(); });
    connect(btnFechar, &QPushButton::clicked, this, [this] { onBtnFecharClicked(); });
}

void TelaDevolucoes::preparar() {
    m_dados.abre(DadosDevolucao::Fluxo::Devolucao);
    edtDocumento->setFocus();
}

void TelaDevolucoes::showEvent(QShowEvent* evento) {
    TelaPadrao::showEvent(evento);
    aoMostrar();
}

void TelaDevolucoes::aoMostrar() {
    timerFoco->start();
}

// The scanner types into the document box until there is a document, then into the label box; an
// operator editing the document keeps it.
void TelaDevolucoes::onTimerFocoTimeout() {
    if (pnlPesquisaPalete->isVisible()) {
        if (podeReceberFoco(edtPesquisaPalete))
            edtPesquisaPalete->setFocus();
    } else if (edtDocumento->text().isEmpty() && podeReceberFoco(edtDocumento)) {
        edtDocumento->setFocus();
    } else if (podeReceberFoco(edtEtiqueta) && !edtEtiqueta->hasFocus() && !edtDocumento->hasFocus()) {
        edtEtiqueta->setFocus();
    }
}

void TelaDevolucoes::onEdtDocumentoReturnPressed() {
    edtEtiqueta->setFocus();
}

// A label read without a document is refused in the log, where the operator reads every outcome: a box
// would take the next read. A tap on the search button is answered with a box.
bool TelaDevolucoes::temDocumento(Pedido pedido) {
    if (!edtDocumento->text().isEmpty())
        return true;
    if (pedido == Pedido::Leitura)
        m_dados.recusaLeitura(DadosDevolucao::Fluxo::Devolucao, DocumentoObrigatorio);
    else
        platform::showMessage(DocumentoObrigatorio);
    edtDocumento->setFocus();
    return false;
}

void TelaDevolucoes::processaEtiqueta() {
    platform::guarded([this] { enviar(); });
    edtEtiqueta->clear();
    edtEtiqueta->setFocus();
}

void TelaDevolucoes::enviar() {
    if (!temDocumento(Pedido::Leitura))
        return;
    const QString etiqueta = regraVinteCaracteres(edtEtiqueta->text());
    if (etiqueta.isEmpty())
        return;
    RequisicaoDevolucao requisicao;
    requisicao.filial = lerConfig(Config::Filial);
    requisicao.etiqueta = etiqueta;
    requisicao.usuario = m_dados.operador().usuario;
    requisicao.documento = edtDocumento->text();
    (new LeituraDevolucao(requisicao, m_dados))->start();
}

void TelaDevolucoes::onBtnPesquisarPaleteClicked() {
    if (!temDocumento(Pedido::Busca))
        return;
    edtEtiqueta->clear();
    pnlPesquisaPalete->move(0, AlturaBarra);
    pnlPesquisaPalete->show();
    pnlPesquisaPalete->raise();
    // The last code searched stays in view, selected, so the next read replaces it.
    edtPesquisaPalete->selectAll();
    if (podeReceberFoco(edtPesquisaPalete))
        edtPesquisaPalete->setFocus();
}

void TelaDevolucoes::onEdtPesquisaPaleteReturnPressed() {
    platform::guarded([this] {
        if (const std::optional<QString> sscc = m_dados.ssccDoPaleteDaCaixa(edtPesquisaPalete->text()))
            edtEtiqueta->setText(*sscc);
    });
    pnlPesquisaPalete->hide();
    edtEtiqueta->setFocus();
}

// The label box takes the focus at once: the next scan must not wait for the focus timer.
void TelaDevolucoes::onBtnFecharClicked() {
    pnlPesquisaPalete->hide();
    edtEtiqueta->setFocus();
}

void TelaDevolucoes::onBtnVoltarClicked() {
    timerFoco->stop();
    TelaPadrao::onBtnVoltarClicked();
}
