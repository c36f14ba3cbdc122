/*
 * Looks an item up by its code and leads from it to the assembly screen, on the item's open pallet
 * or on a new one. The search stores its reply in m_item, and the two opening buttons act on that
 * item, so they stay disabled until a search finds one. A new pallet goes through creation,
 * selection as the current pallet, tare and assembly, in that order. The screens opened from here
 * work on the same DadosPaletes, which carries the current pallet between them.
 */
#include "telanovopalete.h"

#include "aparencia.h"
#include "errorhandler.h"
#include "telamontarpalete.h"
#include "telatara.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TelaNovoPalete::TelaNovoPalete(DadosPaletes& dados, QWidget* parent)
    : TelaPadrao(QStringLiteral("FormNovoPalete"), parent)
    , m_dados(dados) {
    setObjectName(QStringLiteral("TelaNovoPalete"));
    // The control pointers have no value until criarControles runs, and the other three steps
    // dereference them, so it must stay first.
    criarControles();
    montarLayout();
    conectar();
    preparar();
}

void TelaNovoPalete::criarControles() {
    lblCodigoItem = criarRotulo(corpo(), "lblCodigoItem", QStringLiteral("Digite o Codigo do Item:"));
    edtCodItem = criar<QLineEdit>(corpo(), "edtCodItem");
    edtCodItem->setFont(arial(16));
    btnBuscar = criar<QPushButton>(corpo(), "btnBuscar");
    darTecla(btnBuscar, QStringLiteral("Buscar"), Qt::Key_F1);
    lblNomeDoItem = criarRotulo(corpo(), "lblNomeDoItem", QStringLiteral("Nome do Item"));
    lblNomeDoItem->setWordWrap(true);
    lblNomeDoItem->setFont(arial(14, true));
    btnAbrirExistente = criar<QPushButton>(corpo(), "btnAbrirExistente");
    darTecla(btnAbrirExistente, QStringLiteral("Abrir Palete Existente"), Qt::Key_F2);
    btnAbrirNovoPalete = criar<QPushButton>(corpo(), "btnAbrirNovoPalete");
    darTecla(btnAbrirNovoPalete, QStringLiteral("Abrir Novo Palete"), Qt::Key_F3);
    for (QPushButton* botao : {btnBuscar, btnAbrirExistente, btnAbrirNovoPalete})
        botao->setMinimumHeight(AlturaDoBotao);
}

void TelaNovoPalete::montarLayout() {
    auto* layout = new QVBoxLayout(corpo());
    layout->setContentsMargins(8, 10, 8, 8);
    layout->setSpacing(6);
    layout->addWidget(lblCodigoItem);
    layout->addWidget(edtCodItem);
    layout->addWidget(btnBuscar);
    layout->addWidget(lblNomeDoItem);
    layout->addStretch();
    layout->addWidget(btnAbrirExistente);
    layout->addWidget(btnAbrirNovoPalete);
}

void TelaNovoPalete::conectar() {
    connect(edtCodItem, &QLineEdit::returnPressed, this, [this] { onEdtCodItemReturnPressed(); });
    connect(btnBuscar, &QPushButton::clicked, this,
            [this] { platform::guarded([this] { onBtnBuscarClicked(); }); });
    connect(btnAbrirNovoPalete, &QPushButton::clicked, this,
            [this] { platform::guarded([this] { onBtnAbrirNovoPaleteClicked(); }); });
    connect(btnAbrirExistente, &QPushButton::clicked, this,
            [this] { platform::guarded([this] { onBtnAbrirExistenteClicked(); }); });
}

QLineEdit* TelaNovoPalete::caixaDeLeitura() const {
    return edtCodItem;
}

void TelaNovoPalete::preparar() {
    // No item has been looked up yet, so there is nothing for the opening buttons to act on.
    btnAbrirExistente->setEnabled(false);
    btnAbrirNovoPalete->setEnabled(false);
    lblNomeDoItem->hide();
    edtCodItem->setFocus();
}

void TelaNovoPalete::onEdtCodItemReturnPressed() {
    // Enter goes through the button, so both ways of searching share the guarded handler, and
    // Enter does nothing while the button is disabled.
    btnBuscar->click();
}

void TelaNovoPalete::onBtnBuscarClicked() {
    // m_item keeps the previous item until the reply is copied into it. Disabling both buttons
    // first keeps that item from being opened under the new search's text.
    btnAbrirExistente->setEnabled(false);
    btnAbrirNovoPalete->setEnabled(false);
    // Scanners of item codes give these separators where the server writes "-".
    QString codigo = edtCodItem->text();
    // A code read as "12.3+4" is looked up as "12-3-4".
    codigo.replace(QLatin1Char('.'), QLatin1Char('-'));
    codigo.replace(QLatin1Char('+'), QLatin1Char('-'));
    codigo.replace(QLatin1Char('*'), QLatin1Char('-'));
    lblNomeDoItem->setText(QStringLiteral("Consultando Item :") + codigo);
    lblNomeDoItem->show();

    RetornoItem item;
    m_dados.consultaItem(item, codigo);
    m_item = item;
    // A code of zero or less means no item was found. The typed text stays in the box to be
    // corrected, and both opening buttons stay disabled.
    if (m_item.codItem <= 0) {
        lblNomeDoItem->setText(QStringLiteral("Item não encontrado"));
        return;
    }
    edtCodItem->clear();
    lblNomeDoItem->setText(m_item.nomeItem);
    // With 57 as the open pallet the button reads "Abrir Palete 57"; with 0 it stays disabled and
    // a new pallet is the one choice left.
    if (m_item.codPaleteAberto > 0) {
        btnAbrirExistente->setEnabled(true);
        btnAbrirExistente->setText(QStringLiteral("Abrir Palete %1").arg(m_item.codPaleteAberto));
    }
    btnAbrirNovoPalete->setEnabled(true);
}

void TelaNovoPalete::onBtnAbrirNovoPaleteClicked() {
    lblNomeDoItem->setText(QStringLiteral("Criando Palete...."));
    const qint32 palete = m_dados.criaPaleteProduto(m_item.codItem, m_item.subCodItem);
    // On failure the screen stays open with m_item unchanged, so the operator can press the button
    // again.
    if (palete <= 0) {
        lblNomeDoItem->setText(QStringLiteral("Nao foi possivel criar palete."));
        return;
    }
    // The tare screen is given no pallet code, so the new pallet must be the current one before it
    // opens.
    m_dados.escolhePalete(palete);
    TelaTara::exibir(m_dados);
    // The code is above zero here, so abrirPalete selects or loads this pallet; passing 0 would
    // create a second one.
    TelaMontarPalete::abrirPalete(m_dados, palete);
    accept();
}

void TelaNovoPalete::onBtnAbrirExistenteClicked() {
    // Closes once the assembly screen opened on top of it is left.
    accept();
    TelaMontarPalete::abrirPalete(m_dados, m_item.codPaleteAberto);
}
