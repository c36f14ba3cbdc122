#include "linhadestatus.h"

#include "acompanhamentoleituras.h"
#include "aparencia.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QResizeEvent>
#include <QTextLayout>
#include <QTimer>

namespace {

// A text laid out in lines of a width, at most so many: the last one takes the rest of the text, cut
// with "…" when it does not fit.
struct Disposicao {
    QStringList vistas;
    bool cortado = false; // some of the text is not shown
    bool larga = false;   // a line is wider than the width: a word that fits no line, kept whole
};

Disposicao dispor(const QString& corrido, const QFont& fonte, const QFontMetrics& medida, int largura,
                  int linhas, QTextOption::WrapMode modo) {
    Disposicao d;
    QTextLayout arranjo(corrido, fonte);
    QTextOption opcao;
    opcao.setWrapMode(modo);
    arranjo.setTextOption(opcao);
    arranjo.beginLayout();
    for (QTextLine linha = arranjo.createLine(); linha.isValid(); linha = arranjo.createLine()) {
        linha.setLineWidth(largura);
        if (linha.naturalTextWidth() > largura)
            d.larga = true;
        if (d.vistas.size() == linhas - 1) {
            QString resto = corrido.mid(linha.textStart());
            d.cortado = resto.contains(QChar::LineSeparator);
            resto.replace(QChar::LineSeparator, QLatin1Char(' '));
            const QString ultima = medida.elidedText(resto, Qt::ElideRight, largura);
            d.cortado = d.cortado || ultima != resto;
            d.vistas << ultima;
            break;
        }
        d.vistas << corrido.mid(linha.textStart(), linha.textLength()).remove(QChar::LineSeparator).trimmed();
    }
    arranjo.endLayout();
    return d;
}

// The text in at most that many lines of that width, broken where a label would break it: whole when it
// fits, else its last line cut with "…". A label breaks only between words: a word wider than the line is
// broken here, and the text given as laid out.
QString emLinhas(const QString& texto, const QFont& fonte, int largura, int linhas) {
    if (largura <= 0)
        return texto;
    const QFontMetrics medida(fonte);
    QString corrido = texto;
    corrido.replace(QLatin1Char('\n'), QChar::LineSeparator);
    // Laid out as the label lays it out; only a word wider than a line needs it broken anywhere.
    const Disposicao comoORotulo = dispor(corrido, fonte, medida, largura, linhas, QTextOption::WordWrap);
    if (comoORotulo.larga)
        return dispor(corrido, fonte, medida, largura, linhas, QTextOption::WrapAtWordBoundaryOrAnywhere)
            .vistas.join(QLatin1Char('\n'));
    return comoORotulo.cortado ? comoORotulo.vistas.join(QLatin1Char('\n')) : texto;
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

    m_esperaDaContagem = new QTimer(this);
    m_esperaDaContagem->setObjectName(QStringLiteral("esperaDaContagem"));
    m_esperaDaContagem->setSingleShot(true);
    m_esperaDaContagem->setInterval(EsperaDaContagemMs);
    connect(m_esperaDaContagem, &QTimer::timeout, this, &LinhaDeStatus::mostrar);
    connect(&m_acompanhamento, &AcompanhamentoLeituras::mudou, this, &LinhaDeStatus::mostrar);
    mostrar();
}

LinhaDeStatus::~LinhaDeStatus() = default;

void LinhaDeStatus::mostrar() {
    const AcompanhamentoLeituras::Desfecho desfecho = m_acompanhamento.ultimoDesfecho();
    const int pendentes = m_acompanhamento.pendentes();
    const bool semConexao = m_acompanhamento.guardadas() > 0;
    const bool comFaixa = desfecho != AcompanhamentoLeituras::Desfecho::Nenhum;
    if (lblStatus->isVisibleTo(this) != comFaixa) {
        lblStatus->setVisible(comFaixa);
        // A banner shown again has the width it had when it was hidden: it takes the line's before it is cut.
        m_arranjo->invalidate();
        m_arranjo->setGeometry(rect());
    }
    cortar();
    // However it is shown, the outcome is told to screen readers as it was told to the line.
    if (const QString mensagem = m_acompanhamento.ultimaMensagem(); lblStatus->accessibleName() != mensagem)
        lblStatus->setAccessibleName(mensagem);
    if (comFaixa)
        pintarFaixa(lblStatus, corDaFaixa(desfecho));

    // A reply that comes at once leaves nothing worth a line: the count shows once reads have waited a
    // moment, or at once when they are kept for want of the server. A count shown and hidden on every read
    // would flash for a frame and move the screen's grid twice.
    if (pendentes == 0) {
        m_esperaDaContagem->stop();
        m_esperando = false;
    } else if (!m_esperando) {
        m_esperando = true;
        m_esperaDaContagem->start();
    }
    const bool contagem = pendentes > 0 && (semConexao || !m_esperaDaContagem->isActive());
    // Written only when shown: it is hidden for most reads, and comes back through here when the wait ends.
    if (contagem) {
        if (semConexao)
            lblPendentes->setText(textoDaGuarda(m_acompanhamento.motivoDaGuarda(), pendentes,
                                                m_acompanhamento.soNaMemoria() == 0));
        else
            lblPendentes->setText(pendentes == 1
                                      ? QStringLiteral("1 leitura aguardando resposta")
                                      : QStringLiteral("%1 leituras aguardando resposta").arg(pendentes));
        pintarTexto(lblPendentes, semConexao ? Cor::TextoVermelho : QColor(Qt::black));
    }
    lblPendentes->setVisible(contagem);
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
    const int largura = lblStatus->isVisible() ? lblStatus->contentsRect().width() : 0;
    // A read tells the line of itself more often than its outcome changes: lay out only what is new.
    if (texto == m_cortado.texto && largura == m_cortado.largura && lblStatus->font() == m_cortado.fonte)
        return;
    m_cortado = {texto, largura, lblStatus->font()};
    const QString visto = largura > 0 ? emLinhas(texto, m_cortado.fonte, largura, m_linhas) : texto;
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
