#include "telaentradatunnel.h"

#include "aparencia.h"
#include "config.h"
#include "dadosdevolucao.h"
#include "datasource.h"
#include "errorhandler.h"
#include "grupolog.h"
#include "leituraentradatunnel.h"
#include "linhadestatus.h"
#include "telas.h"
#include "texto.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

TelaEntradaTunnel::TelaEntradaTunnel(DadosDevolucao& dados, QWidget* parent)
    : TelaPadrao(QStringLiteral("Entrada no Tunnel"), parent)
    , m_dados(dados)
    , m_guarda(dados.acompanhamento) {
    setObjectName(QStringLiteral("TelaEntradaTunnel"));
    criarControles();
    montarLayout();
    conectar();
    preparar();
}

void TelaEntradaTunnel::criarControles() {
    dsErros = new platform::DataSource(this);
    dsErros->setObjectName(QStringLiteral("dsErros"));
    dsErros->setDataSet(&m_dados.tabelaErros);

    grpEtiqueta = criar<QGroupBox>(corpo(), "grpEtiqueta");
    grpEtiqueta->setTitle(QStringLiteral("Etiqueta do Produto"));
    edtEtiqueta = criar<QLineEdit>(grpEtiqueta, "edtEtiqueta");

    grpLog = criarGrupoLog(corpo(), dsErros);
    // The log tells each verdict; the line says how many still wait, that the network is down, or that a
    // read was dropped as a repeat.
    linhaStatus = new LinhaDeStatus(m_dados.acompanhamento, corpo(), LinhaDeStatus::Forma::SoPendentes);

    timerFoco = new QTimer(this);
    timerFoco->setObjectName(QStringLiteral("timerFoco"));
    timerFoco->setInterval(1000);
}

void TelaEntradaTunnel::montarLayout() {
    auto* etiqueta = new QVBoxLayout(grpEtiqueta);
    etiqueta->setContentsMargins(4, 4, 4, 4);
    etiqueta->addWidget(edtEtiqueta);

    auto* layout = new QVBoxLayout(corpo());
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(grpEtiqueta);
    layout->addWidget(linhaStatus);
    layout->addWidget(grpLog, 1);
}

void TelaEntradaTunnel::conectar() {
    connect(timerFoco, &QTimer::timeout, this, [this] { onTimerFocoTimeout(); });
    connect(edtEtiqueta, &QLineEdit::returnPressed, this, [this] { onEdtEtiquetaReturnPressed(); });
}

void TelaEntradaTunnel::preparar() {
    m_dados.abre(DadosDevolucao::Fluxo::Tunnel);
    edtEtiqueta->setFocus();
}

void TelaEntradaTunnel::showEvent(QShowEvent* evento) {
    TelaPadrao::showEvent(evento);
    aoMostrar();
}

void TelaEntradaTunnel::aoMostrar() {
    timerFoco->start();
}

void TelaEntradaTunnel::onTimerFocoTimeout() {
    if (podeReceberFoco(edtEtiqueta) && !edtEtiqueta->hasFocus())
        edtEtiqueta->setFocus();
}

void TelaEntradaTunnel::onEdtEtiquetaReturnPressed() {
    if (!m_guarda.leituraNova(edtEtiqueta))
        return;
    const QString etiqueta = regraVinteCaracteres(edtEtiqueta->text());
    platform::guarded([&] { enviar(etiqueta); });
    edtEtiqueta->clear();
    edtEtiqueta->setFocus();
}

void TelaEntradaTunnel::enviar(const QString& etiqueta) {
    if (etiqueta.isEmpty())
        return;
    RequisicaoEntradaTunnel requisicao;
    requisicao.filial = lerConfig(Config::Filial);
    requisicao.etiqueta = etiqueta;
    requisicao.usuario = m_dados.operador().usuario;
    (new LeituraEntradaTunnel(requisicao, m_dados))->start();
}

void TelaEntradaTunnel::onBtnVoltarClicked() {
    timerFoco->stop();
    TelaPadrao::onBtnVoltarClicked();
}
