#include "telaselecionatransferencia.h"

#include "aparencia.h"
#include "config.h"
#include "dadostransferencia.h"
#include "dialogs.h"
#include "errorhandler.h"
#include "focuscolors.h"
#include "metodosservidor.h"
#include "telas.h"
#include "texto.h"
#include "telatransferencia.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormSelecionaTransferencia::TFormSelecionaTransferencia(TDadosTransferencia& dados, QWidget* parent)
    : TFormPadrao(QStringLiteral("Selecionar Transferência"), parent)
    , m_dados(dados)
{
    setObjectName(QStringLiteral("FormSelecionaTransferencia"));
    criarControles();
    montarLayout();
    conectar();
    FormCreate();
}

void TFormSelecionaTransferencia::criarControles()
{
    Label1 = criarRotulo(corpo(), "Label1", QStringLiteral("Digite o Nr. Doc. Transferência:"));
    EditCodBarra = criar<QLineEdit>(corpo(), "EditCodBarra");
    EditCodBarra->setFont(arial(16));
    BtnBuscarTransferencia = criar<QPushButton>(corpo(), "BtnBuscarTransferencia");
    BtnBuscarTransferencia->setText(QStringLiteral("Buscar Transferência"));
    BtnBuscarTransferencia->setFixedSize(178, 48);
    BtnBuscarTransferencia->setAutoDefault(false);
    LbProcessando = criarRotulo(corpo(), "LbProcessando", QStringLiteral("Processando...."));
    LbProcessando->setFont(arial(19, true));
    pintarTexto(LbProcessando, Qt::black);
    LbTransferencia = criar<QLabel>(corpo(), "LbTransferencia");
    LbTransferencia->setFont(arial(19, true));
    LbTransferencia->setWordWrap(true);
    // Never wider than the screen, whatever it says.
    LbTransferencia->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    LbTransferencia->setAlignment(Qt::AlignHCenter);
}

void TFormSelecionaTransferencia::montarLayout()
{
    auto* layout = new QVBoxLayout(corpo());
    layout->setContentsMargins(8, 10, 8, 8);
    layout->setSpacing(6);
    layout->addWidget(Label1);
    layout->addWidget(EditCodBarra);
    layout->addWidget(BtnBuscarTransferencia, 0, Qt::AlignHCenter);
    layout->addWidget(LbProcessando, 0, Qt::AlignHCenter);
    layout->addWidget(LbTransferencia);
    layout->addStretch();
}

void TFormSelecionaTransferencia::conectar()
{
    connect(EditCodBarra, &QLineEdit::returnPressed, this, [this] { EditCodBarraKeyDown(); });
    connect(BtnBuscarTransferencia, &QPushButton::clicked, this, [this] { BtnBuscarTransferenciaClick(); });
}

void TFormSelecionaTransferencia::FormCreate()
{
    platform::FocusColors::install(EditCodBarra, Cor::EditSemFoco, Cor::EditComFoco);
    LbProcessando->hide();
    LbTransferencia->hide();
    EditCodBarra->setFocus();
}

void TFormSelecionaTransferencia::EditCodBarraKeyDown()
{
    BtnBuscarTransferencia->click();
}

void TFormSelecionaTransferencia::BtnBuscarTransferenciaClick()
{
    const QString documento = EditCodBarra->text();
    EditCodBarra->clear();
    LbProcessando->show();
    platform::guarded([&] { buscar(documento); });
    EditCodBarra->setFocus();
    LbProcessando->hide();
}

void TFormSelecionaTransferencia::buscar(const QString& documento)
{
    if (Aparar(documento).isEmpty())
        return;

    Servidor::Resposta resposta
        = Servidor::BuscarTransferencia(LerConfig(Config::Filial), documento, m_dados.Operador().Usuario);
    if (!resposta) {
        platform::showMessage(TextoDaFalha(QStringLiteral("Não foi possivel buscar a transferência."), resposta));
        return;
    }

    const QString codigo = Trecho(resposta->get(QStringLiteral("result[0].fields.CodTransf")).asText());
    if (codigo == QLatin1String("0")) {
        mostrarResultado(QStringLiteral("Transferência não encontrada!"), Cor::Vermelho);
        return;
    }
    try {
        m_dados.CarregaTransferencia(*resposta);
    } catch (const std::exception& erro) {
        // The reason may hold a long reply path: it goes to a box that wraps it, the red line stays short.
        mostrarResultado(QStringLiteral("Transferência %1 não carregada.").arg(codigo), Cor::Vermelho);
        platform::showMessage(QStringLiteral("Não foi possivel carregar a transferência %1: %2")
                                  .arg(codigo, Trecho(QString::fromUtf8(erro.what()))));
        return;
    }
    resposta.reset();
    mostrarResultado(QStringLiteral("Transf: ") + codigo, Cor::VerdeEscuro);
    AbrirTela<TFormTransferencia>(m_dados);
}

void TFormSelecionaTransferencia::mostrarResultado(const QString& texto, const QColor& cor)
{
    LbTransferencia->setText(texto);
    pintarTexto(LbTransferencia, cor);
    LbTransferencia->show();
}
