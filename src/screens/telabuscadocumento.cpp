#include "telabuscadocumento.h"

#include "aparencia.h"
#include "dialogs.h"
#include "errorhandler.h"
#include "focuscolors.h"
#include "jsonreply.h"
#include "servidor.h"
#include "texto.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

TelaBuscaDocumento::TelaBuscaDocumento(BuscaDocumento busca, QWidget* parent)
    : TelaPadrao(busca.titulo, parent)
    , m_busca(std::move(busca)) {
    setObjectName(QString::fromLatin1(m_busca.nomeTela));
    criarControles();
    montarLayout();
    conectar();
    preparar();
}

void TelaBuscaDocumento::criarControles() {
    lblNumero = criarRotulo(corpo(), m_busca.nomeRotulo, m_busca.rotulo);
    edtCodBarra = criar<QLineEdit>(corpo(), "edtCodBarra");
    edtCodBarra->setFont(arial(16));
    btnBuscar = criar<QPushButton>(corpo(), m_busca.nomeBotao);
    darTecla(btnBuscar, m_busca.botao, Qt::Key_F1);
    btnBuscar->setFixedSize(178, 48);
    lblProcessando = criarRotulo(corpo(), "lblProcessando", QStringLiteral("Processando...."));
    lblProcessando->setFont(arial(19, true));
    pintarTexto(lblProcessando, Qt::black);
    // No figure to show: a large document's reply carries no length ahead, and its import is one step.
    barProcessando = criar<QProgressBar>(corpo(), "barProcessando");
    barProcessando->setRange(0, 0);
    barProcessando->setTextVisible(false);
    barProcessando->setFixedHeight(12);
    lblResultado = criarFaixa(corpo(), m_busca.nomeResultado);
    // Never wider than the screen, whatever it says.
    lblResultado->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lblResultado->setAlignment(Qt::AlignHCenter);
}

void TelaBuscaDocumento::montarLayout() {
    auto* layout = new QVBoxLayout(corpo());
    layout->setContentsMargins(8, 10, 8, 8);
    layout->setSpacing(6);
    layout->addWidget(lblNumero);
    layout->addWidget(edtCodBarra);
    layout->addWidget(btnBuscar, 0, Qt::AlignHCenter);
    layout->addWidget(lblProcessando, 0, Qt::AlignHCenter);
    layout->addWidget(barProcessando);
    layout->addWidget(lblResultado);
    layout->addStretch();
}

void TelaBuscaDocumento::conectar() {
    connect(edtCodBarra, &QLineEdit::returnPressed, this, [this] { onEdtCodBarraReturnPressed(); });
    connect(btnBuscar, &QPushButton::clicked, this, [this] { onBtnBuscarClicked(); });
}

QLineEdit* TelaBuscaDocumento::caixaDeLeitura() const {
    return edtCodBarra;
}

void TelaBuscaDocumento::preparar() {
    platform::FocusColors::install(edtCodBarra, Cor::EditSemFoco, Cor::EditComFoco);
    mostrarOcupado(false);
    lblResultado->hide();
    edtCodBarra->setFocus();
}

void TelaBuscaDocumento::onEdtCodBarraReturnPressed() {
    btnBuscar->click();
}

// The busy signs go once the document is in: the screens it opens lie over this one, which must not
// keep painting under them.
void TelaBuscaDocumento::onBtnBuscarClicked() {
    const QString numero = edtCodBarra->text();
    edtCodBarra->clear();
    mostrarOcupado(true);
    bool encontrado = false;
    platform::guarded([&] { encontrado = buscar(numero); });
    mostrarOcupado(false);
    if (encontrado)
        platform::guarded([this] { m_busca.abrirDocumento(); });
    edtCodBarra->setFocus();
}

void TelaBuscaDocumento::mostrarOcupado(bool ocupado) {
    lblProcessando->setVisible(ocupado);
    barProcessando->setVisible(ocupado);
}

bool TelaBuscaDocumento::buscar(const QString& numero) {
    if (aparar(numero).isEmpty())
        return false;

    RespostaServidor resposta = m_busca.buscar(numero);
    if (!resposta) {
        platform::showMessage(textoDaFalha(m_busca.falhaNaBusca, resposta));
        return false;
    }
    const QString codigo = trecho(resposta->get(m_busca.campoCodigo).asText());
    if (codigo == QLatin1String("0")) {
        mostrarResultado(m_busca.naoEncontrado, Cor::FaixaVermelha);
        return false;
    }
    return carregar(*resposta, codigo);
}

// All of the document or none of it: a reply that cannot be read leaves nothing to scan against.
bool TelaBuscaDocumento::carregar(const platform::JsonReply& resposta, const QString& codigo) {
    try {
        mostrarResultado(m_busca.carregar(resposta, codigo), Cor::FaixaVerde);
        return true;
    } catch (const std::exception& erro) {
        // The reason may hold a long reply path: it goes to a box that wraps it, the red line stays short.
        mostrarResultado(m_busca.naoCarregado.arg(codigo), Cor::FaixaVermelha);
        platform::showMessage(m_busca.erroNaCarga.arg(codigo, trecho(QString::fromUtf8(erro.what()))));
        return false;
    }
}

void TelaBuscaDocumento::mostrarResultado(const QString& texto, const QColor& cor) {
    lblResultado->setText(texto);
    pintarFaixa(lblResultado, cor);
    lblResultado->show();
}
