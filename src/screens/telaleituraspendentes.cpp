/*
 * Shows the reads held in a queue and lets the operator drop or resend the chosen one. The screen
 * keeps no copy of them: the grid shows the queue's own model, and the text on top is rebuilt from
 * the queue each time it signals a change. Both buttons take the same path: find the chosen read,
 * keep its number, check that the action is allowed, ask, and then act by that number, since the
 * queue may change while the question is open.
 */
#include "telaleituraspendentes.h"

#include "aparencia.h"
#include "dialogs.h"
#include "errorhandler.h"
#include "grid.h"
#include "linhadestatus.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TelaLeiturasPendentes::TelaLeiturasPendentes(FilaLeituras& fila, QWidget* parent)
    : TelaPadrao(QStringLiteral("Leituras Pendentes"), parent)
    , m_fila(fila) {
    setObjectName(QStringLiteral("TelaLeiturasPendentes"));
    // The order matters: the layout and the connections use the controls made first, and
    // mostrarConexao() writes the first text, as the signal tells only of later changes.
    criarControles();
    montarLayout();
    conectar();
    mostrarConexao();
}

void TelaLeiturasPendentes::criarControles() {
    btnDescartar = adicionarAcao(QStringLiteral("btnDescartar"), QStringLiteral("Descartar"), Qt::Key_F1);
    btnReenviar = adicionarAcao(QStringLiteral("btnReenviar"), QStringLiteral("Reenviar"), Qt::Key_F2);

    lblConexao = criar<QLabel>(corpo(), "lblConexao");
    lblConexao->setWordWrap(true);
    negrito(lblConexao);
    // Follows the queue's own tracking with the default settings: a banner of at most 3 lines,
    // with the message as it was told.
    linhaStatus = new LinhaDeStatus(m_fila.acompanhamento, corpo());

    grdLeituras = criar<platform::Grid>(corpo(), "grdLeituras");
    grdLeituras->setModel(m_fila.vistaDasLeituras());
    grdLeituras->showColumns({{FilaLeituras::ColunaEtiqueta, 70},
                              {FilaLeituras::ColunaEstado, 76},
                              {FilaLeituras::ColunaMensagem, 300},
                              {FilaLeituras::ColunaFluxo, 90}});
    // A resend's refusal is to be checked, not taken as a plain one.
    grdLeituras->setRowColor([&fila = m_fila](int linha) {
        // The row is used directly as an index into leituras(), so the model's rows and that list
        // must keep the same order. A read in any other state gets an invalid QColor, which names
        // no colour.
        return fila.leituras().at(linha).estado == FilaLeituras::Estado::Reenviada ? Cor::LinhaAmbar
                                                                                   : QColor();
    });
    // Some read is always chosen while the list has one, as the buttons act on the chosen read.
    grdLeituras->selectSourceRow(0);
    // The arrow keys choose a read at once; F1 and F2 act on it.
    grdLeituras->setFocus();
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
    // Chooses the first new row only when nothing is chosen: with an empty list the selected row
    // is negative, so a read inserted at row 0 becomes the chosen one. Without the test, each
    // arrival would move the choice away from the read the operator is about to act on.
    connect(m_fila.vistaDasLeituras(), &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int primeira) {
                if (grdLeituras->selectedSourceRow() < 0)
                    grdLeituras->selectSourceRow(primeira);
            });
    connect(btnDescartar, &QPushButton::clicked, this,
            [this] { platform::guarded([this] { onBtnDescartarClicked(); }); });
    connect(btnReenviar, &QPushButton::clicked, this,
            [this] { platform::guarded([this] { onBtnReenviarClicked(); }); });
}

// Being kept is tested before the count, so its reason is told whatever the number. Otherwise 0
// waiting gives the "Nenhuma" text, and 3 waiting gives "3 leituras aguardando resposta".
void TelaLeiturasPendentes::mostrarConexao() {
    const int aguardando = m_fila.aguardando();
    QString texto;
    if (m_fila.guardando())
        texto = textoDaGuarda(m_fila.motivoDaGuarda(), aguardando, m_fila.naoGravadas() == 0);
    else if (aguardando == 0)
        texto = QStringLiteral("Nenhuma leitura aguardando resposta");
    else
        texto = QStringLiteral("%1 leituras aguardando resposta").arg(aguardando);
    // A notice goes on a line of its own under the text, and turns the whole label red even when
    // no reads are being kept.
    const QString aviso = m_fila.avisoDoDiario();
    if (!aviso.isEmpty())
        texto += QLatin1Char('\n') + aviso;
    lblConexao->setText(texto);
    pintarTexto(lblConexao, m_fila.guardando() || !aviso.isEmpty() ? Cor::TextoVermelho : QColor(Qt::black));
}

// Null when no row is chosen, which both buttons take as nothing to do. The pointer leads into the
// queue's list, so it must not be used once that list may have changed.
const FilaLeituras::Leitura* TelaLeiturasPendentes::escolhida() const {
    const int linha = grdLeituras->selectedSourceRow();
    return linha < 0 ? nullptr : &m_fila.leituras().at(linha);
}

void TelaLeiturasPendentes::onBtnDescartarClicked() {
    const FilaLeituras::Leitura* leitura = escolhida();
    if (!leitura)
        return;
    // Copied before the question opens; after the answer only this number is used, never the
    // pointer.
    const qint64 numero = leitura->numero;
    if (!m_fila.podeDescartar(numero)) {
        platform::showMessage(QStringLiteral("Só uma leitura aguardando pode ser descartada."));
        return;
    }
    if (!platform::askQuestion(
            QStringLiteral("Descartar Leitura"),
            QStringLiteral("Descartar a leitura da etiqueta %1? Ela não será enviada ao servidor.")
                .arg(leitura->etiqueta)))
        return;
    // Answered while the question was open, or dropped: the number tells, whatever row it is in now.
    if (!m_fila.descarta(numero))
        platform::showMessage(QStringLiteral("A leitura já foi enviada e não pode mais ser descartada."));
}

void TelaLeiturasPendentes::onBtnReenviarClicked() {
    const FilaLeituras::Leitura* leitura = escolhida();
    if (!leitura)
        return;
    const qint64 numero = leitura->numero;
    // Checked before asking, so that the operator is not asked to confirm something the queue
    // would not allow.
    if (!m_fila.podeReenviar(numero)) {
        platform::showMessage(QStringLiteral("Só uma leitura sem resposta do servidor pode ser reenviada."));
        return;
    }
    if (!platform::askQuestion(
            QStringLiteral("Reenviar Leitura"),
            QStringLiteral("Enviar de novo a leitura da etiqueta %1? O servidor pode já tê-la "
                           "recebido.")
                .arg(leitura->etiqueta)))
        return;
    // By number here too, as the read's row may have changed during the question.
    m_fila.reenvia(numero);
}
