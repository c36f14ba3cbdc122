#include "telapadrao.h"

#include "aparencia.h"
#include "telas.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

TFormPadrao::TFormPadrao(const QString& titulo, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(titulo);
    pintarFundo(this, Cor::FundoTela);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    pnTopo = new QFrame(this);
    pnTopo->setObjectName(QStringLiteral("pnTopo"));
    pnTopo->setFixedHeight(AlturaBarra);
    m_barra = new QHBoxLayout(pnTopo);
    m_barra->setContentsMargins(1, 1, 1, 1);
    m_barra->setSpacing(2);
    BtnVoltar = new QPushButton(QStringLiteral("Voltar"), pnTopo);
    BtnVoltar->setObjectName(QStringLiteral("BtnVoltar"));
    BtnVoltar->setFixedSize(75, 24);
    BtnVoltar->setAutoDefault(false);
    m_barra->addWidget(BtnVoltar);
    m_barra->addStretch();
    layout->addWidget(pnTopo);

    m_corpo = new QWidget(this);
    m_corpo->setObjectName(QStringLiteral("corpo"));
    layout->addWidget(m_corpo, 1);

    pnBotton = new QFrame(this);
    pnBotton->setObjectName(QStringLiteral("pnBotton"));
    pnBotton->setFixedHeight(AlturaBarra);
    pnBotton->setStyleSheet(QStringLiteral("background: black;"));
    layout->addWidget(pnBotton);

    connect(BtnVoltar, &QPushButton::clicked, this, [this] { BtnVoltarClick(); });
    FormCreate();
}

void TFormPadrao::FormCreate()
{
    AjustarTela(this);
    pnBotton->hide();
}

QPushButton* TFormPadrao::adicionarBotaoTopo(const QString& nome, const QString& texto, int largura)
{
    auto* botao = new QPushButton(texto, pnTopo);
    botao->setObjectName(nome);
    botao->setFixedSize(largura, 24);
    botao->setAutoDefault(false);
    m_barra->addWidget(botao);
    return botao;
}

void TFormPadrao::BtnVoltarClick()
{
    done(QDialog::Rejected);
}

void TFormPadrao::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        break;
    case Qt::Key_Escape:
        event->accept();
        BtnVoltarClick();
        break;
    default:
        QDialog::keyPressEvent(event);
    }
}
