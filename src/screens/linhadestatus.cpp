#include "linhadestatus.h"

#include "acompanhamentoleituras.h"
#include "aparencia.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QTextLayout>

#include <algorithm>

namespace {

// The text in at most that many lines of that width, broken where a label would break it: whole when it
// fits, else its last line cut with "…". A label breaks only between words: a word wider than the line is
// broken here, and the text given as laid out.
QString emLinhas(const QString& texto, const QFont& fonte, int largura, int linhas) {
    if (largura <= 0)
        return texto;
    const QFontMetrics medida(fonte);
    QString corrido = texto;
    corrido.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout arranjo(corrido, fonte);
    QTextOption opcao;
    opcao.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    arranjo.setTextOption(opcao);
    QStringList vistas;
    bool cortado = false;
    arranjo.beginLayout();
    for (QTextLine linha = arranjo.createLine(); linha.isValid(); linha = arranjo.createLine()) {
        linha.setLineWidth(largura);
        if (vistas.size() == linhas - 1) {
            QString resto = corrido.mid(linha.textStart());
            cortado = resto.contains(QChar::LineSeparator);
            resto.replace(QChar::LineSeparator, QLatin1Char(' '));
            const QString ultima = medida.elidedText(resto, Qt::ElideRight, largura);
            cortado = cortado || ultima != resto;
            vistas << ultima;
            break;
        }
        vistas << corrido.mid(linha.textStart(), linha.textLength()).remove(QChar::LineSeparator).trimmed();
    }
    arranjo.endLayout();
    const QStringList palavras = texto.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    const bool palavraLarga = std::any_of(palavras.begin(), palavras.end(), [&](const QString& p) {
        return medida.horizontalAdvance(p) > largura;
    });
    return cortado || palavraLarga ? vistas.join(QLatin1Char('\n')) : texto;
}

} // namespace

LinhaDeStatus::LinhaDeStatus(AcompanhamentoLeituras& acompanhamento, QWidget* parent, int linhas, Ordem ordem)
    : QWidget(parent)
    , m_acompanhamento(acompanhamento)
    , m_linhas(linhas)
    , m_ordem(ordem) {
    setObjectName(QStringLiteral("linhaStatus"));
    lblStatus = criarFaixa(this, "lblStatus");
    lblPendentes = criar<QLabel>(this, "lblPendentes");
    lblPendentes->setWordWrap(true);

    // Both texts take the line's width and wrap there: no message or count widens the screen, and a new
    // one changes nothing but the line's height, and only when it needs more or fewer lines.
    for (QLabel* texto : {lblStatus, lblPendentes})
        texto->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Cut again whenever it is shown or its width changes.
    lblStatus->installEventFilter(this);
    m_arranjo = std::make_unique<QVBoxLayout>();
    m_arranjo->setContentsMargins(0, 0, 0, 0);
    m_arranjo->setSpacing(0);
    m_arranjo->addWidget(lblStatus, 1);
    m_arranjo->addWidget(lblPendentes);

    connect(&m_acompanhamento, &AcompanhamentoLeituras::mudou, this, &LinhaDeStatus::mostrar);
    mostrar();
}

LinhaDeStatus::~LinhaDeStatus() = default;

void LinhaDeStatus::mostrar() {
    const AcompanhamentoLeituras::Desfecho desfecho = m_acompanhamento.ultimoDesfecho();
    const int pendentes = m_acompanhamento.pendentes();
    const bool semConexao = m_acompanhamento.guardadas() > 0;
    lblStatus->setVisible(desfecho != AcompanhamentoLeituras::Desfecho::Nenhum);
    // A banner shown again has the width it had when it was hidden: it takes the line's before it is cut.
    m_arranjo->invalidate();
    m_arranjo->setGeometry(rect());
    cortar();
    // However it is shown, the outcome is told to screen readers as it was told to the line.
    lblStatus->setAccessibleName(m_acompanhamento.ultimaMensagem());
    if (desfecho != AcompanhamentoLeituras::Desfecho::Nenhum)
        pintarFaixa(lblStatus, corDaFaixa(desfecho));

    if (semConexao)
        lblPendentes->setText(
            textoDaGuarda(m_acompanhamento.motivoDaGuarda(), pendentes, m_acompanhamento.soNaMemoria() == 0));
    else
        lblPendentes->setText(pendentes == 1
                                  ? QStringLiteral("1 leitura aguardando resposta")
                                  : QStringLiteral("%1 leituras aguardando resposta").arg(pendentes));
    pintarTexto(lblPendentes, semConexao ? Cor::TextoVermelho : QColor(Qt::black));
    lblPendentes->setVisible(pendentes > 0);
    // Shown, the line hears of its texts' new sizes once the event loop turns (a LayoutRequest, one for
    // any number of changes); hidden, it hears of nothing, so it measures itself now.
    if (!isVisible())
        acomodar();
}

QString LinhaDeStatus::textoDoDesfecho() const {
    const QString etiqueta = m_acompanhamento.ultimaEtiqueta();
    if (m_ordem == Ordem::EtiquetaPrimeiro || etiqueta.isEmpty() ||
        m_acompanhamento.ultimoDesfecho() == AcompanhamentoLeituras::Desfecho::Aceita)
        return m_acompanhamento.ultimaMensagem();
    const QString motivo = m_acompanhamento.ultimoMotivo();
    return motivo.contains(etiqueta) ? motivo : motivo + QStringLiteral("\nEtiqueta ") + etiqueta;
}

// Measured at the width the banner has on screen; until it is shown it has none, and keeps the whole text.
void LinhaDeStatus::cortar() {
    const QString texto = textoDoDesfecho();
    const QString visto = lblStatus->isVisible() ? emLinhas(texto, lblStatus->font(),
                                                            lblStatus->contentsRect().width(), m_linhas)
                                                 : texto;
    lblStatus->setText(visto);
    lblStatus->setToolTip(visto == texto ? QString() : texto);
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
    if (objeto == lblStatus && (evento->type() == QEvent::Resize || evento->type() == QEvent::Show))
        cortar();
    return QWidget::eventFilter(objeto, evento);
}
