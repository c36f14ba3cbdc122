/*
 * Finds a pallet by its own code or by that of a box, shows its fields, and lets the operator
 * print, alter or reopen it or start a new one. Handlers do not write the pallet's fields: they
 * act on the shared DadosPaletes, whose paleteAtualMudou signal makes mostraPalete read the
 * current pallet again. The buttons therefore work on whatever pallet is current there, not on the
 * text in the search box. The repeat guard stops the same code from being searched twice in a row,
 * and is made to forget after an action that may have changed the pallet.
 */
#include "telapesquisapalete.h"

#include "acompanhamentoleituras.h"
#include "aparencia.h"
#include "dadospaletes.h"
#include "dialogs.h"
#include "errorhandler.h"
#include "telamontarpalete.h"
#include "telanovopalete.h"
#include "telas.h"
#include "texto.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int AlturaDoBotaoNoCorpo = 32;

} // namespace

TelaPesquisaPalete::TelaPesquisaPalete(DadosPaletes& dados, QWidget* parent)
    : TelaLeitura(QStringLiteral("Criação de Paletes"), parent)
    , m_dados(dados) {
    setObjectName(QStringLiteral("TelaPesquisaPalete"));
    // Controls come first because the later steps dereference their pointers. Connecting after the
    // initial choice of search type also means that choice raises no toggled signal here.
    criarControles();
    montarLayout();
    conectar();
    preparar();
}

void TelaPesquisaPalete::criarControles() {
    grpTipoPesquisa = criar<QGroupBox>(corpo(), "grpTipoPesquisa");
    grpTipoPesquisa->setTitle(QStringLiteral("Localizar"));
    radPalete = criar<QRadioButton>(grpTipoPesquisa, "radPalete");
    radPalete->setText(QStringLiteral("Palete"));
    // The search reads this button alone to tell the two types apart, so one of the pair has to be
    // checked from the start.
    radPalete->setChecked(true);
    radCaixa = criar<QRadioButton>(grpTipoPesquisa, "radCaixa");
    radCaixa->setText(QStringLiteral("Caixa"));

    grpLocalizar = criar<QGroupBox>(corpo(), "grpLocalizar");
    grpLocalizar->setTitle(QStringLiteral("Localizar Palete"));
    edtLocalizarPaletes = criar<QLineEdit>(grpLocalizar, "edtLocalizarPaletes");
    // Its one outcome is a repeat of the code just read, which the pallet's fields show: one line says it.
    linhaStatus = criarLinhaDeStatus(corpo(), 1);
    lblPalete = criarRotulo(grpLocalizar, "lblPalete", QStringLiteral("Palet: "));
    txtPalete = criarTextoNegrito(grpLocalizar, "txtPalete");
    btnImprimir = criar<QPushButton>(grpLocalizar, "btnImprimir");
    darTecla(btnImprimir, QStringLiteral("Imprimir"), Qt::Key_F4);
    lblProduto = criarRotulo(grpLocalizar, "lblProduto", QStringLiteral("Produto:"));
    txtProduto = criar<QLabel>(grpLocalizar, "txtProduto");
    // Without this the label would guess the format, and a description containing something like
    // "<b>" could be shown as markup instead of as written.
    txtProduto->setTextFormat(Qt::PlainText);
    txtProduto->setWordWrap(true);
    // A product name may take two lines; the row keeps room for both.
    txtProduto->setMinimumHeight(2 * txtProduto->fontMetrics().lineSpacing());
    txtProduto->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblPesoLiquido = criarRotulo(grpLocalizar, "lblPesoLiquido", QStringLiteral("Peso Liq.:"));
    txtPesoLiquido = criarTextoNegrito(grpLocalizar, "txtPesoLiquido");
    lblVolumes = criarRotulo(grpLocalizar, "lblVolumes", QStringLiteral("Volumes:"));
    txtVolumes = criarTextoNegrito(grpLocalizar, "txtVolumes");
    txtVolumes->setFont(arial(15, true));
    lblStatusPalete = criarRotulo(grpLocalizar, "lblStatusPalete", QStringLiteral("Status:"));
    txtStatus = criarTextoNegrito(grpLocalizar, "txtStatus");
    lblTara = criarRotulo(grpLocalizar, "lblTara", QStringLiteral("Tara:"));
    txtTara = criarTextoNegrito(grpLocalizar, "txtTara");

    // Two of the three side by side over the bar: the bar has no width for all three.
    btnAlterarPalete = criar<QPushButton>(corpo(), "btnAlterarPalete");
    darTecla(btnAlterarPalete, QStringLiteral("Alterar Palete"), Qt::Key_F1);
    btnNovoPalete = criar<QPushButton>(corpo(), "btnNovoPalete");
    darTecla(btnNovoPalete, QStringLiteral("Novo Palete"), Qt::Key_F2);
    // As tall as the screen leaves them under the pallet's fields and the bar.
    for (QPushButton* botao : {btnAlterarPalete, btnNovoPalete})
        botao->setFixedHeight(AlturaDoBotaoNoCorpo);
    btnReabrePalete =
        adicionarAcao(QStringLiteral("btnReabrePalete"), QStringLiteral("Reabre Palete"), Qt::Key_F3);
}

