#include "telamenu.h"

#include "aparencia.h"
#include "buscacarga.h"
#include "buscatransferencia.h"
#include "config.h"
#include "dadosdocoletor.h"
#include "errorhandler.h"
#include "filaleituras.h"
#include "inifile.h"
#include "telaconfiguracoes.h"
#include "teladevolucoes.h"
#include "telaentradatunnel.h"
#include "telaleituraspendentes.h"
#include "telalogin.h"
#include "telapesquisapalete.h"
#include "telas.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace {

const QColor AzulCeu(0xA6, 0xCA, 0xF0);
const QColor VerdeClaro(0xCF, 0xFF, 0xB3);
const QColor Azul(0x00, 0x80, 0xFF);
const QColor AzulEscuro(0x00, 0x44, 0x88);

QPushButton* botao(QWidget* pai, const char* nome, const QString& texto, const QRect& lugar) {
    auto* b = criar<QPushButton>(pai, nome, lugar);
    b->setText(texto);
    return b;
}

QPushButton* botaoFluxo(QWidget* pai, const char* nome, const QString& texto, const QRect& lugar) {
    auto* b = botao(pai, nome, texto, lugar);
    b->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: 1px solid #5a7a4a; }"
                                    "QPushButton:pressed { background: #9fd080; }")
                         .arg(VerdeClaro.name()));
    return b;
}

QLabel* titulo(QWidget* pai, const char* nome, const QString& texto, const QRect& lugar) {
    auto* l = criarRotulo(pai, nome, texto, lugar);
    l->setAlignment(Qt::AlignCenter);
    negrito(l);
    pintarTexto(l, Qt::white);
    return l;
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
    conectar();
    preparar();
}

void TelaMenu::criarControles() {
    btnSair = botao(this, "btnSair", QStringLiteral("Sair"), {0, 1, 64, 25});
    btnLogin = botao(this, "btnLogin", QStringLiteral("Login"), {64, 1, 72, 25});
    btnConfig = botao(this, "btnConfig", QStringLiteral("Configurações"), {134, 1, 90, 25});

    lblBanner = criar<QLabel>(this, "lblBanner", {0, 24, 254, 56});
    lblBanner->setPixmap(QPixmap(QStringLiteral(":/banner.png")));
    lblVersao = criar<QLabel>(this, "lblVersao", {72, 64, 150, 14});
    lblVersao->setText(QStringLiteral("Coletor Versão 1.6.3"));
    lblVersao->setFont(arial(10));
    pintarTexto(lblVersao, Qt::white);

    pnlNaEmpresa = criar<QFrame>(this, "pnlNaEmpresa", {7, 86, 105, 144});
    pintarFundo(pnlNaEmpresa, Azul);
    lblNaEmpresa = titulo(pnlNaEmpresa, "lblNaEmpresa", QStringLiteral("Na Empresa"), {8, 5, 89, 15});
    btnEntradaTunnel =
        botaoFluxo(pnlNaEmpresa, "btnEntradaTunnel", QStringLiteral("Entrada Tunnel"), {6, 25, 93, 32});
    btnPaletizacao =
        botaoFluxo(pnlNaEmpresa, "btnPaletizacao", QStringLiteral("Paletização"), {6, 62, 93, 32});
    btnExpedir = botaoFluxo(pnlNaEmpresa, "btnExpedir", QStringLiteral("Expedição"), {6, 99, 93, 32});
    btnEntradaTunnel->hide();

    pnlSaiuDaEmpresa = criar<QFrame>(this, "pnlSaiuDaEmpresa", {119, 86, 105, 144});
    pintarFundo(pnlSaiuDaEmpresa, Cor::Vermelho);
    lblSaiuDaEmpresa =
        titulo(pnlSaiuDaEmpresa, "lblSaiuDaEmpresa", QStringLiteral("Saiu Da Empresa"), {8, 4, 93, 15});
    btnDevolucoes =
        botaoFluxo(pnlSaiuDaEmpresa, "btnDevolucoes", QStringLiteral("Devoluções Nota"), {4, 25, 96, 32});
    btnTransferencia =
        botaoFluxo(pnlSaiuDaEmpresa, "btnTransferencia", QStringLiteral("Transferência"), {4, 62, 96, 32});
    // Not a flow: the reads of every flow that still wait for the server, or were answered off their screen.
    btnLeiturasPendentes = botao(pnlSaiuDaEmpresa, "btnLeiturasPendentes",
                                 QStringLiteral("Leituras\nPendentes"), {4, 99, 96, 32});
    btnDevolucoes->hide();
    btnTransferencia->hide();
    btnLeiturasPendentes->hide();

    btnLoginRodape = botao(this, "btnLoginRodape", QStringLiteral("Login"), {72, 240, 75, 25});

    pnlRodape = criar<QFrame>(this, "pnlRodape", {0, height() - 13, width(), 13});
    pintarFundo(pnlRodape, AzulEscuro);
    lblServidor = criar<QLabel>(this, "lblServidor", {2, pnlRodape->y() - 15, width() - 4, 15});
    lblServidor->setFont(arial(10));
    lblServidor->setText(QStringLiteral("Servidor: "));
}

