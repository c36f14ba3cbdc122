#include "linhadestatus.h"

#include "acompanhamentoleituras.h"
#include "aparencia.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>

TLinhaStatus::TLinhaStatus(TAcompanhamentoLeituras& acompanhamento, QWidget* parent, Forma forma)
    : QWidget(parent)
    , m_acompanhamento(acompanhamento)
    , m_forma(forma) {
    setObjectName(QStringLiteral("LinhaStatus"));
    lbStatus = criar<QLabel>(this, "lbStatus");
    negrito(lbStatus);
    lbPendentes = criar<QLabel>(this, "lbPendentes");

    QBoxLayout* layout = nullptr;
    if (m_forma != Forma::UmaLinha) {
        lbStatus->setWordWrap(true);
        layout = new QVBoxLayout(this);
    } else {
        // Never wider than its place, whatever the server said; cut again whenever its width changes.
        lbStatus->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        lbStatus->installEventFilter(this);
        layout = new QHBoxLayout(this);
    }
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(m_forma == Forma::UmaLinha ? 4 : 0);
    layout->addWidget(lbStatus, 1);
    layout->addWidget(lbPendentes);

    connect(&m_acompanhamento, &TAcompanhamentoLeituras::mudou, this, &TLinhaStatus::mostrar);
    mostrar();
}

void TLinhaStatus::mostrar() {
    using Desfecho = TAcompanhamentoLeituras::Desfecho;
    const Desfecho desfecho = m_acompanhamento.UltimoDesfecho();
    const int pendentes = m_acompanhamento.Pendentes();
    const bool semConexao = m_acompanhamento.Guardadas() > 0;
    // On one line, a drop takes the whole line: it matters more than the last outcome. A screen whose log
    // tells the server's verdicts still needs the line for a read dropped as a repeat, which no log holds.
    const bool repetida = desfecho == Desfecho::Repetida;
    const bool comDesfecho = m_forma == Forma::Completa || (m_forma == Forma::UmaLinha && !semConexao) ||
                             (m_forma == Forma::SoPendentes && repetida);
    lbStatus->setVisible(comDesfecho && desfecho != Desfecho::Nenhum);
    pintarTexto(lbStatus, desfecho == Desfecho::Aceita                  ? Cor::VerdeEscuro
                          : repetida || desfecho == Desfecho::Reenviada ? Cor::Ambar
                                                                        : Cor::Vermelho);

    if (m_forma == Forma::UmaLinha && !semConexao)
        lbPendentes->setText(QStringLiteral("%1 aguardando").arg(pendentes));
    else if (semConexao)
        lbPendentes->setText(TextoDaGuarda(m_acompanhamento.MotivoDaGuarda(), pendentes,
                                           m_acompanhamento.SoNaMemoria() == 0));
    else
        lbPendentes->setText(pendentes == 1
                                 ? QStringLiteral("1 leitura aguardando resposta")
                                 : QStringLiteral("%1 leituras aguardando resposta").arg(pendentes));
    pintarTexto(lbPendentes, semConexao ? Cor::Vermelho : QColor(Qt::black));
    lbPendentes->setVisible(pendentes > 0);
    cortar();
}

// The whole outcome stays readable where the line is cut: as the tip, and to screen readers.
void TLinhaStatus::cortar() {
    const QString mensagem = m_acompanhamento.UltimaMensagem();
    if (m_forma != Forma::UmaLinha) {
        lbStatus->setText(mensagem);
        return;
    }
    lbStatus->setToolTip(mensagem);
    lbStatus->setAccessibleName(mensagem);
    lbStatus->setText(lbStatus->fontMetrics().elidedText(mensagem, Qt::ElideRight, lbStatus->width()));
}

bool TLinhaStatus::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == lbStatus && evento->type() == QEvent::Resize)
        cortar();
    return QWidget::eventFilter(objeto, evento);
}
