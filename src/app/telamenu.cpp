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

namespace {

const QColor AzulCeu(0xA6, 0xCA, 0xF0);
const QColor VerdeClaro(0xCF, 0xFF, 0xB3);
const QColor Azul(0x00, 0x80, 0xFF);
const QColor AzulEscuro(0x00, 0x44, 0x88);
// The foot strip when the server answered, and when it did not: white text reads on both at arm's length.
const QColor VerdeRodape(0x1E, 0x6B, 0x1E);
const QColor VermelhoRodape(0xB0, 0x00, 0x00);

// The buttons of a panel, one under the other below its title.
constexpr int TopoDosBotoes = 25;
constexpr int AlturaDoBotao = 32;
constexpr int EspacoEntreBotoes = 5;

QPushButton* botao(QWidget* pai, const char* nome, const QString& texto, const QRect& lugar) {
    auto* b = criar<QPushButton>(pai, nome, lugar);
    b->setText(texto);
    return b;
}

QLabel* titulo(QWidget* pai, const char* nome, const QString& texto, const QRect& lugar) {
    auto* l = criarRotulo(pai, nome, texto, lugar);
    l->setAlignment(Qt::AlignCenter);
    negrito(l);
    // Black: white reads at under 4.5:1 on the panels' blue and red.
    pintarTexto(l, Qt::black);
    return l;
}

// The column of a panel's buttons, below its title, at these margins from its left and right sides.
QVBoxLayout* coluna(QFrame* painel, int esquerda, int direita) {
    auto* c = new QVBoxLayout(painel);
    c->setContentsMargins(esquerda, TopoDosBotoes, direita, 0);
    c->setSpacing(EspacoEntreBotoes);
    return c;
}

// A button at the end of a panel's column, hidden; a hidden button keeps its place, so the others do not
// move when the operator may not use it.
QPushButton* botaoNaColuna(QVBoxLayout* coluna, const char* nome, const QString& texto) {
    auto* b = criar<QPushButton>(coluna->parentWidget(), nome);
    b->setText(texto);
    QSizePolicy politica(QSizePolicy::Ignored, QSizePolicy::Fixed);
    politica.setRetainSizeWhenHidden(true);
    b->setSizePolicy(politica);
    b->setFixedHeight(AlturaDoBotao);
    b->hide();
    coluna->addWidget(b);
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
    const QString hora = ultima.quando.toString(QStringLiteral("HH:mm"));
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
    // Designed taller than the handheld's display; this height keeps every control on a 240x320 screen.
    setFixedSize(234, 298);
    pintarFundo(this, AzulCeu);
    criarControles();
    darTeclas();
    conectar();
    preparar();
}

void TelaMenu::criarControles() {
    btnSair = botao(this, "btnSair", QStringLiteral("Sair"), {0, 1, 64, 25});
    btnLogin = botao(this, "btnLogin", QStringLiteral("Login"), {64, 1, 72, 25});
    btnConfig = botao(this, "btnConfig", QStringLiteral("Configurações"), {134, 1, 90, 25});

    lblBanner = criar<QLabel>(this, "lblBanner", {0, 24, width(), 56});
    lblBanner->setPixmap(QPixmap(QStringLiteral(":/banner.png")));
    lblVersao = criar<QLabel>(this, "lblVersao", {72, 64, 150, 14});
    lblVersao->setText(QStringLiteral("Coletor Versão 1.6.3"));
    lblVersao->setFont(arial(10));
    pintarTexto(lblVersao, Qt::white);

    pnlNaEmpresa = criar<QFrame>(this, "pnlNaEmpresa", {7, 86, 105, 144});
    pintarFundo(pnlNaEmpresa, Azul);
    lblNaEmpresa = titulo(pnlNaEmpresa, "lblNaEmpresa", QStringLiteral("Na Empresa"), {8, 5, 89, 15});
    m_colunaNaEmpresa = coluna(pnlNaEmpresa, 6, 6);

    pnlSaiuDaEmpresa = criar<QFrame>(this, "pnlSaiuDaEmpresa", {119, 86, 105, 144});
    pintarFundo(pnlSaiuDaEmpresa, Cor::Vermelho);
    lblSaiuDaEmpresa =
        titulo(pnlSaiuDaEmpresa, "lblSaiuDaEmpresa", QStringLiteral("Saiu Da Empresa"), {8, 4, 93, 15});
    m_colunaSaiuDaEmpresa = coluna(pnlSaiuDaEmpresa, 4, 5);

    for (const FluxoDoMenu& fluxo : fluxosDoMenu())
        m_botoesDeFluxo.append({&fluxo, botaoFluxo(colunaDe(fluxo), fluxo.legenda)});
    // Not a flow: the reads of every flow that still wait for the server, or were answered off their screen.
    btnLeiturasPendentes =
        botaoNaColuna(m_colunaSaiuDaEmpresa, "btnLeiturasPendentes", QStringLiteral("Leituras\nPendentes"));
    m_colunaNaEmpresa->addStretch();
    m_colunaSaiuDaEmpresa->addStretch();

    criarSituacao();
}

// Under the panels: the operator, "Login" and the reads waiting; the server's address; and the strip
// that tells whether the server answers.
void TelaMenu::criarSituacao() {
    pnlSituacao = criar<QWidget>(this, "pnlSituacao", {0, 232, width(), height() - 232});
    lblTituloOperador = criarRotulo(pnlSituacao, "lblTituloOperador", QStringLiteral("Operador:"));
    lblOperador = criar<QLabel>(pnlSituacao, "lblOperador");
    btnLoginRodape = botao(pnlSituacao, "btnLoginRodape", QStringLiteral("Login"), {});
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
        // A caption on two lines keeps its lines; the digit goes on the first.
        mostrarTecla(t.botao, legenda, QKeySequence(t.tecla));
        t.botao->setFocusPolicy(Qt::StrongFocus);
    }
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
    move(0, 0);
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
