#include "telanovopalete.h"

#include "aparencia.h"
#include "errorhandler.h"
#include "telamontarpalete.h"
#include "telatara.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormNovoPalete::TFormNovoPalete(TDadosPaletes& dados, QWidget* parent)
    : TFormPadrao(QStringLiteral("FormNovoPalete"), parent)
    , m_dados(dados) {
    setObjectName(QStringLiteral("FormNovoPalete"));
    criarControles();
    montarLayout();
    conectar();
    FormCreate();
}

void TFormNovoPalete::criarControles() {
    Label1 = criarRotulo(corpo(), "Label1", QStringLiteral("Digite o Codigo do Item:"));
    EdtCodItem = criar<QLineEdit>(corpo(), "EdtCodItem");
    EdtCodItem->setFont(arial(16));
    BtnBuscar = criar<QPushButton>(corpo(), "BtnBuscar");
    BtnBuscar->setText(QStringLiteral("Buscar"));
    LbNomeDoItem = criarRotulo(corpo(), "LbNomeDoItem", QStringLiteral("Nome do Item"));
    LbNomeDoItem->setWordWrap(true);
    LbNomeDoItem->setFont(arial(14, true));
    BtnAbrirExistente = criar<QPushButton>(corpo(), "BtnAbrirExistente");
    BtnAbrirExistente->setText(QStringLiteral("Abrir Palete Existente"));
    BtnAbrirNovoPalete = criar<QPushButton>(corpo(), "BtnAbrirNovoPalete");
    BtnAbrirNovoPalete->setText(QStringLiteral("Abrir Novo Palete"));
    for (QPushButton* botao : {BtnBuscar, BtnAbrirExistente, BtnAbrirNovoPalete}) {
        botao->setAutoDefault(false);
        botao->setMinimumHeight(34);
    }
}

void TFormNovoPalete::montarLayout() {
    auto* layout = new QVBoxLayout(corpo());
    layout->setContentsMargins(8, 10, 8, 8);
    layout->setSpacing(6);
    layout->addWidget(Label1);
    layout->addWidget(EdtCodItem);
    layout->addWidget(BtnBuscar);
    layout->addWidget(LbNomeDoItem);
    layout->addStretch();
    layout->addWidget(BtnAbrirExistente);
    layout->addWidget(BtnAbrirNovoPalete);
}

void TFormNovoPalete::conectar() {
    connect(EdtCodItem, &QLineEdit::returnPressed, this, [this] { EdtCodItemKeyDown(); });
    connect(BtnBuscar, &QPushButton::clicked, this,
            [this] { platform::guarded([this] { BtnBuscarClick(); }); });
    connect(BtnAbrirNovoPalete, &QPushButton::clicked, this,
            [this] { platform::guarded([this] { BtnAbrirNovoPaleteClick(); }); });
    connect(BtnAbrirExistente, &QPushButton::clicked, this,
            [this] { platform::guarded([this] { BtnAbrirExistenteClick(); }); });
}

void TFormNovoPalete::FormCreate() {
    BtnAbrirExistente->setEnabled(false);
    BtnAbrirNovoPalete->setEnabled(false);
    LbNomeDoItem->hide();
    EdtCodItem->setFocus();
}

void TFormNovoPalete::EdtCodItemKeyDown() {
    BtnBuscar->click();
}

void TFormNovoPalete::BtnBuscarClick() {
    BtnAbrirExistente->setEnabled(false);
    BtnAbrirNovoPalete->setEnabled(false);
    // Scanners of item codes give these separators where the server writes "-".
    QString codigo = EdtCodItem->text();
    codigo.replace(QLatin1Char('.'), QLatin1Char('-'));
    codigo.replace(QLatin1Char('+'), QLatin1Char('-'));
    codigo.replace(QLatin1Char('*'), QLatin1Char('-'));
    LbNomeDoItem->setText(QStringLiteral("Consultando Item :") + codigo);
    LbNomeDoItem->show();

    TRetItem item;
    m_dados.ConsultaItem(item, codigo);
    m_item = item;
    if (m_item.CodItem <= 0) {
        LbNomeDoItem->setText(QStringLiteral("Item não encontrado"));
        return;
    }
    EdtCodItem->clear();
    LbNomeDoItem->setText(m_item.NomeItem);
    if (m_item.CodPaleteAberto > 0) {
        BtnAbrirExistente->setEnabled(true);
        BtnAbrirExistente->setText(QStringLiteral("Abrir Palete %1").arg(m_item.CodPaleteAberto));
    }
    BtnAbrirNovoPalete->setEnabled(true);
}

void TFormNovoPalete::BtnAbrirNovoPaleteClick() {
    LbNomeDoItem->setText(QStringLiteral("Criando Palete...."));
    const qint32 palete = m_dados.CriaPaleteProduto(m_item.CodItem, m_item.SubCodItem);
    if (palete <= 0) {
        LbNomeDoItem->setText(QStringLiteral("Nao foi possivel criar palete."));
        return;
    }
    m_dados.EscolhePalete(palete);
    TFormTara::Exibir(m_dados);
    TFrmCarregaPalet::AbrirPalete(m_dados, palete);
    accept();
}

void TFormNovoPalete::BtnAbrirExistenteClick() {
    // Closes once the assembly screen opened on top of it is left.
    accept();
    TFrmCarregaPalet::AbrirPalete(m_dados, m_item.CodPaleteAberto);
}
