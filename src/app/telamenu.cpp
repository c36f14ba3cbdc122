#include "telamenu.h"

#include "aparencia.h"
#include "config.h"
#include "dadosdocoletor.h"
#include "errorhandler.h"
#include "filaleituras.h"
#include "inifile.h"
#include "scankeeper.h"
#include "situacaoservidor.h"
#include "telaconfiguracoes.h"
#include "telaleituraspendentes.h"
#include "telalogin.h"
#include "telas.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QColor AzulCeu(0xA6, 0xCA, 0xF0);
const QColor VerdeClaro(0xCF, 0xFF, 0xB3);
const QColor Azul(0x00, 0x80, 0xFF);
const QColor AzulEscuro(0x00, 0x44, 0x88);
// The foot strip when the server answered, and when it did not: white text reads on both at arm's length.
const QColor VerdeRodape(0x1E, 0x6B, 0x1E);
const QColor VermelhoRodape(0xB0, 0x00, 0x00);

// The buttons of a panel, one under the other below its title.
constexpr int AlturaDoBotao = 32;
constexpr int EspacoEntreBotoes = 5;
// The picture at the menu's top, and the version written on it.
constexpr int AlturaDaFigura = 56;
const QRect LugarDaVersao(72, 40, 150, 14);

QPushButton* botao(QWidget* pai, const char* nome, const QString& texto) {
    auto* b = criar<QPushButton>(pai, nome);
    b->setText(texto);
    return b;
}

// A panel's title over the column of its buttons, at these margins from its left and right sides. The
// panel grows with the screen; its buttons stay under the title.
QVBoxLayout* coluna(QFrame* painel, QLabel* titulo, int esquerda, int direita) {
    auto* c = new QVBoxLayout(painel);
    c->setContentsMargins(esquerda, 5, direita, EspacoEntreBotoes);
    c->setSpacing(EspacoEntreBotoes);
    c->addWidget(titulo);
    return c;
}

QLabel* titulo(QFrame* painel, const char* nome, const QString& texto) {
    auto* l = criarRotulo(painel, nome, texto);
    l->setAlignment(Qt::AlignCenter);
    l->setFixedHeight(15);
    negrito(l);
    // Black: white reads at under 4.5:1 on the panels' blue and red.
    pintarTexto(l, Qt::black);
    return l;
}

// A button at the end of a panel's column, hidden; a hidden button keeps its place, so the others do not
// move when the operator may not use it. On a taller screen the buttons grow, up to half as tall again,
// and the panel's foot takes the rest.
QPushButton* botaoNaColuna(QVBoxLayout* coluna, const char* nome, const QString& texto) {
    auto* b = criar<QPushButton>(coluna->parentWidget(), nome);
    b->setText(texto);
    QSizePolicy politica(QSizePolicy::Ignored, QSizePolicy::Expanding);
    politica.setRetainSizeWhenHidden(true);
    b->setSizePolicy(politica);
    b->setMinimumHeight(AlturaDoBotao);
    b->setMaximumHeight(AlturaDoBotao * 3 / 2);
    b->hide();
    coluna->addWidget(b, 1);
    return b;
}

// The foot's two small columns beside its "Login": a title over a value.
constexpr int LarguraDaColuna = 76;

QVBoxLayout* colunaDoRodape(QLabel* titulo, QLabel* valor, Qt::Alignment lado) {
    auto* c = new QVBoxLayout;
    c->setContentsMargins(0, 0, 0, 0);
    c->setSpacing(0);
    for (QLabel* texto : {titulo, valor}) {
        texto->setAlignment(lado | Qt::AlignVCenter);
        texto->setFixedWidth(LarguraDaColuna);
        texto->setTextFormat(Qt::PlainText);
        c->addWidget(texto);
    }
    titulo->setFont(arial(10));
    valor->setFont(arial(11, true));
    return c;
}