void TelaPesquisaPalete::montarLayout() {
    auto* tipos = new QHBoxLayout(grpTipoPesquisa);
    tipos->setContentsMargins(6, 2, 6, 2);
    tipos->addWidget(radPalete);
    tipos->addWidget(radCaixa);

    // Two values a row: the 240-pixel screen has no height for one each.
    auto* grade = new QGridLayout(grpLocalizar);
    grade->setContentsMargins(4, 4, 4, 4);
    grade->setHorizontalSpacing(3); // a pallet of four-digit weights fits the screen's width
    grade->setVerticalSpacing(2);
    grade->addWidget(edtLocalizarPaletes, 0, 0, 1, 4);
    grade->addWidget(lblPalete, 1, 0);
    grade->addWidget(txtPalete, 1, 1);
    grade->addWidget(btnImprimir, 1, 2, 1, 2);
    grade->addWidget(lblProduto, 2, 0, Qt::AlignTop);
    grade->addWidget(txtProduto, 2, 1, 1, 3);
    grade->addWidget(lblPesoLiquido, 3, 0);
    grade->addWidget(txtPesoLiquido, 3, 1);
    grade->addWidget(lblVolumes, 3, 2);
    grade->addWidget(txtVolumes, 3, 3);
    grade->addWidget(lblStatusPalete, 4, 0);
    grade->addWidget(txtStatus, 4, 1);
    grade->addWidget(lblTara, 4, 2);
    grade->addWidget(txtTara, 4, 3);
    // Spare width goes to the two value columns, while the label columns 0 and 2 keep to the width
    // they need.
    grade->setColumnStretch(1, 1);
    grade->setColumnStretch(3, 1);

    auto* layout = new QVBoxLayout(corpo());
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(grpTipoPesquisa);
    layout->addWidget(grpLocalizar);
    layout->addWidget(linhaStatus);
    // Side by side: the outcome banner needs the height.
    auto* acoes = new QHBoxLayout;
    acoes->setSpacing(2);
    acoes->addWidget(btnAlterarPalete);
    acoes->addWidget(btnNovoPalete);
    layout->addLayout(acoes);
    layout->addStretch();
}

void TelaPesquisaPalete::conectar() {
    // This is what keeps the fields up to date after a search or a reopening, as no handler below
    // refreshes them. Without it they would keep showing the pallet that was current when the
    // screen was created.
    connect(&m_dados, &DadosPaletes::paleteAtualMudou, this, &TelaPesquisaPalete::mostraPalete);
    // The same code read as a box's after a pallet's is another search.
    connect(radPalete, &QRadioButton::toggled, this, [this] { m_guarda.esquece(); });
    connect(edtLocalizarPaletes, &QLineEdit::returnPressed, this,
            [this] { platform::guarded([this] { onEdtLocalizarPaletesReturnPressed(); }); });
    connect(btnImprimir, &QPushButton::clicked, this,
            [this] { platform::guarded([this] { onBtnImprimirClicked(); }); });
    connect(btnAlterarPalete, &QPushButton::clicked, this,
            [this] { platform::guarded([this] { onBtnAlterarPaleteClicked(); }); });
    connect(btnReabrePalete, &QPushButton::clicked, this,
            [this] { platform::guarded([this] { onBtnReabrePaleteClicked(); }); });
    connect(btnNovoPalete, &QPushButton::clicked, this,
            [this] { platform::guarded([this] { onBtnNovoPaleteClicked(); }); });
}

void TelaPesquisaPalete::preparar() {
    // The signal tells of later changes only, so a pallet already current when the screen opens
    // has to be shown here.
    mostraPalete();
    edtLocalizarPaletes->setFocus();
}

void TelaPesquisaPalete::mostraPalete() {
    using P = DadosPaletes;
    txtPalete->setText(m_dados.textoDoPaleteAtual(P::ColunaCodPalet));
    txtProduto->setText(m_dados.textoDoPaleteAtual(P::ColunaDescItem));
    txtPesoLiquido->setText(m_dados.textoDoPaleteAtual(P::ColunaPesoLiquido));
    txtVolumes->setText(m_dados.textoDoPaleteAtual(P::ColunaVolumes));
    txtStatus->setText(m_dados.textoDoPaleteAtual(P::ColunaStatus));
    txtTara->setText(m_dados.textoDoPaleteAtual(P::ColunaPesoTara));
}

