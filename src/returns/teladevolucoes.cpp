#include "teladevolucoes.h"

#include "aparencia.h"
#include "config.h"
#include "dialogs.h"
#include "errorhandler.h"
#include "leituradevolucao.h"
#include "telas.h"

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString DocumentoObrigatorio = QStringLiteral("Documento Devolução Obrigatório!");

QPushButton* botao(QWidget* pai, const char* nome, const QString& texto, Qt::Key tecla) {
    auto* b = criar<QPushButton>(pai, nome);
    TelaPadrao::darTecla(b, texto, tecla);
    b->setFixedHeight(TelaPadrao::AlturaDoBotao);
    return b;
}

} // namespace

TelaDevolucoes::TelaDevolucoes(DadosDevolucao& dados, QWidget* parent)
    : TelaVereditos(QStringLiteral("Devoluções"), dados, DadosDevolucao::Fluxo::Devolucao,
                    QStringLiteral("Devolução de Produtos"), parent) {
    setObjectName(QStringLiteral("TelaDevolucoes"));
    criarControles();
    montarLayout();
    conectar();
    edtDocumento->setFocus();
}

void TelaDevolucoes::criarControles() {
    btnPesquisarPalete = adicionarAcao(QStringLiteral("btnPesquisarPalete"),
                                       QStringLiteral("Pesquisar Pallet Por caixa"), Qt::Key_F1);

    grpDocumento = criar<QGroupBox>(corpo(), "grpDocumento");
    grpDocumento->setTitle(QStringLiteral("Documento Devolução"));
    edtDocumento = criar<QLineEdit>(grpDocumento, "edtDocumento");
    // The document comes before the label, as on the screen: for Tab, and for screen readers, which
    // take the controls in the order of the body's children.
    grpDocumento->lower();
    setTabOrder(edtDocumento, edtEtiqueta);

    btnLer = botao(grpEtiqueta, "btnLer", QStringLiteral("Ler "), Qt::Key_F2);
    // As tall as the label's box: the log under it keeps its lines.
    btnLer->setFixedHeight(edtEtiqueta->sizeHint().height());

    criarPainelPesquisa();
}

// Laid over the top of the screen while the operator looks a pallet up.
void TelaDevolucoes::criarPainelPesquisa() {
    pnlPesquisaPalete = criar<QFrame>(this, "pnlPesquisaPalete", QRect(0, 0, 232, 129));
    pnlPesquisaPalete->setFrameShape(QFrame::StyledPanel);
    pintarFundo(pnlPesquisaPalete, Cor::AmareloClaro);
    lblPesquisaPalete =
        criarRotulo(pnlPesquisaPalete, "lblPesquisaPalete", QStringLiteral("Localizar Palete por Caixa"));
    negrito(lblPesquisaPalete);
    edtPesquisaPalete = criar<QLineEdit>(pnlPesquisaPalete, "edtPesquisaPalete");
    btnFechar = botao(pnlPesquisaPalete, "btnFechar", QStringLiteral("Fechar"), Qt::Key_F3);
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
    documento->setContentsMargins(4, 1, 4, 2);
    documento->addWidget(edtDocumento);

    linhaDaEtiqueta()->addWidget(btnLer);
    colunaDoCorpo()->insertWidget(0, grpDocumento);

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
    connect(edtDocumento, &QLineEdit::returnPressed, this, [this] { onEdtDocumentoReturnPressed(); });
    connect(btnLer, &QPushButton::clicked, this, [this] { processaEtiqueta(); });
    connect(btnPesquisarPalete, &QPushButton::clicked, this, [this] { onBtnPesquisarPaleteClicked(); });
    connect(edtPesquisaPalete, &QLineEdit::returnPressed, this,
            [this] { onEdtPesquisaPaleteReturnPressed(); });
    connect(btnFechar, &QPushButton::clicked, this, [this] { onBtnFecharClicked(); });
}

// The scanner types into the document box until there is a document, then into the label box; an
// operator editing the document keeps it.
QLineEdit* TelaDevolucoes::caixaDeLeitura() const {
    if (pnlPesquisaPalete->isVisible())
        return edtPesquisaPalete;
    if (edtDocumento->text().isEmpty())
        return edtDocumento;
    return edtDocumento->hasFocus() ? nullptr : edtEtiqueta;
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

bool TelaDevolucoes::aceitaLeitura() {
    return temDocumento(Pedido::Leitura);
}

void TelaDevolucoes::enviar(const QString& etiqueta) {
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
    pnlPesquisaPalete->move(0, 0);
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