// What the foot strip says of the server: the outcome of the last call, and when it came.
QString textoDaConexao(const SituacaoServidor::Ultima& ultima) {
    const QString hora = ultima.quando.toLocalTime().toString(QStringLiteral("HH:mm"));
    switch (ultima.situacao) {
    case SituacaoServidor::Situacao::Responde:
        return QStringLiteral("Servidor respondeu às %1").arg(hora);
    case SituacaoServidor::Situacao::SemConexao:
        return QStringLiteral("Sem conexão com o servidor às %1").arg(hora);
    case SituacaoServidor::Situacao::SemResposta:
        return QStringLiteral("O servidor não respondeu às %1").arg(hora);
    case SituacaoServidor::Situacao::Certificado:
        return QStringLiteral("Certificado recusado às %1").arg(hora);
    case SituacaoServidor::Situacao::Desconhecida:
        break;
    }
    return {};
}

QPushButton* botaoFluxo(QVBoxLayout* coluna, const QString& texto) {
    auto* b = botaoNaColuna(coluna, "btnFluxo", texto);
    b->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: 1px solid #5a7a4a; }"
                                    "QPushButton:pressed { background: #9fd080; }")
                         .arg(VerdeClaro.name()));
    return b;
}

} // namespace

TelaMenu::TelaMenu(DadosDoColetor& dados, QWidget* parent)
    : QWidget(parent)
    , m_dados(dados) {
    setObjectName(QStringLiteral("TelaMenu"));
    setWindowTitle(QStringLiteral("Expedição de Cargas"));
    pintarFundo(this, AzulCeu);
    criarControles();
    darTeclas();
    conectar();
    preparar();
}

// From the top: "Sair", "Login" and "Configurações"; the picture; the two panels of flows, which take what
// height the screen has to spare; the foot (criarSituacao).
void TelaMenu::criarControles() {
    btnSair = botao(this, "btnSair", QStringLiteral("Sair"));
    btnLogin = botao(this, "btnLogin", QStringLiteral("Login"));
    btnConfig = botao(this, "btnConfig", QStringLiteral("Configurações"));
    auto* topo = new QHBoxLayout;
    topo->setContentsMargins(0, 1, 0, 0);
    topo->setSpacing(0);
    // As wide as they were designed, in that proportion, across the screen.
    const auto noTopo = [topo](QPushButton* b, int largura) {
        b->setFixedHeight(25);
        b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        topo->addWidget(b, largura);
    };
    noTopo(btnSair, 64);
    noTopo(btnLogin, 70);
    noTopo(btnConfig, 90);

    // The picture is wider than the screen: it is cut at the right, as it was drawn to be.
    pnlFigura = criar<QWidget>(this, "pnlFigura");
    pnlFigura->setFixedHeight(AlturaDaFigura);
    pnlFigura->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    lblBanner = criar<QLabel>(pnlFigura, "lblBanner");
    lblBanner->setPixmap(QPixmap(QStringLiteral(":/banner.png")));
    lblBanner->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblBanner->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    auto* figura = new QHBoxLayout(pnlFigura);
    figura->setContentsMargins(0, 0, 0, 0);
    figura->addWidget(lblBanner);
    lblVersao = criar<QLabel>(pnlFigura, "lblVersao", LugarDaVersao);
    lblVersao->setText(QStringLiteral("Coletor Versão 1.6.3"));
    lblVersao->setFont(arial(10));
    pintarTexto(lblVersao, Qt::white);

    pnlNaEmpresa = criar<QFrame>(this, "pnlNaEmpresa");
    pintarFundo(pnlNaEmpresa, Azul);
    lblNaEmpresa = titulo(pnlNaEmpresa, "lblNaEmpresa", QStringLiteral("Na Empresa"));
    m_colunaNaEmpresa = coluna(pnlNaEmpresa, lblNaEmpresa, 6, 6);

    pnlSaiuDaEmpresa = criar<QFrame>(this, "pnlSaiuDaEmpresa");
    pintarFundo(pnlSaiuDaEmpresa, Cor::Vermelho);
    lblSaiuDaEmpresa = titulo(pnlSaiuDaEmpresa, "lblSaiuDaEmpresa", QStringLiteral("Saiu Da Empresa"));
    m_colunaSaiuDaEmpresa = coluna(pnlSaiuDaEmpresa, lblSaiuDaEmpresa, 4, 5);

    for (const FluxoDoMenu& fluxo : fluxosDoMenu())
        m_botoesDeFluxo.append({&fluxo, botaoFluxo(colunaDe(fluxo), fluxo.legenda)});
    // Not a flow: the reads of every flow that still wait for the server, or were answered off their screen.
    btnLeiturasPendentes =
        botaoNaColuna(m_colunaSaiuDaEmpresa, "btnLeiturasPendentes", QStringLiteral("Leituras\nPendentes"));
    m_colunaNaEmpresa->addStretch();
    m_colunaSaiuDaEmpresa->addStretch();
    auto* paineis = new QHBoxLayout;
    paineis->setContentsMargins(7, 4, 7, 0);
    paineis->setSpacing(7);
    paineis->addWidget(pnlNaEmpresa);
    paineis->addWidget(pnlSaiuDaEmpresa);

    criarSituacao();

    auto* pilha = new QVBoxLayout(this);
    pilha->setContentsMargins(0, 0, 0, 0);
    pilha->setSpacing(0);
    pilha->addLayout(topo);
    pilha->addWidget(pnlFigura);
    pilha->addLayout(paineis, 1);
    pilha->addSpacing(2);
    pilha->addWidget(pnlSituacao);
}

