#include "telatransferencia.h"

#include "aparencia.h"
#include "config.h"
#include "dadostransferencia.h"
#include "datasource.h"
#include "dbedit.h"
#include "dbgrid.h"
#include "dbtext.h"
#include "errorhandler.h"
#include "linhadestatus.h"
#include "texto.h"
#include "leituratransferencia.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

TFormTransferencia::TFormTransferencia(TDadosTransferencia& dados, QWidget* parent)
    : TFormPadrao(QStringLiteral("Transferência"), parent)
    , m_dados(dados) {
    setObjectName(QStringLiteral("FormTransferencia"));
    criarControles();
    montarLayout();
    conectar();
    FormCreate();
}

void TFormTransferencia::criarControles() {
    dsTransferencia = new platform::DataSource(this);
    dsTransferencia->setObjectName(QStringLiteral("dsTransferencia"));
    dsTransferencia->setDataSet(&m_dados.cdsTransferencia);
    dsTransferenciaItem = new platform::DataSource(this);
    dsTransferenciaItem->setObjectName(QStringLiteral("dsTransferenciaItem"));
    dsTransferenciaItem->setDataSet(&m_dados.cdsTransferenciaItens);

    GroupBoxLocalizar1 = criar<QGroupBox>(corpo(), "GroupBoxLocalizar1");
    GroupBoxLocalizar1->setTitle(QStringLiteral("Etiquetas Transferidas"));
    editDocumentoDevolucao = criar<QLineEdit>(GroupBoxLocalizar1, "editDocumentoDevolucao");
    Label4 = criarRotulo(GroupBoxLocalizar1, "Label4", QStringLiteral("Doc."));
    DBEdit3 = criarCampo(GroupBoxLocalizar1, "DBEdit3", dsTransferencia, "CodTransf");
    Label3 = criarRotulo(GroupBoxLocalizar1, "Label3", QStringLiteral("Prod."));
    DBEdit1 = criarCampo(GroupBoxLocalizar1, "DBEdit1", dsTransferenciaItem, "CodItem");
    DBEdit1->setFixedWidth(60);
    DBEdit2 = criarCampo(GroupBoxLocalizar1, "DBEdit2", dsTransferenciaItem, "NomeItem");

    LinhaStatus = new TLinhaStatus(m_dados.Acompanhamento, corpo());

    DBGrid1 = criar<platform::DBGrid>(corpo(), "DBGrid1");
    DBGrid1->setDataSource(dsTransferenciaItem);
    DBGrid1->addColumn(QStringLiteral("NSU"), QStringLiteral("Emb_Codigo"), 60);
    DBGrid1->addColumn(QStringLiteral("OK"), QStringLiteral("Verificado"), 35);
    DBGrid1->addColumn(QStringLiteral("Dt Verficado"), QStringLiteral("DataVerficado"), 73);
    DBGrid1->addColumn(QStringLiteral("Usr Verificação"), QStringLiteral("UsuarioVerificado"), 85);
    DBGrid1->setFocusPolicy(Qt::NoFocus);

    Panel1 = criar<QWidget>(corpo(), "Panel1");
    Panel1->setFixedHeight(40);
    Label1 = criarRotulo(Panel1, "Label1", QStringLiteral("Qtd Transferida:"));
    DBText1 = criarTextoNegrito(Panel1, "DBText1", dsTransferencia, "Qtd_Transferencia");
    Label2 = criarRotulo(Panel1, "Label2", QStringLiteral("Qtd Verificada:"));
    DBText2 = criarTextoNegrito(Panel1, "DBText2", dsTransferencia, "Qtd_Validado");

    TimerFoco = new QTimer(this);
    TimerFoco->setObjectName(QStringLiteral("TimerFoco"));
    TimerFoco->setInterval(1500);
}

void TFormTransferencia::montarLayout() {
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
    layout->addWidget(LinhaStatus);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(Panel1);
}

void TFormTransferencia::conectar() {
    connect(TimerFoco, &QTimer::timeout, this, [this] { TimerFocoTimer(); });
    connect(editDocumentoDevolucao, &QLineEdit::returnPressed, this,
            [this] { editDocumentoDevolucaoKeyDown(); });
}

void TFormTransferencia::FormCreate() {
    TimerFoco->start();
    editDocumentoDevolucao->setFocus();
}

void TFormTransferencia::TimerFocoTimer() {
    if (editDocumentoDevolucao->isEnabled() && editDocumentoDevolucao->isVisible())
        editDocumentoDevolucao->setFocus();
}

void TFormTransferencia::editDocumentoDevolucaoKeyDown() {
    ValidaEtiqueta();
}

void TFormTransferencia::ValidaEtiqueta() {
    const QString etiqueta = editDocumentoDevolucao->text();
    platform::guarded([&] { enviar(etiqueta); });
    editDocumentoDevolucao->clear();
    editDocumentoDevolucao->setFocus();
}

// A label refused here, before the server: the line and the sound as for any refusal. No box: the
// scan that follows would go into it.
void TFormTransferencia::recusar(const QString& motivo) {
    m_dados.Acompanhamento.Informa(TAcompanhamentoLeituras::Desfecho::Recusada, motivo);
}

void TFormTransferencia::enviar(const QString& etiqueta) {
    if (Aparar(etiqueta).isEmpty()) {
        recusar(QStringLiteral("Informe a etiqueta!"));
        return;
    }

    switch (m_dados.LocalizaEtiqueta(etiqueta)) {
    case TDadosTransferencia::Leitura::NaoENumero:
        recusar(QStringLiteral("Etiqueta inválida: \"%1\" não é um número de etiqueta.").arg(etiqueta));
        return;
    case TDadosTransferencia::Leitura::ForaDaTransferencia:
        recusar(QStringLiteral("Etiqueta: ") + etiqueta +
                QStringLiteral(" não pertence a essa transferência!"));
        return;
    case TDadosTransferencia::Leitura::DaTransferencia:
        break;
    }

    TReqTransferencia requisicao;
    requisicao.Filial = LerConfig(Config::Filial);
    requisicao.CodTransf = m_dados.CodTransf();
    requisicao.Etiqueta = etiqueta;
    requisicao.BNI_IDMOV = m_dados.IdMovimentoAtual();
    requisicao.Usuario = m_dados.Operador().Usuario;
    (new TProcessaTransferencia(requisicao, m_dados))->start();
}
