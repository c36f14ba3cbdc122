#include "telaleitura.h"

#include "acompanhamentoleituras.h"
#include "errorhandler.h"
#include "telas.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QLineEdit>
#include <QTabBar>
#include <QTimer>

namespace {

// A control the operator moved to on purpose, with a finger or Tab: the focus stays on it.
bool escolhidoPeloOperador(const QWidget* controle) {
    return controle != nullptr && controle->isVisible() &&
           (qobject_cast<const QAbstractButton*>(controle) != nullptr ||
            qobject_cast<const QAbstractItemView*>(controle) != nullptr ||
            qobject_cast<const QTabBar*>(controle) != nullptr);
}

} // namespace

TelaLeitura::TelaLeitura(const QString& titulo, AcompanhamentoLeituras& acompanhamento, QWidget* parent,
                         int intervaloFoco)
    : TelaPadrao(titulo, parent)
    , m_acompanhamento(acompanhamento) {
    timerFoco = new QTimer(this);
    timerFoco->setObjectName(QStringLiteral("timerFoco"));
    timerFoco->setInterval(intervaloFoco);
    connect(timerFoco, &QTimer::timeout, this,
            [this] { platform::guarded([this] { onTimerFocoTimeout(); }); });
    timerFoco->start();
}

// The screen's own tracking becomes its child after the body that holds the status line: the line goes
// first when the screen is destroyed.
TelaLeitura::TelaLeitura(const QString& titulo, QWidget* parent)
    : TelaLeitura(titulo, *new AcompanhamentoLeituras, parent) {
    m_acompanhamento.setParent(this);
}

LinhaDeStatus* TelaLeitura::criarLinhaDeStatus(QWidget* pai, int linhas, LinhaDeStatus::Ordem ordem) {
    return new LinhaDeStatus(m_acompanhamento, pai, linhas, ordem);
}

void TelaLeitura::recusar(const QString& motivo) {
    m_acompanhamento.informa(AcompanhamentoLeituras::Desfecho::Recusada, motivo);
}

void TelaLeitura::focar(QLineEdit* caixa) {
    if (podeReceberFoco(caixa))
        caixa->setFocus();
}

void TelaLeitura::onTimerFocoTimeout() {
    aoTiqueDoFoco();
    if (escolhidoPeloOperador(focusWidget()))
        return;
    if (QLineEdit* caixa = caixaDeLeitura(); caixa && !caixa->hasFocus())
        focar(caixa);
}

void TelaLeitura::onBtnVoltarClicked() {
    timerFoco->stop();
    TelaPadrao::onBtnVoltarClicked();
}
