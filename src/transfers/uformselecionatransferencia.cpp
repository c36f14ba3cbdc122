/*
 * Finds a transfer by its document number and opens its validation. Enter and the button meet in
 * BtnBuscarTransferenciaClick, which calls buscar inside platform::guarded. The reply is loaded
 * into the global DMDados, and the validation form is opened without arguments because it reads
 * its data from there.
 */
#include "uformselecionatransferencia.h"

#include "colors.h"
#include "componentes.h"
#include "dialogs.h"
#include "errorhandler.h"
#include "focuscolors.h"
#include "udmdados.h"
#include "ufrmtransferencia.h"
#include "ufuncoes.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QColor SemFoco = platform::colorFromBgr(14081790);
const QColor ComFoco = platform::colorFromBgr(14089959);
// In BGR order the low byte is red and the next one green: 32768 is 0x008000, a green of 128, and
// 255 on the line below is pure red.
const QColor VerdeEscuro = platform::colorFromBgr(32768);
const QColor Vermelho = platform::colorFromBgr(255);

QFont arial(int pixels, bool negrito)
{
    QFont fonte(QStringLiteral("Arial"));
    // The size is in pixels, not points, so the text keeps its proportion to the fixed pixel sizes
    // used in this form.
    fonte.setPixelSize(pixels);
    fonte.setBold(negrito);
    return fonte;
}

} // namespace

TFormSelecionaTransferencia::TFormSelecionaTransferencia(QWidget* parent)
    : TFormPadrao(QStringLiteral("Selecionar Transferência"), parent)
{
    setObjectName(QStringLiteral("FormSelecionaTransferencia"));

    Label1 = criarRotulo(corpo(), "Label1", QStringLiteral("Digite o Nr. Doc. Transferência:"));
    EditCodBarra = criar<QLineEdit>(corpo(), "EditCodBarra");
    EditCodBarra->setFont(arial(16, false));
    BtnBuscarTransferencia = criar<QPushButton>(corpo(), "BtnBuscarTransferencia");
    BtnBuscarTransferencia->setText(QStringLiteral("Buscar Transferência"));
    BtnBuscarTransferencia->setFixedSize(178, 48);
    // Enter already clicks the button through returnPressed; as an auto-default button in a dialog
    // it could be pressed a second time.
    BtnBuscarTransferencia->setAutoDefault(false);
    LbProcessando = criarRotulo(corpo(), "LbProcessando", QStringLiteral("Processando...."));
    LbProcessando->setFont(arial(19, true));
    LbProcessando->setStyleSheet(QStringLiteral("color: black;"));
    LbTransferencia = criar<QLabel>(corpo(), "LbTransferencia");
    LbTransferencia->setFont(arial(19, true));

    auto* layout = new QVBoxLayout(corpo());
    layout->setContentsMargins(8, 10, 8, 8);
    layout->setSpacing(6);
    layout->addWidget(Label1);
    layout->addWidget(EditCodBarra);
    layout->addWidget(BtnBuscarTransferencia, 0, Qt::AlignHCenter);
    layout->addWidget(LbProcessando, 0, Qt::AlignHCenter);
    layout->addWidget(LbTransferencia, 0, Qt::AlignHCenter);
    layout->addStretch();

    connect(EditCodBarra, &QLineEdit::returnPressed, this, [this] { EditCodBarraKeyDown(); });
    connect(BtnBuscarTransferencia, &QPushButton::clicked, this, [this] { BtnBuscarTransferenciaClick(); });
    // Called after the layout and connections, as it hides labels and sets the focus on widgets
    // that must already exist.
    FormCreate();
}

void TFormSelecionaTransferencia::FormCreate()
{
    platform::FocusColors::install(EditCodBarra, SemFoco, ComFoco);
    LbProcessando->hide();
    LbTransferencia->hide();
    EditCodBarra->setFocus();
}

void TFormSelecionaTransferencia::EditCodBarraKeyDown()
{
    // click() runs the same handler as a tap and does nothing while the button is disabled.
    BtnBuscarTransferencia->click();
}

void TFormSelecionaTransferencia::BtnBuscarTransferenciaClick()
{
    // Copied before clear(), which would otherwise leave nothing to search for.
    const QString documento = EditCodBarra->text();
    EditCodBarra->clear();
    LbProcessando->show();
    platform::guarded([&] { buscar(documento); });
    EditCodBarra->setFocus();
    LbProcessando->hide();
}

void TFormSelecionaTransferencia::buscar(const QString& documento)
{
    // Spaces alone count as empty and end the search without a message.
    if (Aparar(documento).isEmpty())
        return;

    Servidor::Resposta resposta;
    // An exception from the search becomes an empty reply, so both kinds of failure reach the
    // single message below.
    try {
        resposta = Servidor::BuscarTransferencia(LerConfig(Config::Filial), documento, DMDados->Permissoes.Usuario);
    } catch (const std::exception&) {
        resposta.reset();
    }
    if (!resposta) {
        platform::showMessage(QStringLiteral("Não foi possivel buscar a transferência. Verifique Wireless."));
        return;
    }

    const QString codigo = resposta->get(QStringLiteral("result[0].fields.CodTransf")).asText();
    // Code "0" is the server's answer for an unknown document; stopping here keeps such a reply
    // from being loaded.
    if (codigo == QLatin1String("0")) {
        mostrarResultado(QStringLiteral("Transferência não encontrada!"), Vermelho);
        return;
    }
    mostrarResultado(QStringLiteral("Transf: ") + codigo, VerdeEscuro);
    // Must precede AbrirTela: the validation form binds to the datasets of DMDados as soon as it
    // is built.
    DMDados->CarregaTransferencia(*resposta);
    // Frees the reply now that its data is loaded, before the next form opens.
    resposta.reset();
    AbrirTela<TFormTransferencia>();
}

void TFormSelecionaTransferencia::mostrarResultado(const QString& texto, const QColor& cor)
{
    LbTransferencia->setText(texto);
    // name() gives the colour as #rrggbb, so the dark green becomes "color: #008000;".
    LbTransferencia->setStyleSheet(QStringLiteral("color: %1;").arg(cor.name()));
    LbTransferencia->show();
}
