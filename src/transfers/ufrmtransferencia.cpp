/*
 * Validates the labels of the transfer held in the global DMDados. Two data sources tie the
 * controls to its datasets, one for the transfer's header and counters, one for its labels, so the
 * boxes and the grid follow the current records without code here. A scan is located in the label
 * dataset, which also supplies the movement number, and is then handed to a
 * TProcessaTransferencia. A timer keeps returning the focus to the scan box.
 */
#include "ufrmtransferencia.h"

#include "componentes.h"
#include "datasource.h"
#include "dbedit.h"
#include "dbgrid.h"
#include "dbtext.h"
#include "dialogs.h"
#include "errorhandler.h"
#include "udmdados.h"
#include "ufuncoes.h"
#include "uthreadtransferencia.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Makes a box that displays one column of a dataset's current record.
platform::DBEdit* campo(QWidget* pai, const char* nome, platform::DataSource* fonte, const char* coluna)
{
    auto* edit = criar<platform::DBEdit>(pai, nome);
    edit->setDataSource(fonte);
    edit->setDataField(QString::fromLatin1(coluna));
    QPalette paleta = edit->palette();
    // Painting the base in the form's background colour makes the box look like display text, not
    // like a place to type.
    paleta.setColor(QPalette::Base, TFormPadrao::corDeFundo());
    edit->setPalette(paleta);
    // Without focus the box cannot take the keys of a scan meant for editDocumentoDevolucao.
    edit->setFocusPolicy(Qt::NoFocus);
    return edit;
}

// The bold counterpart of campo for the totals: bound to a column in the same way, but a text
// instead of a box.
platform::DBText* contador(QWidget* pai, const char* nome, platform::DataSource* fonte, const char* coluna)
{
    auto* texto = criar<platform::DBText>(pai, nome);
    texto->setDataSource(fonte);
    texto->setDataField(QString::fromLatin1(coluna));
    negrito(texto);
    return texto;
}

} // namespace

TFormTransferencia::TFormTransferencia(QWidget* parent)
    : TFormPadrao(QStringLiteral("Transferência"), parent)
{
    setObjectName(QStringLiteral("FormTransferencia"));
    dsTransferencia = new platform::DataSource(this);
    dsTransferencia->setObjectName(QStringLiteral("dsTransferencia"));
    dsTransferenciaItem = new platform::DataSource(this);
    dsTransferenciaItem->setObjectName(QStringLiteral("dsTransferenciaItem"));
    // The header and the labels are separate datasets; each control below picks the source that
    // holds its column.
    dsTransferencia->setDataSet(&DMDados->cdsTransferencia);
    dsTransferenciaItem->setDataSet(&DMDados->cdsTransferenciaItens);

    GroupBoxLocalizar1 = criar<QGroupBox>(corpo(), "GroupBoxLocalizar1");
    GroupBoxLocalizar1->setTitle(QStringLiteral("Etiquetas Transferidas"));
    editDocumentoDevolucao = criar<QLineEdit>(GroupBoxLocalizar1, "editDocumentoDevolucao");
    Label4 = criarRotulo(GroupBoxLocalizar1, "Label4", QStringLiteral("Doc."));
    DBEdit3 = campo(GroupBoxLocalizar1, "DBEdit3", dsTransferencia, "CodTransf");
    Label3 = criarRotulo(GroupBoxLocalizar1, "Label3", QStringLiteral("Prod."));
    DBEdit1 = campo(GroupBoxLocalizar1, "DBEdit1", dsTransferenciaItem, "CodItem");
    DBEdit2 = campo(GroupBoxLocalizar1, "DBEdit2", dsTransferenciaItem, "NomeItem");
    // The narrow code leaves the rest of the row to the product's name.
    DBEdit1->setFixedWidth(60);

    auto* grade = new QGridLayout(GroupBoxLocalizar1);
    grade->setContentsMargins(4, 4, 4, 4);
    grade->setHorizontalSpacing(3);
    grade->setVerticalSpacing(2);
    grade->addWidget(editDocumentoDevolucao, 0, 0, 1, 3);
    grade->addWidget(Label4, 1, 0);
    grade->addWidget(DBEdit3, 1, 1, 1, 2);
    grade->addWidget(Label3, 2, 0);
    grade->addWidget(DBEdit1, 2, 1);
    grade->addWidget(DBEdit2, 2, 2);

    DBGrid1 = criar<platform::DBGrid>(corpo(), "DBGrid1");
    DBGrid1->setDataSource(dsTransferenciaItem);
    DBGrid1->addColumn(QStringLiteral("NSU"), QStringLiteral("Emb_Codigo"), 60);
    DBGrid1->addColumn(QStringLiteral("OK"), QStringLiteral("Verificado"), 35);
    DBGrid1->addColumn(QStringLiteral("Dt Verficado"), QStringLiteral("DataVerficado"), 73);
    DBGrid1->addColumn(QStringLiteral("Usr Verificação"), QStringLiteral("UsuarioVerificado"), 85);
    // Keeps the keyboard in the scan box even after the grid is tapped.
    DBGrid1->setFocusPolicy(Qt::NoFocus);

    Panel1 = criar<QWidget>(corpo(), "Panel1");
    Panel1->setFixedHeight(40);
    Label1 = criarRotulo(Panel1, "Label1", QStringLiteral("Qtd Transferida:"));
    DBText1 = contador(Panel1, "DBText1", dsTransferencia, "Qtd_Transferencia");
    Label2 = criarRotulo(Panel1, "Label2", QStringLiteral("Qtd Verificada:"));
    DBText2 = contador(Panel1, "DBText2", dsTransferencia, "Qtd_Validado");
    auto* contadores = new QGridLayout(Panel1);
    contadores->setContentsMargins(6, 2, 6, 2);
    contadores->setVerticalSpacing(0);
    contadores->addWidget(Label1, 0, 0);
    contadores->addWidget(DBText1, 0, 1);
    contadores->addWidget(Label2, 1, 0);
    contadores->addWidget(DBText2, 1, 1);
    contadores->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(corpo());
    layout->setContentsMargins(2, 2, 2, 0);
    layout->setSpacing(2);
    layout->addWidget(GroupBoxLocalizar1);
    // The grid takes the spare height between the group box and the fixed 40-pixel panel.
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(Panel1);

    TimerFoco = new QTimer(this);
    TimerFoco->setObjectName(QStringLiteral("TimerFoco"));
    // A focus lost to another control comes back within about a second and a half.
    TimerFoco->setInterval(1500);
    connect(TimerFoco, &QTimer::timeout, this, [this] { TimerFocoTimer(); });
    connect(editDocumentoDevolucao, &QLineEdit::returnPressed, this, [this] { editDocumentoDevolucaoKeyDown(); });
    // Last, because it starts the timer and focuses the box, both created above.
    FormCreate();
}

