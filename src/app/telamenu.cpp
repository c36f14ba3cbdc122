#include "telamenu.h"

#include "aparencia.h"
#include "config.h"
#include "errorhandler.h"
#include "filaleituras.h"
#include "inifile.h"
#include "telas.h"
#include "dadosdocoletor.h"
#include "telaleituraspendentes.h"
#include "telaselecionacarga.h"
#include "telaselecionatransferencia.h"
#include "telaconfiguracoes.h"
#include "teladevolucoes.h"
#include "telaentradatunnel.h"
#include "telalogin.h"
#include "telapesquisapalete.h"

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

TFormInicio::TFormInicio(TDMDados& dados, QWidget* parent)
    : QWidget(parent)
    , m_dados(dados) {
    setObjectName(QStringLiteral("FormInicio"));
    setWindowTitle(QStringLiteral("Expedição de Cargas"));
    // Designed taller than the handheld's display; this height keeps every control on a 240x320 screen.
    setFixedSize(234, 298);
    pintarFundo(this, AzulCeu);
    criarControles();
    conectar();
    FormCreate();
}

void TFormInicio::criarControles() {
    btnSair = botao(this, "btnSair", QStringLiteral("Sair"), {0, 1, 64, 25});
    BtnLogin = botao(this, "BtnLogin", QStringLiteral("Login"), {64, 1, 72, 25});
    BtnConfig = botao(this, "BtnConfig", QStringLiteral("Configurações"), {134, 1, 90, 25});

    Image1 = criar<QLabel>(this, "Image1", {0, 24, 254, 56});
    Image1->setPixmap(QPixmap(QStringLiteral(":/banner.png")));
    Label3 = criar<QLabel>(this, "Label3", {72, 64, 150, 14});
    Label3->setText(QStringLiteral("Coletor Versão 1.6.3"));
    Label3->setFont(arial(10));
    pintarTexto(Label3, Qt::white);

    Panel2 = criar<QFrame>(this, "Panel2", {7, 86, 105, 144});
    pintarFundo(Panel2, Azul);
    Label1 = titulo(Panel2, "Label1", QStringLiteral("Na Empresa"), {8, 5, 89, 15});
    BtnEntradaTunnel =
        botaoFluxo(Panel2, "BtnEntradaTunnel", QStringLiteral("Entrada Tunnel"), {6, 25, 93, 32});
    BtnPaletizacao = botaoFluxo(Panel2, "BtnPaletizacao", QStringLiteral("Paletização"), {6, 62, 93, 32});
    BtnExpedir = botaoFluxo(Panel2, "BtnExpedir", QStringLiteral("Expedição"), {6, 99, 93, 32});
    BtnEntradaTunnel->hide();

    Panel3 = criar<QFrame>(this, "Panel3", {119, 86, 105, 144});
    pintarFundo(Panel3, Cor::Vermelho);
    Label2 = titulo(Panel3, "Label2", QStringLiteral("Saiu Da Empresa"), {8, 4, 93, 15});
    BtnDevolucoes = botaoFluxo(Panel3, "BtnDevolucoes", QStringLiteral("Devoluções Nota"), {4, 25, 96, 32});
    btnTransferencia =
        botaoFluxo(Panel3, "btnTransferencia", QStringLiteral("Transferência"), {4, 62, 96, 32});
    // Not a flow: the reads of every flow that still wait for the server, or were answered off their screen.
    btnLeiturasPendentes =
        botao(Panel3, "btnLeiturasPendentes", QStringLiteral("Leituras\nPendentes"), {4, 99, 96, 32});
    BtnDevolucoes->hide();
    btnTransferencia->hide();
    btnLeiturasPendentes->hide();

    Button1 = botao(this, "Button1", QStringLiteral("Login"), {72, 240, 75, 25});

    Panel1 = criar<QFrame>(this, "Panel1", {0, height() - 13, width(), 13});
    pintarFundo(Panel1, AzulEscuro);
    lblServidor = criar<QLabel>(this, "lblServidor", {2, Panel1->y() - 15, width() - 4, 15});
    lblServidor->setFont(arial(10));
    lblServidor->setText(QStringLiteral("Servidor: "));
}

