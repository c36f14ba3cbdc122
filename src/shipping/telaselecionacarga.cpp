/*
 * Takes a load number typed or read into one box, asks the server for that load and fills the
 * shared DadosCarga from the reply. Enter and the button meet in one click handler, which runs
 * buscar under platform::guarded. From there importar must succeed before the truck list or the
 * orders open, since those screens work on the same DadosCarga rather than on the reply.
 */
#include "telaselecionacarga.h"

#include "aparencia.h"
#include "config.h"
#include "dadoscarga.h"
#include "dialogs.h"
#include "errorhandler.h"
#include "focuscolors.h"
#include "jsonreply.h"
#include "metodosservidor.h"
#include "telapedido.h"
#include "telas.h"
#include "telatransportadora.h"
#include "texto.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TelaSelecionaCarga::TelaSelecionaCarga(DadosCarga& carga, DadosPaletes& paletes, QWidget* parent)
    : TelaPadrao(QStringLiteral("Selecionar Carga"), parent)
    , m_carga(carga)
    , m_paletes(paletes) {
    setObjectName(QStringLiteral("TelaSelecionaCarga"));
    // Creates the controls first: the three steps after it use those pointers, which hold nothing
    // until then.
    criarControles();
    montarLayout();
    conectar();
    preparar();
}

void TelaSelecionaCarga::criarControles() {
    lblNumeroCarga = criarRotulo(corpo(), "lblNumeroCarga", QStringLiteral("Digite o Nr da Carga:"));
    edtCodBarra = criar<QLineEdit>(corpo(), "edtCodBarra");
    edtCodBarra->setFont(arial(16));
    btnBuscarCarga = criar<QPushButton>(corpo(), "btnBuscarCarga");
    btnBuscarCarga->setText(QStringLiteral("Buscar Carga"));
    btnBuscarCarga->setFixedSize(178, 48);
    // Qt lets Enter press an auto-default button in a dialog. The box's returnPressed already
    // clicks this one, so one Enter could otherwise click twice.
    btnBuscarCarga->setAutoDefault(false);
    lblProcessando = criarRotulo(corpo(), "lblProcessando", QStringLiteral("Processando...."));
    lblProcessando->setFont(arial(19, true));
    pintarTexto(lblProcessando, Qt::black);
    lblCarga = criarRotulo(corpo(), "lblCarga", QStringLiteral("Carga não encontrada!"));
    lblCarga->setFont(arial(19, true));
    lblCarga->setWordWrap(true);
    // Never wider than the screen, whatever it says.
    lblCarga->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lblCarga->setAlignment(Qt::AlignHCenter);
}

void TelaSelecionaCarga::montarLayout() {
    auto* layout = new QVBoxLayout(corpo());
    layout->setContentsMargins(8, 10, 8, 8);
    layout->setSpacing(6);
    layout->addWidget(lblNumeroCarga);
    layout->addWidget(edtCodBarra);
    layout->addWidget(btnBuscarCarga, 0, Qt::AlignHCenter);
    layout->addWidget(lblProcessando, 0, Qt::AlignHCenter);
    layout->addWidget(lblCarga);
    layout->addStretch();
}

void TelaSelecionaCarga::conectar() {
    connect(edtCodBarra, &QLineEdit::returnPressed, this, [this] { onEdtCodBarraReturnPressed(); });
    connect(btnBuscarCarga, &QPushButton::clicked, this, [this] { onBtnBuscarCargaClicked(); });
}

// Both labels start hidden: lblProcessando shows only while a search runs, lblCarga from the first
// result on.
void TelaSelecionaCarga::preparar() {
    platform::FocusColors::install(edtCodBarra, Cor::EditSemFoco, Cor::EditComFoco);
    lblProcessando->hide();
    lblCarga->hide();
    edtCodBarra->setFocus();
}

void TelaSelecionaCarga::onEdtCodBarraReturnPressed() {
    btnBuscarCarga->click();
}

// The number is copied before the box is cleared, so the next read starts in an empty box even
// after a failed search. Focus and label are restored here, after the guarded call, which covers
// each early return of buscar.
void TelaSelecionaCarga::onBtnBuscarCargaClicked() {
    const QString numero = edtCodBarra->text();
    edtCodBarra->clear();
    lblProcessando->show();
    platform::guarded([&] { buscar(numero); });
    edtCodBarra->setFocus();
    lblProcessando->hide();
}

void TelaSelecionaCarga::buscar(const QString& numero) {
    if (aparar(numero).isEmpty())
        return;

    // The number goes as typed, blanks and all: the server reads it its own way.
    Servidor::Resposta resposta =
        Servidor::buscarCarga(lerConfig(Config::Filial), numero, m_carga.operador().usuario);
    if (!resposta) {
        platform::showMessage(textoDaFalha(QStringLiteral("Não foi possivel buscar a carga."), resposta));
        return;
    }
    const platform::JsonNode cabecalho = resposta->get(QStringLiteral("result[0].fields"));
    // A CodCarga of "0" means the load was not found. Testing it before importar leaves m_carga as
    // it was.
    if (cabecalho.get(QStringLiteral("CodCarga")).asText() == QLatin1String("0")) {
        mostrarResultado(QStringLiteral("Carga não encontrada!"), Cor::Vermelho);
        return;
    }
    if (!importar(*resposta))
        return;
    // Releases the reply before the next screens open; cabecalho came from it and must not be read
    // below this line.
    resposta.reset();
    if (m_carga.semCaminhao())
        escolherCaminhao();
    // TelaPedido reads the orders from m_carga while it is being built, so the import has to be
    // complete by now.
    abrirTela<TelaPedido>(m_carga, m_paletes);
}

// All of the load or none of it: a reply that cannot be read leaves no load to scan against.
bool TelaSelecionaCarga::importar(const platform::JsonReply& resposta) {
    const QString carga = trecho(resposta.get(QStringLiteral("result[0].fields.CodCarga")).asText());
    try {
        // Read before carregaCarga, so an exception here leaves m_carga untouched.
        const QString romaneio = resposta.get(QStringLiteral("result[0].fields.CodRomaneio")).asText();
        m_carga.carregaCarga(resposta);
        mostrarResultado(QStringLiteral("Romaneio: ") + romaneio, Cor::VerdeEscuro);
        return true;
    } catch (const std::exception& erro) {
        // The reason may hold a long reply path: it goes to a box that wraps it, the red line stays short.
        mostrarResultado(QStringLiteral("Carga %1 não carregada.").arg(carga), Cor::Vermelho);
        platform::showMessage(QStringLiteral("Não foi possivel ler a carga %1: %2")
                                  .arg(carga, trecho(QString::fromUtf8(erro.what()))));
        return false;
    }
}

// A load without a plate gets its truck here; the orders open whether one was chosen or not.
void TelaSelecionaCarga::escolherCaminhao() {
    // The table is checked only after buscarCaminhao returns true. An empty one opens no screen,
    // as TelaTransportadora starts by selecting row 0.
    if (m_carga.buscarCaminhao() && !m_carga.tabelaTransportadora.isEmpty())
        abrirTela<TelaTransportadora>(m_carga);
}

// The line stays until the next result replaces it; a blank number or a failed request leaves the
// earlier text showing.
void TelaSelecionaCarga::mostrarResultado(const QString& texto, const QColor& cor) {
    lblCarga->setText(texto);
    pintarTexto(lblCarga, cor);
    lblCarga->show();
}