// Under the panels: the operator, "Login" and the reads waiting; the server's address; and the strip
// that tells whether the server answers.
void TelaMenu::criarSituacao() {
    pnlSituacao = criar<QWidget>(this, "pnlSituacao");
    lblTituloOperador = criarRotulo(pnlSituacao, "lblTituloOperador", QStringLiteral("Operador:"));
    lblOperador = criar<QLabel>(pnlSituacao, "lblOperador");
    btnLoginRodape = botao(pnlSituacao, "btnLoginRodape", QStringLiteral("Login"));
    btnLoginRodape->setFixedSize(75, 25);
    lblTituloLeituras = criarRotulo(pnlSituacao, "lblTituloLeituras", QStringLiteral("Aguardando:"));
    lblLeituras = criar<QLabel>(pnlSituacao, "lblLeituras");
    lblServidor = criar<QLabel>(pnlSituacao, "lblServidor");
    lblServidor->setFont(arial(10));
    lblServidor->setContentsMargins(2, 0, 2, 0);
    lblServidor->setText(QStringLiteral("Servidor: "));
    pnlRodape = criar<QFrame>(pnlSituacao, "pnlRodape");
    pnlRodape->setFixedHeight(16);
    pintarFundo(pnlRodape, AzulEscuro);
    lblConexao = criar<QLabel>(pnlRodape, "lblConexao");
    lblConexao->setFont(arial(10, true));
    lblConexao->setTextFormat(Qt::PlainText);
    lblConexao->setAlignment(Qt::AlignCenter);
    pintarTexto(lblConexao, Qt::white);

    auto* faixa = new QHBoxLayout(pnlRodape);
    faixa->setContentsMargins(2, 0, 2, 0);
    faixa->addWidget(lblConexao);
    auto* linha = new QHBoxLayout;
    linha->setContentsMargins(2, 0, 2, 0);
    linha->addLayout(colunaDoRodape(lblTituloOperador, lblOperador, Qt::AlignLeft));
    linha->addStretch();
    linha->addWidget(btnLoginRodape);
    linha->addStretch();
    linha->addLayout(colunaDoRodape(lblTituloLeituras, lblLeituras, Qt::AlignRight));
    auto* pilha = new QVBoxLayout(pnlSituacao);
    pilha->setContentsMargins(0, 2, 0, 0);
    pilha->setSpacing(2);
    pilha->addLayout(linha);
    pilha->addWidget(lblServidor);
    pilha->addWidget(pnlRodape);
}