bool TelaPesquisaPalete::event(QEvent* evento) {
    // The window is activated when it opens and again when a screen or message on top of it
    // closes. Each time the focus returns to the search box, so the next read lands there and not
    // on the button last pressed.
    if (evento->type() == QEvent::WindowActivate)
        aoAtivar();
    return TelaPadrao::event(evento);
}

void TelaPesquisaPalete::aoAtivar() {
    focar(edtLocalizarPaletes);
}

QLineEdit* TelaPesquisaPalete::caixaDeLeitura() const {
    return edtLocalizarPaletes;
}

void TelaPesquisaPalete::onEdtLocalizarPaletesReturnPressed() {
    // A read that the guard does not take as new ends here, before the outcome line is reset and
    // without a request to the server.
    if (!m_guarda.leituraNova(edtLocalizarPaletes))
        return;
    // Clears the outcome of the previous read, so that a repeat notice does not stay on screen
    // beside the result of a new search.
    acompanhamento().informa(AcompanhamentoLeituras::Desfecho::Nenhum, {});
    const QString codigo = regraVinteCaracteres(edtLocalizarPaletes->text());
    // "P" searches by the pallet's own code, the same type abrirPalete uses to load a pallet; "I"
    // searches by a box's label.
    const QString tipo = radPalete->isChecked() ? QStringLiteral("P") : QStringLiteral("I");
    // The text and the type are already in locals, so the box can be emptied before the request
    // and is ready for the next read whatever the search brings.
    edtLocalizarPaletes->clear();
    // A blank read sends nothing: the box is cleared, the focus returns to it and the current
    // pallet stays as it was.
    if (!aparar(codigo).isEmpty())
        platform::guarded([&] { m_dados.getPaleteBySSCC(codigo, tipo); });
    edtLocalizarPaletes->setFocus();
}

qint32 TelaPesquisaPalete::paleteAtual() const {
    // Brings negative codes to 0, so callers have one test for "no pallet": -1 gives 0, while 57
    // stays 57.
    return std::max(0, m_dados.codPaleteAtual());
}

void TelaPesquisaPalete::onBtnImprimirClicked() {
    const qint32 palete = paleteAtual();
    // With no pallet the second operand is not evaluated, so nothing is requested. The message
    // appears only when imprimirPalete reports success.
    if (palete > 0 && m_dados.imprimirPalete(palete))
        platform::showMessage(QStringLiteral("Impressao Solicitada."));
}

void TelaPesquisaPalete::onBtnAlterarPaleteClicked() {
    const qint32 palete = paleteAtual();
    // This check must come before the call to abrirPalete, where a code of 0 means "create a new
    // pallet": without it, pressing the button with nothing selected would create one.
    if (palete <= 0)
        return;
    // The assembly screen refuses reads on a pallet whose status is not "Ativo", so the operator
    // is told here to reopen it first.
    if (m_dados.statusAtual() != QLatin1String("Ativo")) {
        platform::showInformation(this, QStringLiteral("Alterar Palete"),
                                  QStringLiteral("Palete ja finalizado, reabra para alterar"));
        return;
    }
    // The code was taken before this call and is handed on as a number, so the pallet opened does
    // not depend on which one is current after the removal.
    m_dados.removeFinalizados();
    TelaMontarPalete::abrirPalete(m_dados, palete);
    // The pallet may have changed there: reading its code again looks it up afresh.
    m_guarda.esquece();
}

void TelaPesquisaPalete::onBtnReabrePaleteClicked() {
    const qint32 palete = paleteAtual();
    // Reopening applies only to a selected pallet that is not active; otherwise the button does
    // nothing, without a question or a message.
    if (palete <= 0 || m_dados.statusAtual() == QLatin1String("Ativo"))
        return;
    if (!platform::askQuestion(QStringLiteral("Reabrir Palete"),
                               QStringLiteral("Deseja Reabrir o Palete Selecionado?")))
        return;
    const DadosPaletes::Reabertura reabertura = m_dados.reabrePalete(palete, m_dados.ssccAtual());
    // Forgotten before the outcome is looked at, so after a refusal too the same code can be read
    // again and searched afresh.
    m_guarda.esquece();
    // Only a refusal brings up a message, with the reason that came back in the result.
    if (reabertura.desfecho == DadosPaletes::Reabertura::Desfecho::Recusado)
        platform::showMessage(reabertura.motivo);
}

void TelaPesquisaPalete::onBtnNovoPaleteClicked() {
    // The screen runs modally on the same data, so this line returns once it is closed. A pallet
    // created or chosen there may by then be the current one here, hence the guard forgets the
    // last code read.
    abrirTela<TelaNovoPalete>(m_dados);
    m_guarda.esquece();
}
