#include "telapadrao.h"

#include "aparencia.h"
#include "scankeeper.h"
#include "telas.h"

#include <QAbstractButton>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

TelaPadrao::TelaPadrao(const QString& titulo, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(titulo);
    pintarFundo(this, Cor::FundoTela);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_corpo = new QWidget(this);
    m_corpo->setObjectName(QStringLiteral("corpo"));
    layout->addWidget(m_corpo, 1);

    pnlRodape = new QFrame(this);
    pnlRodape->setObjectName(QStringLiteral("pnlRodape"));
    m_barra = new QHBoxLayout(pnlRodape);
    m_barra->setContentsMargins(2, 1, 2, 2);
    m_barra->setSpacing(2);
    layout->addWidget(pnlRodape);

    // Escape presses it (keyPressEvent): a key an edit box leaves to its screen.
    btnVoltar = adicionarAcao(QStringLiteral("btnVoltar"), QStringLiteral("Voltar"), {});
    mostrarTecla(btnVoltar, QStringLiteral("Voltar"), Qt::Key_Escape, u'\n');
    connect(btnVoltar, &QPushButton::clicked, this, [this] { onBtnVoltarClicked(); });
    platform::ScanKeeper::redirectReads(this, [this]() -> QWidget* { return caixaDeLeitura(); });
    preparar();
}

void TelaPadrao::preparar() {
    ajustarTela(this);
}

void TelaPadrao::darTecla(QPushButton* botao, const QString& texto, const QKeySequence& tecla) {
    mostrarTecla(botao, texto, tecla);
    botao->setAutoDefault(false);
    // Tab reaches it, and Enter presses it once it has the focus (keyPressEvent); a tap leaves the focus in
    // the scan box.
    botao->setFocusPolicy(Qt::TabFocus);
    if (tecla.isEmpty())
        return;
    // Pressed at once, not animated: what the key does is done when the key's event ends.
    auto* atalho = new QShortcut(tecla, botao);
    atalho->setAutoRepeat(false);
    QObject::connect(atalho, &QShortcut::activated, botao, [botao] {
        if (podeReceberFoco(botao))
            botao->click();
    });
}

QPushButton* TelaPadrao::adicionarAcao(const QString& nome, const QString& texto, const QKeySequence& tecla) {
    auto* botao = new QPushButton(pnlRodape);
    botao->setObjectName(nome);
    botao->setFixedHeight(AlturaDoBotao);
    // The bar's buttons share its width; none makes the screen wider than the display.
    botao->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    botao->setMinimumWidth(1);
    darTecla(botao, texto, tecla);
    // The key over the caption: four buttons share the display's width.
    mostrarTecla(botao, texto, tecla, u'\n');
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
        if (auto* botao = qobject_cast<QAbstractButton*>(focusWidget()); botao && podeReceberFoco(botao))
            botao->click();
        break;
    case Qt::Key_Escape:
        event->accept();
        onBtnVoltarClicked();
        break;
    default:
        QDialog::keyPressEvent(event);
    }
}
