#include "telavereditos.h"

#include "aparencia.h"
#include "errorhandler.h"
#include "grid.h"
#include "texto.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// Goods come in quicker than on the other screens: the label box gets the focus back sooner.
constexpr int FocoAposUmSegundo = 1000;

} // namespace

TelaVereditos::TelaVereditos(const QString& titulo, DadosDevolucao& dados, DadosDevolucao::Fluxo fluxo,
                             const QString& tituloEtiqueta, QWidget* parent)
    : TelaLeitura(titulo, dados.acompanhamento, parent, FocoAposUmSegundo)
    , m_dados(dados) {
    criarControles(tituloEtiqueta, fluxo);
    montarLayout();
    connect(edtEtiqueta, &QLineEdit::returnPressed, this, [this] { processaEtiqueta(); });
    m_dados.abre(fluxo);
}

void TelaVereditos::criarControles(const QString& tituloEtiqueta, DadosDevolucao::Fluxo fluxo) {
    grpEtiqueta = criar<QGroupBox>(corpo(), "grpEtiqueta");
    grpEtiqueta->setTitle(tituloEtiqueta);
    edtEtiqueta = criar<QLineEdit>(grpEtiqueta, "edtEtiqueta");

    grpLog = criar<QGroupBox>(corpo(), "grpLog");
    grpLog->setTitle(QStringLiteral("Log"));
    auto* grdErros = criar<platform::Grid>(grpLog, "grdErros");
    grdErros->setModel(m_dados.log().vistaDo(fluxo, grdErros));
    grdErros->showColumns({{LogLeituras::ColunaMensagem, 215}});
    grdErros->setFollowsNewRows(true);
    grdErros->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The message is the whole line: it takes the grid's width, and wraps rather than being cut.
    grdErros->horizontalHeader()->setStretchLastSection(true);
    grdErros->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grdErros->setRowsFitText(true);
    grdErros->setRowColor(
        [&log = m_dados.log()](int linha) { return corDaLinha(log.linhas().at(linha).desfecho); });
    auto* log = new QVBoxLayout(grpLog);
    log->setContentsMargins(2, 0, 2, 1); // tight: the bar at the foot took some of the log's height
    log->addWidget(grdErros);

    // The log holds each verdict whole, and keeps the room it needs.
    linhaStatus = criarLinhaDeStatus(corpo(), 1);
}

void TelaVereditos::montarLayout() {
    m_linhaDaEtiqueta = new QHBoxLayout(grpEtiqueta);
    m_linhaDaEtiqueta->setContentsMargins(4, 1, 4, 2);
    m_linhaDaEtiqueta->setSpacing(4);
    m_linhaDaEtiqueta->addWidget(edtEtiqueta, 1);

    m_coluna = new QVBoxLayout(corpo());
    m_coluna->setContentsMargins(2, 2, 2, 2);
    m_coluna->setSpacing(2);
    m_coluna->addWidget(grpEtiqueta);
    m_coluna->addWidget(linhaStatus);
    m_coluna->addWidget(grpLog, 1);
}

void TelaVereditos::processaEtiqueta() {
    platform::guarded([this] {
        if (!aceitaLeitura())
            return;
        const QString etiqueta = regraVinteCaracteres(edtEtiqueta->text());
        if (!etiqueta.isEmpty())
            enviar(etiqueta);
    });
    edtEtiqueta->clear();
    edtEtiqueta->setFocus();
}

QLineEdit* TelaVereditos::caixaDeLeitura() const {
    return edtEtiqueta;
}