// Digits, as a keypad gives them: the flows in their panels' order, then the menu's own buttons; "Sair"
// is 0, away from the others. Handled by keyPressEvent, not as shortcuts, so that the scanner's digits
// never press a button: a read typed here is dropped (no box takes it), a person's digit presses.
void TelaMenu::darTeclas() {
    int digito = 1;
    for (const BotaoDeFluxo& b : m_botoesDeFluxo)
        m_teclas.append({Qt::Key_0 + digito++, b.botao});
    m_teclas.append({Qt::Key_0 + digito++, btnLeiturasPendentes});
    const int login = Qt::Key_0 + digito++;
    m_teclas.append({login, btnLogin});
    m_teclas.append({login, btnLoginRodape});
    m_teclas.append({Qt::Key_0 + digito++, btnConfig});
    m_teclas.append({Qt::Key_0, btnSair});
    for (const Tecla& t : std::as_const(m_teclas)) {
        const QString legenda =
            t.botao->accessibleName().isEmpty() ? t.botao->text() : t.botao->accessibleName();
        // A flow's one-line caption goes under its digit: with the digit beside it, it is wider than its
        // panel in some fonts. A caption on two lines keeps its lines; the digit goes on the first.
        const bool deFluxo = std::any_of(m_botoesDeFluxo.cbegin(), m_botoesDeFluxo.cend(),
                                         [&t](const BotaoDeFluxo& b) { return b.botao == t.botao; });
        const QChar entre = deFluxo && !legenda.contains(u'\n') ? u'\n' : u' ';
        mostrarTecla(t.botao, legenda, QKeySequence(t.tecla), entre);
        t.botao->setFocusPolicy(Qt::StrongFocus);
    }
    // The top row's buttons are at least as wide as their text, key included.
    for (QPushButton* b : {btnSair, btnLogin, btnConfig})
        b->setMinimumWidth(larguraDoTexto(b));
    platform::ScanKeeper::redirectReads(this, []() -> QWidget* { return nullptr; });
}

void TelaMenu::keyPressEvent(QKeyEvent* event) {
    const bool semModificador = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    QPushButton* botao = nullptr;
    if (semModificador && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter))
        botao = qobject_cast<QPushButton*>(focusWidget());
    for (const Tecla& t : std::as_const(m_teclas))
        if (semModificador && t.tecla == event->key() && podeReceberFoco(t.botao))
            botao = t.botao;
    if (botao == nullptr || !podeReceberFoco(botao)) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    botao->click();
}

QVBoxLayout* TelaMenu::colunaDe(const FluxoDoMenu& fluxo) const {
    return fluxo.painel == FluxoDoMenu::Painel::NaEmpresa ? m_colunaNaEmpresa : m_colunaSaiuDaEmpresa;
}

void TelaMenu::conectar() {
    connect(btnSair, &QPushButton::clicked, this, [this] { onBtnSairClicked(); });
    connect(btnLogin, &QPushButton::clicked, this, [this] { onBtnLoginClicked(); });
    connect(btnLoginRodape, &QPushButton::clicked, this, [this] { onBtnLoginClicked(); });
    connect(btnConfig, &QPushButton::clicked, this, [this] { onBtnConfigClicked(); });
    for (const BotaoDeFluxo& b : m_botoesDeFluxo)
        connect(b.botao, &QPushButton::clicked, this, [this, fluxo = b.fluxo] { abrirFluxo(*fluxo); });
    connect(btnLeiturasPendentes, &QPushButton::clicked, this, [this] { onBtnLeiturasPendentesClicked(); });
    // The foot follows the calls and the reads of every screen, also while one lies over the menu.
    connect(&SituacaoServidor::instancia(), &SituacaoServidor::mudou, this, [this] { mostrarConexao(); });
    if (FilaLeituras* fila = FilaLeituras::instalada())
        connect(fila, &FilaLeituras::mudou, this, [this] { mostrarLeituras(); });
}

bool TelaMenu::event(QEvent* event) {
    // Activation happens at start and each time a screen opened from here closes.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Show)
        platform::guarded([this] { aoAtivar(); });
    return QWidget::event(event);
}

void TelaMenu::preparar() {
    ajustarTela(this);
    // Enter presses the button with the focus: never "Sair" first.
    btnLogin->setFocus();
}

