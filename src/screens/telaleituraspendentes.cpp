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

TFormLeiturasPendentes::TFormLeiturasPendentes(TFilaLeituras& fila, QWidget* parent)
    : TFormPadrao(QStringLiteral("Leituras Pendentes"), parent)
    , m_fila(fila) {
    setObjectName(QStringLiteral("FormLeiturasPendentes"));
    criarControles();
    montarLayout();
    conectar();
    mostrarConexao();
}

void TFormLeiturasPendentes::criarControles() {
    dsLeituras = new platform::DataSource(this);
    dsLeituras->setObjectName(QStringLiteral("dsLeituras"));
    dsLeituras->setDataSet(&m_fila.cdsLeituras);

    BtnDescartar = adicionarBotaoTopo(QStringLiteral("BtnDescartar"), QStringLiteral("Descartar"), 70);
    BtnReenviar = adicionarBotaoTopo(QStringLiteral("BtnReenviar"), QStringLiteral("Reenviar"), 70);

    lbConexao = criar<QLabel>(corpo(), "lbConexao");
    lbConexao->setWordWrap(true);
    negrito(lbConexao);
    LinhaStatus = new TLinhaStatus(m_fila.Acompanhamento, corpo());

    GridLeituras = criar<platform::DBGrid>(corpo(), "GridLeituras");
    GridLeituras->setDataSource(dsLeituras);
    GridLeituras->addColumn(QStringLiteral("Etiqueta"), QStringLiteral("Etiqueta"), 70);
    GridLeituras->addColumn(QStringLiteral("Estado"), QStringLiteral("Estado"), 76);
    GridLeituras->addColumn(QStringLiteral("Mensagem"), QStringLiteral("Mensagem"), 300);
    GridLeituras->addColumn(QStringLiteral("Fluxo"), QStringLiteral("Fluxo"), 90);
    // A resend's refusal is to be checked, not taken as a plain one.
    const QString reenviada = TextoDoEstado(TFilaLeituras::Estado::Reenviada);
    GridLeituras->setRowColor([reenviada](platform::Dataset& leituras, int linha) {
        return leituras.valueAt(linha, leituras.columnIndex(QStringLiteral("Estado"))).toString() == reenviada
                   ? Cor::AmbarClaro
                   : QColor();
    });
}

void TFormLeiturasPendentes::montarLayout() {
    auto* layout = new QVBoxLayout(corpo());
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(lbConexao);
    layout->addWidget(LinhaStatus);
    layout->addWidget(GridLeituras, 1);
}

void TFormLeiturasPendentes::conectar() {
    connect(&m_fila, &TFilaLeituras::mudou, this, [this] { mostrarConexao(); });
    connect(BtnDescartar, &QPushButton::clicked, this,
            [this] { platform::guarded([this] { BtnDescartarClick(); }); });
    connect(BtnReenviar, &QPushButton::clicked, this,
            [this] { platform::guarded([this] { BtnReenviarClick(); }); });
}

void TFormLeiturasPendentes::mostrarConexao() {
    const int aguardando = m_fila.Aguardando();
    QString texto;
    if (m_fila.Guardando())
        texto = TextoDaGuarda(m_fila.MotivoDaGuarda(), aguardando, m_fila.NaoGravadas() == 0);
    else if (aguardando == 0)
        texto = QStringLiteral("Nenhuma leitura aguardando resposta");
    else
        texto = QStringLiteral("%1 leituras aguardando resposta").arg(aguardando);
    const QString aviso = m_fila.AvisoDoDiario();
    if (!aviso.isEmpty())
        texto += QLatin1Char('\n') + aviso;
    lbConexao->setText(texto);
    pintarTexto(lbConexao, m_fila.Guardando() || !aviso.isEmpty() ? Cor::Vermelho : QColor(Qt::black));
}

void TFormLeiturasPendentes::BtnDescartarClick() {
    platform::Dataset& leituras = m_fila.cdsLeituras;
    if (leituras.isEmpty())
        return;
    const qint64 numero = leituras.fieldByName(QStringLiteral("Numero")).asInteger();
    const QString etiqueta = leituras.fieldByName(QStringLiteral("Etiqueta")).asString();
    if (!m_fila.PodeDescartar(numero)) {
        platform::showMessage(QStringLiteral("Só uma leitura aguardando pode ser descartada."));
        return;
    }
    if (!platform::askQuestion(
            QStringLiteral("Descartar Leitura"),
            QStringLiteral("Descartar a leitura da etiqueta %1? Ela não será enviada ao servidor.")
                .arg(etiqueta)))
        return;
    if (!m_fila.Descarta(numero))
        platform::showMessage(QStringLiteral("A leitura já foi enviada e não pode mais ser descartada."));
}

void TFormLeiturasPendentes::BtnReenviarClick()
{
    platform::Dataset& leituras = m_fila.cdsLeituras;
    if (leituras.isEmpty())
        return;
    const qint64 numero = leituras.fieldByName(QStringLiteral("Numero")).asInteger();
    const QString etiqueta = leituras.fieldByName(QStringLiteral("Etiqueta")).asString();
    if (!m_fila.PodeReenviar(numero)) {
        platform::showMessage(QStringLiteral("Só uma leitura sem resposta do servidor pode ser reenviada."));
        return;
    }
    if (!platform::askQuestion(
            QStringLiteral("Reenviar Leitura"),
            QStringLiteral("Enviar de novo a leitura da etiqueta %1? O servidor pode já tê-la "
                           "recebido.")
                .arg(etiqueta)))
        return;
    m_fila.Reenvia(numero);
}
