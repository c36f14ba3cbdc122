#include "telaentradatunnel.h"

#include "aparencia.h"
#include "config.h"
#include "dadosdevolucao.h"
#include "datasource.h"
#include "errorhandler.h"
#include "grupolog.h"
#include "linhadestatus.h"
#include "telas.h"
#include "texto.h"
#include "leituraentradatunnel.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

TFormEntradaTunnel::TFormEntradaTunnel(TDadosDevolucao& dados, QWidget* parent)
    : TFormPadrao(QStringLiteral("Entrada no Tunnel"), parent)
    , m_dados(dados)
    , m_guarda(dados.Acompanhamento)
{
    setObjectName(QStringLiteral("FormEntradaTunnel"));
    criarControles();
    montarLayout();
    conectar();
    FormCreate();
}

void TFormEntradaTunnel::criarControles() {
    dsErros = new platform::DataSource(this);
    dsErros->setObjectName(QStringLiteral("dsErros"));
    dsErros->setDataSet(&m_dados.cdsErros);

    GroupBoxLocalizar = criar<QGroupBox>(corpo(), "GroupBoxLocalizar");
    GroupBoxLocalizar->setTitle(QStringLiteral("Etiqueta do Produto"));
    EditDevolucao = criar<QLineEdit>(GroupBoxLocalizar, "EditDevolucao");

    GroupErros = criarGrupoLog(corpo(), dsErros);
    // The log tells each verdict; the line says how many still wait, that the network is down, or that a
    // read was dropped as a repeat.
    LinhaStatus = new TLinhaStatus(m_dados.Acompanhamento, corpo(), TLinhaStatus::Forma::SoPendentes);

    TimerFoco = new QTimer(this);
    TimerFoco->setObjectName(QStringLiteral("TimerFoco"));
    TimerFoco->setInterval(1000);
}

void TFormEntradaTunnel::montarLayout() {
    auto* etiqueta = new QVBoxLayout(GroupBoxLocalizar);
    etiqueta->setContentsMargins(4, 4, 4, 4);
    etiqueta->addWidget(EditDevolucao);

    auto* layout = new QVBoxLayout(corpo());
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(GroupBoxLocalizar);
    layout->addWidget(LinhaStatus);
    layout->addWidget(GroupErros, 1);
}

void TFormEntradaTunnel::conectar() {
    connect(TimerFoco, &QTimer::timeout, this, [this] { TimerFocoTimer(); });
    connect(EditDevolucao, &QLineEdit::returnPressed, this, [this] { EditDevolucaoKeyDown(); });
}

void TFormEntradaTunnel::FormCreate() {
    m_dados.Abre(TDadosDevolucao::Fluxo::Tunnel);
    EditDevolucao->setFocus();
}

void TFormEntradaTunnel::showEvent(QShowEvent* evento) {
    TFormPadrao::showEvent(evento);
    FormShow();
}

void TFormEntradaTunnel::FormShow() {
    TimerFoco->start();
}

void TFormEntradaTunnel::TimerFocoTimer() {
    if (PodeReceberFoco(EditDevolucao) && !EditDevolucao->hasFocus())
        EditDevolucao->setFocus();
}

void TFormEntradaTunnel::EditDevolucaoKeyDown()
{
    if (!m_guarda.LeituraNova(EditDevolucao))
        return;
    const QString etiqueta = RegraVinteCaracteres(EditDevolucao->text());
    platform::guarded([&] { enviar(etiqueta); });
    EditDevolucao->clear();
    EditDevolucao->setFocus();
}

void TFormEntradaTunnel::enviar(const QString& etiqueta) {
    if (etiqueta.isEmpty())
        return;
    TReqEntradaTunnel requisicao;
    requisicao.Filial = LerConfig(Config::Filial);
    requisicao.Etiqueta = etiqueta;
    requisicao.Usuario = m_dados.Operador().Usuario;
    (new TProcessaEntrada(requisicao, m_dados))->start();
}

void TFormEntradaTunnel::BtnVoltarClick() {
    TimerFoco->stop();
    TFormPadrao::BtnVoltarClick();
}