void TelaMenu::aoAtivar() {
    aplicarPermissoes(FluxoDoMenu::Visibilidade::AoAtivar);
    try {
        m_endereco = lerConfig(Config::URLServer);
        lblServidor->setText(QStringLiteral("Servidor: ") + m_endereco);
    } catch (const platform::IniError&) {
        // Told where it can be mended: a box here would come back each time the menu is active again.
        m_endereco.clear();
        lblServidor->setText(QStringLiteral("Servidor: ? (veja Configurações)"));
    }
    mostrarOperador();
    mostrarLeituras();
    mostrarConexao();
}

void TelaMenu::mostrarOperador() {
    const QString usuario = m_dados.permissoes.usuario;
    lblOperador->setText(
        usuario.isEmpty() ? QStringLiteral("nenhum")
                          : lblOperador->fontMetrics().elidedText(usuario, Qt::ElideRight, LarguraDaColuna));
    lblOperador->setToolTip(usuario);
}

void TelaMenu::mostrarLeituras() {
    const FilaLeituras* fila = FilaLeituras::instalada();
    lblTituloLeituras->setVisible(fila != nullptr);
    lblLeituras->setVisible(fila != nullptr);
    if (!fila)
        return;
    const int leituras = fila->aguardando();
    lblLeituras->setText(leituras == 0   ? QStringLiteral("nenhuma")
                         : leituras == 1 ? QStringLiteral("1 leitura")
                                         : QStringLiteral("%1 leituras").arg(leituras));
}

// What is known of another address (the settings changed since) says nothing of this one.
void TelaMenu::mostrarConexao() {
    SituacaoServidor::Ultima ultima = SituacaoServidor::instancia().ultima();
    if (m_endereco.isEmpty() || ultima.endereco != m_endereco)
        ultima.situacao = SituacaoServidor::Situacao::Desconhecida;
    lblConexao->setText(textoDaConexao(ultima));
    switch (ultima.situacao) {
    case SituacaoServidor::Situacao::Desconhecida:
        pintarFundo(pnlRodape, AzulEscuro);
        break;
    case SituacaoServidor::Situacao::Responde:
        pintarFundo(pnlRodape, VerdeRodape);
        break;
    default:
        pintarFundo(pnlRodape, VermelhoRodape);
        break;
    }
}

bool TelaMenu::permitido(const FluxoDoMenu& fluxo) const {
    return m_dados.permissoes.*fluxo.permissao;
}

void TelaMenu::aplicarPermissoes(FluxoDoMenu::Visibilidade momento) {
    for (const BotaoDeFluxo& b : m_botoesDeFluxo)
        if (momento == FluxoDoMenu::Visibilidade::AoEntrar || b.fluxo->visibilidade == momento)
            b.botao->setVisible(permitido(*b.fluxo));
    btnLeiturasPendentes->setVisible(FilaLeituras::instalada() && !m_dados.permissoes.usuario.isEmpty());
}

void TelaMenu::onBtnLoginClicked() {
    platform::guarded([this] { abrirTela<TelaLogin>(m_dados.permissoes); });
    // The reads this operator left waiting in an earlier run go out now, as they were read.
    if (FilaLeituras* fila = FilaLeituras::instalada(); fila && !m_dados.permissoes.usuario.isEmpty())
        platform::guarded([this, fila] { fila->retoma(m_dados.permissoes.usuario); });
    aplicarPermissoes(FluxoDoMenu::Visibilidade::AoEntrar);
    platform::guarded([this] { aoAtivar(); });
}

void TelaMenu::onBtnConfigClicked() {
    abrir([] { abrirTela<TelaConfiguracoes>(); });
}

void TelaMenu::abrirFluxo(const FluxoDoMenu& fluxo) {
    // Only a hidden button stands between an operator and a flow: it is checked here too.
    if (permitido(fluxo))
        abrir([this, &fluxo] { fluxo.abrir(m_dados); });
}

void TelaMenu::onBtnLeiturasPendentesClicked() {
    if (FilaLeituras* fila = FilaLeituras::instalada())
        abrir([fila] { abrirTela<TelaLeiturasPendentes>(*fila); });
}

void TelaMenu::abrir(const std::function<void()>& abrirTela) {
    platform::guarded(abrirTela);
    platform::guarded([this] { aoAtivar(); });
}

void TelaMenu::onBtnSairClicked() {
    close();
}
