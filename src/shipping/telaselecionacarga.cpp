#include "telaselecionacarga.h"

#include "aparencia.h"
#include "config.h"
#include "dadoscarga.h"
#include "dialogs.h"
#include "errorhandler.h"
#include "focuscolors.h"
#include "jsonreply.h"
#include "metodosservidor.h"
#include "telas.h"
#include "texto.h"
#include "telapedido.h"
#include "telatransportadora.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormSelecionaCarga::TFormSelecionaCarga(TDadosCarga& carga, TDadosPaletes& paletes, QWidget* parent)
    : TFormPadrao(QStringLiteral("Selecionar Carga"), parent)
    , m_carga(carga)
    , m_paletes(paletes)
{
    setObjectName(QStringLiteral("FormSelecionaCarga"));
    criarControles();
    montarLayout();
    conectar();
    FormCreate();
}

void TFormSelecionaCarga::criarControles()
{
    Label1 = criarRotulo(corpo(), "Label1", QStringLiteral("Digite o Nr da Carga:"));
    EditCodBarra = criar<QLineEdit>(corpo(), "EditCodBarra");
    EditCodBarra->setFont(arial(16));
    BtnBuscarCarga = criar<QPushButton>(corpo(), "BtnBuscarCarga");
    BtnBuscarCarga->setText(QStringLiteral("Buscar Carga"));
    BtnBuscarCarga->setFixedSize(178, 48);
    BtnBuscarCarga->setAutoDefault(false);
    LbProcessando = criarRotulo(corpo(), "LbProcessando", QStringLiteral("Processando...."));
    LbProcessando->setFont(arial(19, true));
    pintarTexto(LbProcessando, Qt::black);
    LbCarga = criarRotulo(corpo(), "LbCarga", QStringLiteral("Carga não encontrada!"));
    LbCarga->setFont(arial(19, true));
    LbCarga->setWordWrap(true);
    // Never wider than the screen, whatever it says.
    LbCarga->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    LbCarga->setAlignment(Qt::AlignHCenter);
}

void TFormSelecionaCarga::montarLayout()
{
    auto* layout = new QVBoxLayout(corpo());
    layout->setContentsMargins(8, 10, 8, 8);
    layout->setSpacing(6);
    layout->addWidget(Label1);
    layout->addWidget(EditCodBarra);
    layout->addWidget(BtnBuscarCarga, 0, Qt::AlignHCenter);
    layout->addWidget(LbProcessando, 0, Qt::AlignHCenter);
    layout->addWidget(LbCarga);
    layout->addStretch();
}

void TFormSelecionaCarga::conectar()
{
    connect(EditCodBarra, &QLineEdit::returnPressed, this, [this] { EditCodBarraKeyDown(); });
    connect(BtnBuscarCarga, &QPushButton::clicked, this, [this] { BtnBuscarCargaClick(); });
}

void TFormSelecionaCarga::FormCreate()
{
    platform::FocusColors::install(EditCodBarra, Cor::EditSemFoco, Cor::EditComFoco);
    LbProcessando->hide();
    LbCarga->hide();
    EditCodBarra->setFocus();
}

void TFormSelecionaCarga::EditCodBarraKeyDown()
{
    BtnBuscarCarga->click();
}

void TFormSelecionaCarga::BtnBuscarCargaClick()
{
    const QString numero = EditCodBarra->text();
    EditCodBarra->clear();
    LbProcessando->show();
    platform::guarded([&] { buscar(numero); });
    EditCodBarra->setFocus();
    LbProcessando->hide();
}

void TFormSelecionaCarga::buscar(const QString& numero)
{
    if (Aparar(numero).isEmpty())
        return;

    // The number goes as typed, blanks and all: the server reads it its own way.
    Servidor::Resposta resposta = Servidor::BuscarCarga(LerConfig(Config::Filial), numero, m_carga.Operador().Usuario);
    if (!resposta) {
        platform::showMessage(TextoDaFalha(QStringLiteral("Não foi possivel buscar a carga."), resposta));
        return;
    }
    const platform::JsonNode cabecalho = resposta->get(QStringLiteral("result[0].fields"));
    if (cabecalho.get(QStringLiteral("CodCarga")).asText() == QLatin1String("0")) {
        mostrarResultado(QStringLiteral("Carga não encontrada!"), Cor::Vermelho);
        return;
    }
    if (!importar(*resposta))
        return;
    resposta.reset();
    if (m_carga.SemCaminhao())
        escolherCaminhao();
    AbrirTela<TFormPedido>(m_carga, m_paletes);
}

// All of the load or none of it: a reply that cannot be read leaves no load to scan against.
bool TFormSelecionaCarga::importar(const platform::JsonReply& resposta)
{
    const QString carga = Trecho(resposta.get(QStringLiteral("result[0].fields.CodCarga")).asText());
    try {
        const QString romaneio = resposta.get(QStringLiteral("result[0].fields.CodRomaneio")).asText();
        m_carga.CarregaCarga(resposta);
        mostrarResultado(QStringLiteral("Romaneio: ") + romaneio, Cor::VerdeEscuro);
        return true;
    } catch (const std::exception& erro) {
        // The reason may hold a long reply path: it goes to a box that wraps it, the red line stays short.
        mostrarResultado(QStringLiteral("Carga %1 não carregada.").arg(carga), Cor::Vermelho);
        platform::showMessage(QStringLiteral("Não foi possivel ler a carga %1: %2")
                                  .arg(carga, Trecho(QString::fromUtf8(erro.what()))));
        return false;
    }
}

// A load without a plate gets its truck here; the orders open whether one was chosen or not.
void TFormSelecionaCarga::escolherCaminhao()
{
    if (m_carga.BuscarCaminhao() && !m_carga.cdsTransportadora.isEmpty())
        AbrirTela<TFormTransportadora>(m_carga);
}

void TFormSelecionaCarga::mostrarResultado(const QString& texto, const QColor& cor)
{
    LbCarga->setText(texto);
    pintarTexto(LbCarga, cor);
    LbCarga->show();
}