void TFormInicio::conectar() {
    connect(btnSair, &QPushButton::clicked, this, [this] { btnSairClick(); });
    connect(BtnLogin, &QPushButton::clicked, this, [this] { BtnLoginClick(); });
    connect(Button1, &QPushButton::clicked, this, [this] { BtnLoginClick(); });
    connect(BtnConfig, &QPushButton::clicked, this, [this] { BtnConfigClick(); });
    connect(BtnExpedir, &QPushButton::clicked, this, [this] { BtnExpedirClick(); });
    connect(BtnPaletizacao, &QPushButton::clicked, this, [this] { BtnPaletizacaoClick(); });
    connect(BtnEntradaTunnel, &QPushButton::clicked, this, [this] { BtnEntradaTunnelClick(); });
    connect(BtnDevolucoes, &QPushButton::clicked, this, [this] { BtnDevolucoesClick(); });
    connect(btnTransferencia, &QPushButton::clicked, this, [this] { btnTransferenciaClick(); });
    connect(btnLeiturasPendentes, &QPushButton::clicked, this, [this] { btnLeiturasPendentesClick(); });
}

bool TFormInicio::event(QEvent* event) {
    // Activation happens at start and each time a screen opened from here closes.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Show)
        platform::guarded([this] { FormActivate(); });
    return QWidget::event(event);
}

void TFormInicio::FormCreate() {
    move(0, 0);
}

void TFormInicio::FormActivate() {
    aplicarPermissoes();
    try {
        lblServidor->setText(QStringLiteral("Servidor: ") + LerConfig(Config::URLServer));
    } catch (const platform::IniError&) {
        // Told where it can be mended: a box here would come back each time the menu is active again.
        lblServidor->setText(QStringLiteral("Servidor: ? (veja Configurações)"));
    }
}

void TFormInicio::aplicarPermissoes() {
    const TPermissoesColetor& permissoes = m_dados.Permissoes;
    BtnExpedir->setVisible(permissoes.Expedicao);
    BtnDevolucoes->setVisible(permissoes.Expedicao);
    BtnPaletizacao->setVisible(permissoes.Paletizacao);
    BtnEntradaTunnel->setVisible(permissoes.Paletizacao);
    btnLeiturasPendentes->setVisible(TFilaLeituras::Instalada() && !permissoes.Usuario.isEmpty());
}

void TFormInicio::BtnLoginClick() {
    platform::guarded([this] { AbrirTela<TFrmLogin>(m_dados.Permissoes); });
    // The reads this operator left waiting in an earlier run go out now, as they were read.
    if (TFilaLeituras* fila = TFilaLeituras::Instalada(); fila && !m_dados.Permissoes.Usuario.isEmpty())
        platform::guarded([this, fila] { fila->Retoma(m_dados.Permissoes.Usuario); });
    aplicarPermissoes();
    btnTransferencia->setVisible(m_dados.Permissoes.ValidarTransferencia);
    platform::guarded([this] { FormActivate(); });
}

void TFormInicio::BtnConfigClick() {
    abrir([] { AbrirTela<TFormConfiguracoes>(); });
}

void TFormInicio::BtnExpedirClick() {
    abrir([this] { AbrirTela<TFormSelecionaCarga>(m_dados.Carga, m_dados.Paletes); });
}

void TFormInicio::BtnPaletizacaoClick() {
    abrir([this] { AbrirTela<TFrmPalets>(m_dados.Paletes); });
}

void TFormInicio::BtnEntradaTunnelClick() {
    abrir([this] { AbrirTela<TFormEntradaTunnel>(m_dados.Devolucao); });
}

void TFormInicio::BtnDevolucoesClick() {
    abrir([this] { AbrirTela<TFormDevolucoes>(m_dados.Devolucao); });
}

void TFormInicio::btnTransferenciaClick() {
    abrir([this] { AbrirTela<TFormSelecionaTransferencia>(m_dados.Transferencia); });
}

void TFormInicio::btnLeiturasPendentesClick() {
    if (TFilaLeituras* fila = TFilaLeituras::Instalada())
        abrir([fila] { AbrirTela<TFormLeiturasPendentes>(*fila); });
}

void TFormInicio::abrir(const std::function<void()>& abrirTela) {
    platform::guarded(abrirTela);
    platform::guarded([this] { FormActivate(); });
}

void TFormInicio::btnSairClick() {
    close();
}