void TelaMenu::conectar() {
    connect(btnSair, &QPushButton::clicked, this, [this] { onBtnSairClicked(); });
    connect(btnLogin, &QPushButton::clicked, this, [this] { onBtnLoginClicked(); });
    connect(btnLoginRodape, &QPushButton::clicked, this, [this] { onBtnLoginClicked(); });
    connect(btnConfig, &QPushButton::clicked, this, [this] { onBtnConfigClicked(); });
    connect(btnExpedir, &QPushButton::clicked, this, [this] { onBtnExpedirClicked(); });
    connect(btnPaletizacao, &QPushButton::clicked, this, [this] { onBtnPaletizacaoClicked(); });
    connect(btnEntradaTunnel, &QPushButton::clicked, this, [this] { onBtnEntradaTunnelClicked(); });
    connect(btnDevolucoes, &QPushButton::clicked, this, [this] { onBtnDevolucoesClicked(); });
    connect(btnTransferencia, &QPushButton::clicked, this, [this] { onBtnTransferenciaClicked(); });
    connect(btnLeiturasPendentes, &QPushButton::clicked, this, [this] { onBtnLeiturasPendentesClicked(); });
}

bool TelaMenu::event(QEvent* event) {
    // Activation happens at start and each time a screen opened from here closes.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Show)
        platform::guarded([this] { aoAtivar(); });
    return QWidget::event(event);
}

void TelaMenu::preparar() {
    move(0, 0);
}

void TelaMenu::aoAtivar() {
    aplicarPermissoes();
    try {
        lblServidor->setText(QStringLiteral("Servidor: ") + lerConfig(Config::URLServer));
    } catch (const platform::IniError&) {
        // Told where it can be mended: a box here would come back each time the menu is active again.
        lblServidor->setText(QStringLiteral("Servidor: ? (veja Configurações)"));
    }
}

void TelaMenu::aplicarPermissoes() {
    const PermissoesColetor& permissoes = m_dados.permissoes;
    btnExpedir->setVisible(permissoes.expedicao);
    btnDevolucoes->setVisible(permissoes.expedicao);
    btnPaletizacao->setVisible(permissoes.paletizacao);
    btnEntradaTunnel->setVisible(permissoes.paletizacao);
    btnLeiturasPendentes->setVisible(FilaLeituras::instalada() && !permissoes.usuario.isEmpty());
}

void TelaMenu::onBtnLoginClicked() {
    platform::guarded([this] { abrirTela<TelaLogin>(m_dados.permissoes); });
    // The reads this operator left waiting in an earlier run go out now, as they were read.
    if (FilaLeituras* fila = FilaLeituras::instalada(); fila && !m_dados.permissoes.usuario.isEmpty())
        platform::guarded([this, fila] { fila->retoma(m_dados.permissoes.usuario); });
    aplicarPermissoes();
    btnTransferencia->setVisible(m_dados.permissoes.validarTransferencia);
    platform::guarded([this] { aoAtivar(); });
}

void TelaMenu::onBtnConfigClicked() {
    abrir([] { abrirTela<TelaConfiguracoes>(); });
}

void TelaMenu::onBtnExpedirClicked() {
    abrir([this] { abrirTela<TelaBuscaDocumento>(buscaCarga(m_dados.carga, m_dados.paletes)); });
}

void TelaMenu::onBtnPaletizacaoClicked() {
    abrir([this] { abrirTela<TelaPesquisaPalete>(m_dados.paletes); });
}

void TelaMenu::onBtnEntradaTunnelClicked() {
    abrir([this] { abrirTela<TelaEntradaTunnel>(m_dados.devolucao); });
}

void TelaMenu::onBtnDevolucoesClicked() {
    abrir([this] { abrirTela<TelaDevolucoes>(m_dados.devolucao); });
}

void TelaMenu::onBtnTransferenciaClicked() {
    abrir([this] { abrirTela<TelaBuscaDocumento>(buscaTransferencia(m_dados.transferencia)); });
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