void TFormTransferencia::FormCreate()
{
    TimerFoco->start();
    editDocumentoDevolucao->setFocus();
}

void TFormTransferencia::TimerFocoTimer()
{
    // A disabled or hidden box is passed over; the timer keeps running and tries again at its next
    // tick.
    if (editDocumentoDevolucao->isEnabled() && editDocumentoDevolucao->isVisible())
        editDocumentoDevolucao->setFocus();
}

void TFormTransferencia::editDocumentoDevolucaoKeyDown()
{
    ValidaEtiqueta();
}

// Reads the text before sending and clears it afterwards on success and refusal alike, so two
// scans never run together in the box.
void TFormTransferencia::ValidaEtiqueta()
{
    const QString etiqueta = editDocumentoDevolucao->text();
    platform::guarded([&] { enviar(etiqueta); });
    editDocumentoDevolucao->clear();
    editDocumentoDevolucao->setFocus();
}

void TFormTransferencia::enviar(const QString& etiqueta)
{
    if (Aparar(etiqueta).isEmpty()) {
        platform::showMessage(QStringLiteral("Informe a etiqueta!"));
        return;
    }

    // Separates two failures: text that is not a label number raises DatasetError, while a valid
    // number outside this transfer comes back as false. Each has its own message, and neither
    // reaches the server.
    bool encontrada = false;
    try {
        encontrada = DMDados->LocalizaEtiquetaTransferencia(etiqueta);
    } catch (const platform::DatasetError&) {
        platform::showMessage(QStringLiteral("Etiqueta inválida: \"%1\" não é um número de etiqueta.").arg(etiqueta));
        return;
    }
    if (!encontrada) {
        platform::showMessage(QStringLiteral("Etiqueta: ") + etiqueta
                              + QStringLiteral(" não pertence a essa transferência!"));
        return;
    }

    // The request takes copies of all it needs, so later moves of the dataset cursors do not
    // change what is sent.
    TReqTransferencia requisicao;
    requisicao.Filial = LerConfig(Config::Filial);
    requisicao.CodTransf = DMDados->cdsTransferencia.fieldByName(QStringLiteral("CodTransf")).asString();
    // Sent as scanned; the trimmed form serves just for the blank check above.
    requisicao.Etiqueta = etiqueta;
    // Reads the current record of the labels, so it depends on the successful lookup above having
    // placed the cursor on the scanned label. Nothing may move that cursor in between.
    requisicao.BNI_IDMOV = DMDados->cdsTransferenciaItens.fieldByName(QStringLiteral("BNI_IDMOV")).asInteger();
    requisicao.Usuario = DMDados->Permissoes.Usuario;
    (new TProcessaTransferencia(requisicao))->start();
}
