#include "telaleituraspendentes.h"

#include "aparencia.h"
#include "datasource.h"
#include "dbgrid.h"
#include "dialogs.h"
#include "errorhandler.h"
#include "filaleituras.h"
#include "linhadestatus.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TelaLeiturasPendentes::TelaLeiturasPendentes(FilaLeituras& fila, QWidget* parent)
    : TelaPadrao(QStringLiteral("Leituras Pendentes"), parent)
    , m_fila(fila) {
    setObjectName(QStringLiteral("TelaLeiturasPendentes"));
    criarControles();
    montarLayout();
    conectar();
    mostrarConexao();
}

void TelaLeiturasPendentes::criarControles() {
    dsLeituras = new platform::DataSource(this);
    dsLeituras->setObjectName(QStringLiteral("dsLeituras"));
    dsLeituras->setDataSet(&m_fila.tabelaLeituras);

    btnDescartar = adicionarBotaoTopo(QStringLiteral("btnDescartar"), QStringLiteral("Descartar"), 70);
    btnReenviar = adicionarBotaoTopo(QStringLiteral("btnReenviar"), QStringLiteral("Reenviar"), 70);

    lblConexao = criar<QLabel>(corpo(), "lblConexao");
    lblConexao->setWordWrap(true);
    negrito(lblConexao);
    linhaStatus = new LinhaDeStatus(m_fila.acompanhamento, corpo());

    grdLeituras = criar<platform::DBGrid>(corpo(), "grdLeituras");
    grdLeituras->setDataSource(dsLeituras);
    grdLeituras->addColumn(QStringLiteral("Etiqueta"), QStringLiteral("Etiqueta"), 70);
    grdLeituras->addColumn(QStringLiteral("Estado"), QStringLiteral("Estado"), 76);
    grdLeituras->addColumn(QStringLiteral("Mensagem"), QStringLiteral("Mensagem"), 300);
    grdLeituras->addColumn(QStringLiteral("Fluxo"), QStringLiteral("Fluxo"), 90);
    // A resend's refusal is to be checked, not taken as a plain one.
    const QString reenviada = textoDoEstado(FilaLeituras::Estado::Reenviada);
    grdLeituras->setRowColor([reenviada](platform::Dataset& leituras, int linha) {
        return leituras.valueAt(linha, leituras.columnIndex(QStringLiteral("Estado"))).toString() == reenviada
                   ? Cor::AmbarClaro
                   : QColor();
    });
}

void TelaLeiturasPendentes::montarLayout() {
    auto* layout = new QVBoxLayout(corpo());
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(lblConexao);
    layout->addWidget(linhaStatus);
    layout->addWidget(grdLeituras, 1);
}

void TelaLeiturasPendentes::conectar() {
    connect(&m_fila, &FilaLeituras::mudou, this, [this] { mostrarConexao(); });
    connect(btnDescartar, &QPushButton::clicked, this,
            [this] { platform::guarded([this] { onBtnDescartarClicked(); }); });
    connect(btnReenviar, &QPushButton::clicked, this,
            [this] { platform::guarded([this] { onBtnReenviarClicked(); }); });
}

void TelaLeiturasPendentes::mostrarConexao() {
    const int aguardando = m_fila.aguardando();
    QString texto;
    if (m_fila.guardando())
        texto = textoDaGuarda(m_fila.motivoDaGuarda(), aguardando, m_fila.naoGravadas() == 0);
    else if (aguardando == 0)
        texto = QStringLiteral("Nenhuma leitura aguardando resposta");
    else
        texto = QStringLiteral("%1 leituras aguardando resposta").arg(aguardando);
    const QString aviso = m_fila.avisoDoDiario();
    if (!aviso.isEmpty())
        texto += QLatin1Char('\n') + aviso;
    lblConexao->setText(texto);
    pintarTexto(lblConexao, m_fila.guardando() || !aviso.isEmpty() ? Cor::Vermelho : QColor(Qt::black));
}

void TelaLeiturasPendentes::onBtnDescartarClicked() {
    platform::Dataset& leituras = m_fila.tabelaLeituras;
    if (leituras.isEmpty())
        return;
    const qint64 numero = leituras.fieldByName(QStringLiteral("Numero")).asInteger();
    const QString etiqueta = leituras.fieldByName(QStringLiteral("Etiqueta")).asString();
    if (!m_fila.podeDescartar(numero)) {
        platform::showMessage(QStringLiteral("Só uma leitura aguardando pode ser descartada."));
        return;
    }
    if (!platform::askQuestion(
            QStringLiteral("Descartar Leitura"),
            QStringLiteral("Descartar a leitura da etiqueta %1? Ela não será enviada ao servidor.")
                .arg(etiqueta)))
        return;
    if (!m_fila.descarta(numero))
        platform::showMessage(QStringLiteral("A leitura já foi enviada e não pode mais ser descartada."));
}

void TelaLeiturasPendentes::onBtnReenviarClicked() {
    platform::Dataset& leituras = m_fila.tabelaLeituras;
    if (leituras.isEmpty())
        return;
    const qint64 numero = leituras.fieldByName(QStringLiteral("Numero")).asInteger();
    const QString etiqueta = leituras.fieldByName(QStringLiteral("Etiqueta")).asString();
    if (!m_fila.podeReenviar(numero)) {
        platform::showMessage(QStringLiteral("Só uma leitura sem resposta do servidor pode ser reenviada."));
        return;
    }
    if (!platform::askQuestion(
            QStringLiteral("Reenviar Leitura"),
            QStringLiteral("Enviar de novo a leitura da etiqueta %1? O servidor pode já tê-la "
                           "recebido.")
                .arg(etiqueta)))
        return;
    m_fila.reenvia(numero);
}
