#include "linhadestatus.h"

#include "acompanhamentoleituras.h"
#include "aparencia.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QResizeEvent>

LinhaDeStatus::LinhaDeStatus(AcompanhamentoLeituras& acompanhamento, QWidget* parent, Forma forma)
    : QWidget(parent)
    , m_acompanhamento(acompanhamento)
    , m_forma(forma) {
    setObjectName(QStringLiteral("linhaStatus"));
    lblStatus = criar<QLabel>(this, "lblStatus");
    negrito(lblStatus);
    lblPendentes = criar<QLabel>(this, "lblPendentes");

    if (m_forma != Forma::UmaLinha) {
        // Both texts take the line's width and wrap there: no message or count widens the screen, and a new
        // one changes nothing but the line's height, and only when it needs more or fewer lines.
        for (QLabel* texto : {lblStatus, lblPendentes}) {
            texto->setWordWrap(true);
            texto->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        }
        m_arranjo = std::make_unique<QVBoxLayout>();
    } else {
        // Never wider than its place, whatever the server said; cut again whenever its width changes.
        lblStatus->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        lblStatus->installEventFilter(this);
        m_arranjo = std::make_unique<QHBoxLayout>();
    }
    m_arranjo->setContentsMargins(0, 0, 0, 0);
    m_arranjo->setSpacing(m_forma == Forma::UmaLinha ? 4 : 0);
    m_arranjo->addWidget(lblStatus, 1);
    m_arranjo->addWidget(lblPendentes);

    connect(&m_acompanhamento, &AcompanhamentoLeituras::mudou, this, &LinhaDeStatus::mostrar);
    mostrar();
}

LinhaDeStatus::~LinhaDeStatus() = default;

void LinhaDeStatus::mostrar() {
    using Desfecho = AcompanhamentoLeituras::Desfecho;
    const Desfecho desfecho = m_acompanhamento.ultimoDesfecho();
    const int pendentes = m_acompanhamento.pendentes();
    const bool semConexao = m_acompanhamento.guardadas() > 0;
    // On one line, a drop takes the whole line: it matters more than the last outcome. A screen whose log
    // tells the server's verdicts still needs the line for a read dropped as a repeat, which no log holds.
    const bool repetida = desfecho == Desfecho::Repetida;
    const bool comDesfecho = m_forma == Forma::Completa || (m_forma == Forma::UmaLinha && !semConexao) ||
                             (m_forma == Forma::SoPendentes && repetida);
    lblStatus->setVisible(comDesfecho && desfecho != Desfecho::Nenhum);
    pintarTexto(lblStatus, desfecho == Desfecho::Aceita                  ? Cor::VerdeEscuro
                           : repetida || desfecho == Desfecho::Reenviada ? Cor::Ambar
                                                                         : Cor::Vermelho);

    if (m_forma == Forma::UmaLinha && !semConexao)
        lblPendentes->setText(QStringLiteral("%1 aguardando").arg(pendentes));
    else if (semConexao)
        lblPendentes->setText(
            textoDaGuarda(m_acompanhamento.motivoDaGuarda(), pendentes, m_acompanhamento.soNaMemoria() == 0));
    else
        lblPendentes->setText(pendentes == 1
                                  ? QStringLiteral("1 leitura aguardando resposta")
                                  : QStringLiteral("%1 leituras aguardando resposta").arg(pendentes));
    pintarTexto(lblPendentes, semConexao ? Cor::Vermelho : QColor(Qt::black));
    lblPendentes->setVisible(pendentes > 0);
    cortar();
    // Shown, the line hears of its texts' new sizes once the event loop turns (a LayoutRequest, one for
    // any number of changes); hidden, it hears of nothing, so it measures itself now.
    if (!isVisible())
        acomodar();
}

// The whole outcome stays readable where the line is cut: as the tip, and to screen readers.
void LinhaDeStatus::cortar() {
    const QString mensagem = m_acompanhamento.ultimaMensagem();
    if (m_forma != Forma::UmaLinha) {
        lblStatus->setText(mensagem);
        return;
    }
    lblStatus->setToolTip(mensagem);
    lblStatus->setAccessibleName(mensagem);
    lblStatus->setText(lblStatus->fontMetrics().elidedText(mensagem, Qt::ElideRight, lblStatus->width()));
}

// As a layout installed on the line would tell them.
QSize LinhaDeStatus::sizeHint() const {
    QSize dica = m_arranjo->sizeHint();
    if (m_arranjo->hasHeightForWidth())
        dica.setHeight(m_arranjo->heightForWidth(dica.width()));
    return dica;
}

QSize LinhaDeStatus::minimumSizeHint() const {
    return m_arranjo->minimumSize();
}

bool LinhaDeStatus::hasHeightForWidth() const {
    return m_arranjo->hasHeightForWidth();
}

int LinhaDeStatus::heightForWidth(int largura) const {
    return m_arranjo->heightForWidth(largura);
}

LinhaDeStatus::Medidas LinhaDeStatus::medir() const {
    return {minimumSizeHint(), hasHeightForWidth() ? heightForWidth(width()) : -1};
}

void LinhaDeStatus::acomodar() {
    m_arranjo->invalidate();
    const Medidas agora = medir();
    if (!(agora == m_medidas)) {
        m_medidas = agora;
        updateGeometry();
    }
    m_arranjo->setGeometry(rect());
}

bool LinhaDeStatus::event(QEvent* evento) {
    if (evento->type() == QEvent::LayoutRequest)
        acomodar();
    return QWidget::event(evento);
}

void LinhaDeStatus::resizeEvent(QResizeEvent* evento) {
    QWidget::resizeEvent(evento);
    m_arranjo->setGeometry(rect());
    // The screen's layout keeps the heights it asked for at other widths: at a new width, ask again.
    if (evento->size().width() != evento->oldSize().width()) {
        m_medidas = medir();
        updateGeometry();
    }
}

bool LinhaDeStatus::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == lblStatus && evento->type() == QEvent::Resize)
        cortar();
    return QWidget::eventFilter(objeto, evento);
}
