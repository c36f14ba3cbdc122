/*
 * Asks for a document number, searches for the transfer on the server, loads it into the shared
 * DadosTransferencia and opens the validation screen on it. Enter in the box clicks the button, so
 * both ways in share one handler, which runs buscar inside platform::guarded. Each step of buscar
 * returns early on failure, so the next screen opens only after a complete load.
 */
#include "telaselecionatransferencia.h"

#include "aparencia.h"
#include "config.h"
#include "dadostransferencia.h"
#include "dialogs.h"
#include "errorhandler.h"
#include "focuscolors.h"
#include "metodosservidor.h"
#include "telas.h"
#include "telatransferencia.h"
#include "texto.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TelaSelecionaTransferencia::TelaSelecionaTransferencia(DadosTransferencia& dados, QWidget* parent)
    : TelaPadrao(QStringLiteral("Selecionar Transferência"), parent)
    , m_dados(dados) {
    setObjectName(QStringLiteral("TelaSelecionaTransferencia"));
    // The order matters: the layout, the connections and the initial state all use the widgets
    // created here.
    criarControles();
    montarLayout();
    conectar();
    preparar();
}

void TelaSelecionaTransferencia::criarControles() {
    lblNumeroDocumento =
        criarRotulo(corpo(), "lblNumeroDocumento", QStringLiteral("Digite o Nr. Doc. Transferência:"));
    edtCodBarra = criar<QLineEdit>(corpo(), "edtCodBarra");
    edtCodBarra->setFont(arial(16));
    btnBuscarTransferencia = criar<QPushButton>(corpo(), "btnBuscarTransferencia");
    btnBuscarTransferencia->setText(QStringLiteral("Buscar Transferência"));
    btnBuscarTransferencia->setFixedSize(178, 48);
    // In a dialog an auto-default button also answers Enter. returnPressed already clicks this
    // one, so a single key press could otherwise search twice.
    btnBuscarTransferencia->setAutoDefault(false);
    lblProcessando = criarRotulo(corpo(), "lblProcessando", QStringLiteral("Processando...."));
    lblProcessando->setFont(arial(19, true));
    pintarTexto(lblProcessando, Qt::black);
    lblTransferencia = criar<QLabel>(corpo(), "lblTransferencia");
    lblTransferencia->setFont(arial(19, true));
    // Wrapping goes with the ignored width below: a long text grows downwards instead of widening
    // the screen.
    lblTransferencia->setWordWrap(true);
    // Never wider than the screen, whatever it says.
    lblTransferencia->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lblTransferencia->setAlignment(Qt::AlignHCenter);
}

void TelaSelecionaTransferencia::montarLayout() {
    auto* layout = new QVBoxLayout(corpo());
    layout->setContentsMargins(8, 10, 8, 8);
    layout->setSpacing(6);
    layout->addWidget(lblNumeroDocumento);
    layout->addWidget(edtCodBarra);
    layout->addWidget(btnBuscarTransferencia, 0, Qt::AlignHCenter);
    layout->addWidget(lblProcessando, 0, Qt::AlignHCenter);
    layout->addWidget(lblTransferencia);
    layout->addStretch();
}

void TelaSelecionaTransferencia::conectar() {
    connect(edtCodBarra, &QLineEdit::returnPressed, this, [this] { onEdtCodBarraReturnPressed(); });
    connect(btnBuscarTransferencia, &QPushButton::clicked, this,
            [this] { onBtnBuscarTransferenciaClicked(); });
}

void TelaSelecionaTransferencia::preparar() {
    platform::FocusColors::install(edtCodBarra, Cor::EditSemFoco, Cor::EditComFoco);
    // Both labels start hidden: one shows during a search, the other from the first result on.
    lblProcessando->hide();
    lblTransferencia->hide();
    edtCodBarra->setFocus();
}

void TelaSelecionaTransferencia::onEdtCodBarraReturnPressed() {
    // Going through click() keeps the button's rules: a disabled button ignores Enter as well.
    btnBuscarTransferencia->click();
}

void TelaSelecionaTransferencia::onBtnBuscarTransferenciaClicked() {
    // The text is copied before the box is emptied, since buscar still needs it.
    const QString documento = edtCodBarra->text();
    edtCodBarra->clear();
    lblProcessando->show();
    platform::guarded([&] { buscar(documento); });
    // Runs whichever way buscar returned, so the next number can be typed at once.
    edtCodBarra->setFocus();
    lblProcessando->hide();
}

void TelaSelecionaTransferencia::buscar(const QString& documento) {
    // Blank input ends quietly. The trimmed text serves just for this test; the search gets the
    // number as typed.
    if (aparar(documento).isEmpty())
        return;

    Servidor::Resposta resposta =
        Servidor::buscarTransferencia(lerConfig(Config::Filial), documento, m_dados.operador().usuario);
    // No reply at all is told in a box and leaves the result line as it was, unlike a reply that
    // finds nothing.
    if (!resposta) {
        platform::showMessage(
            textoDaFalha(QStringLiteral("Não foi possivel buscar a transferência."), resposta));
        return;
    }

    const QString codigo = trecho(resposta->get(QStringLiteral("result[0].fields.CodTransf")).asText());
    // The server answers an unknown document with code "0", not with an error, so this is checked
    // before loading.
    if (codigo == QLatin1String("0")) {
        mostrarResultado(QStringLiteral("Transferência não encontrada!"), Cor::Vermelho);
        return;
    }
    // Caught here and not left to guarded, because the message needs the transfer's code.
    try {
        m_dados.carregaTransferencia(*resposta);
    } catch (const std::exception& erro) {
        // The reason may hold a long reply path: it goes to a box that wraps it, the red line stays short.
        mostrarResultado(QStringLiteral("Transferência %1 não carregada.").arg(codigo), Cor::Vermelho);
        platform::showMessage(QStringLiteral("Não foi possivel carregar a transferência %1: %2")
                                  .arg(codigo, trecho(QString::fromUtf8(erro.what()))));
        return;
    }
    // The data is already loaded, so the reply is released before the next screen opens instead of
    // being held behind it.
    resposta.reset();
    mostrarResultado(QStringLiteral("Transf: ") + codigo, Cor::VerdeEscuro);
    abrirTela<TelaTransferencia>(m_dados);
}

// Sets text and colour before showing, so the first result never appears unpainted. The label then
// stays visible until another result replaces it.
void TelaSelecionaTransferencia::mostrarResultado(const QString& texto, const QColor& cor) {
    lblTransferencia->setText(texto);
    pintarTexto(lblTransferencia, cor);
    lblTransferencia->show();
}
