#include "telapadrao.h"

#include "aparencia.h"
#include "telas.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

TelaPadrao::TelaPadrao(const QString& titulo, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(titulo);
    pintarFundo(this, Cor::FundoTela);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    pnlTopo = new QFrame(this);
    pnlTopo->setObjectName(QStringLiteral("pnlTopo"));
    pnlTopo->setFixedHeight(AlturaBarra);
    m_barra = new QHBoxLayout(pnlTopo);
    m_barra->setContentsMargins(1, 1, 1, 1);
    m_barra->setSpacing(2);
    btnVoltar = new QPushButton(QStringLiteral("Voltar"), pnlTopo);
    btnVoltar->setObjectName(QStringLiteral("btnVoltar"));
    btnVoltar->setFixedSize(75, 24);
    btnVoltar->setAutoDefault(false);
    m_barra->addWidget(btnVoltar);
    m_barra->addStretch();
    layout->addWidget(pnlTopo);

    m_corpo = new QWidget(this);
    m_corpo->setObjectName(QStringLiteral("corpo"));
    layout->addWidget(m_corpo, 1);

    pnlRodape = new QFrame(this);
    pnlRodape->setObjectName(QStringLiteral("pnlRodape"));
    pnlRodape->setFixedHeight(AlturaBarra);
    pnlRodape->setStyleSheet(QStringLiteral("background: black;"));
    layout->addWidget(pnlRodape);

    connect(btnVoltar, &QPushButton::clicked, this, [this] { onBtnVoltarClicked(); });
    preparar();
}

void TelaPadrao::preparar() {
    ajustarTela(this);
    pnlRodape->hide();
}

QPushButton* TelaPadrao::adicionarBotaoTopo(const QString& nome, const QString& texto, int largura) {
    auto* botao = new QPushButton(texto, pnlTopo);
    botao->setObjectName(nome);
    botao->setFixedSize(std::max(largura, larguraDoTexto(botao)), 24);
    botao->setAutoDefault(false);
    m_barra->addWidget(botao);
    return botao;
}

void TelaPadrao::onBtnVoltarClicked() {
    done(QDialog::Rejected);
}

void TelaPadrao::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        break;
    case Qt::Key_Escape:
        event->accept();
        onBtnVoltarClicked();
        break;
    default:
        QDialog::keyPressEvent(event);
    }
}
