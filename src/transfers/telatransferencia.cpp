/*
 * Validates the labels of the loaded transfer one scan at a time. A scan is checked locally
 * against DadosTransferencia, its row is selected in the grid, and a LeituraTransferencia is
 * started with copies of what the server needs. The screen does not wait for the reply: the box is
 * cleared at once for the next scan. Header changes come back through the cabecalhoMudou signal,
 * and the selected grid row decides which product is shown.
 */
#include "telatransferencia.h"

#include "aparencia.h"
#include "config.h"
#include "dadostransferencia.h"
#include "errorhandler.h"
#include "grid.h"
#include "leituratransferencia.h"
#include "texto.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

// The base class is built before m_dados is set, so it takes acompanhamento from the parameter.
TelaTransferencia::TelaTransferencia(DadosTransferencia& dados, QWidget* parent)
    : TelaLeitura(QStringLiteral("Transferência"), dados.acompanhamento, parent)
    , m_dados(dados) {
    setObjectName(QStringLiteral("TelaTransferencia"));
    // The widgets must exist before they are laid out and connected, and preparar comes last
    // because it selects a row and expects the connections to be in place.
    criarControles();
    montarLayout();
    conectar();
    preparar();
}

void TelaTransferencia::criarControles() {
    grpEtiqueta = criar<QGroupBox>(corpo(), "grpEtiqueta");
    grpEtiqueta->setTitle(QStringLiteral("Etiquetas Transferidas"));
    edtEtiqueta = criar<QLineEdit>(grpEtiqueta, "edtEtiqueta");
    lblDocumento = criarRotulo(grpEtiqueta, "lblDocumento", QStringLiteral("Doc."));
    edtCodTransf = criarCampo(grpEtiqueta, "edtCodTransf");
    lblProduto = criarRotulo(grpEtiqueta, "lblProduto", QStringLiteral("Prod."));
    edtCodItem = criarCampo(grpEtiqueta, "edtCodItem");
    edtCodItem->setFixedWidth(60);
    edtNomeItem = criarCampo(grpEtiqueta, "edtNomeItem");

    linhaStatus = criarLinhaDeStatus(corpo());

    grdEtiquetas = criar<platform::Grid>(corpo(), "grdEtiquetas");
    // The grid reads the model owned by the transfer data, so it needs no copy of the labels here.
    grdEtiquetas->setModel(m_dados.modeloDasEtiquetas());
    grdEtiquetas->showColumns({{DadosTransferencia::ColunaNsu, 60},
                               {DadosTransferencia::ColunaVerificado, 35},
                               {DadosTransferencia::ColunaDataVerificado, 73},
                               {DadosTransferencia::ColunaUsuarioVerificado, 85}});

    pnlContadores = criar<QWidget>(corpo(), "pnlContadores");
    // A fixed vertical policy keeps the counters at their natural height and leaves spare room to
    // the grid.
    pnlContadores->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    lblQtdTransferida = criarRotulo(pnlContadores, "lblQtdTransferida", QStringLiteral("Qtd Transferida:"));
    txtQtdTransferida = criarTextoNegrito(pnlContadores, "txtQtdTransferida");
    lblQtdVerificada = criarRotulo(pnlContadores, "lblQtdVerificada", QStringLiteral("Qtd Verificada:"));
    txtQtdVerificada = criarTextoNegrito(pnlContadores, "txtQtdVerificada");
}

void TelaTransferencia::montarLayout() {
    auto* grade = new QGridLayout(grpEtiqueta);
    // Tight, so that a three-line outcome, the bar's 40 px buttons and a label's row fit a 240x320 screen.
    grade->setContentsMargins(3, 2, 3, 2);
    grade->setHorizontalSpacing(3);
    grade->setVerticalSpacing(1);
    // The scan box spans all three columns, as the rows below need a caption, a narrow code and a
    // name.
    grade->addWidget(edtEtiqueta, 0, 0, 1, 3);
    grade->addWidget(lblDocumento, 1, 0);
    grade->addWidget(edtCodTransf, 1, 1, 1, 2);
    grade->addWidget(lblProduto, 2, 0);
    grade->addWidget(edtCodItem, 2, 1);
    grade->addWidget(edtNomeItem, 2, 2);

    auto* contadores = new QGridLayout(pnlContadores);
    contadores->setContentsMargins(6, 0, 6, 1);
    contadores->setVerticalSpacing(0);
    contadores->addWidget(lblQtdTransferida, 0, 0);
    contadores->addWidget(txtQtdTransferida, 0, 1);
    contadores->addWidget(lblQtdVerificada, 1, 0);
    contadores->addWidget(txtQtdVerificada, 1, 1);
    contadores->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(corpo());
    layout->setContentsMargins(2, 2, 2, 0);
    layout->setSpacing(2);
    layout->addWidget(grpEtiqueta);
    layout->addWidget(linhaStatus);
    layout->addWidget(grdEtiquetas, 1);
    layout->addWidget(pnlContadores);
}

void TelaTransferencia::conectar() {
    connect(edtEtiqueta, &QLineEdit::returnPressed, this, [this] { onEdtEtiquetaReturnPressed(); });
    // A change of header refreshes the boxes and counters, wherever in the program it came from.
    connect(&m_dados, &DadosTransferencia::cabecalhoMudou, this, &TelaTransferencia::mostraCabecalho);
    connect(grdEtiquetas, &platform::Grid::sourceRowSelected, this, &TelaTransferencia::mostraEtiqueta);
}

void TelaTransferencia::preparar() {
    // Called directly because the transfer was loaded before this screen existed, so its change
    // signal has already passed.
    mostraCabecalho();
    // The screen opens on the last label of the list, as it always has.
    grdEtiquetas->selectSourceRow(m_dados.etiquetas().size() - 1);
    edtEtiqueta->setFocus();
}

// Tells the base class which box receives the scans.
QLineEdit* TelaTransferencia::caixaDeLeitura() const {
    return edtEtiqueta;
}

void TelaTransferencia::mostraCabecalho() {
    const auto& cabecalho = m_dados.cabecalho();
    // With no header loaded, the code and both counters are emptied instead of keeping the
    // previous transfer's values.
    preencherCampo(edtCodTransf, cabecalho ? cabecalho->codTransf : QString());
    txtQtdTransferida->setText(cabecalho ? QString::number(cabecalho->qtdTransferencia) : QString());
    txtQtdVerificada->setText(cabecalho ? QString::number(cabecalho->qtdValidado) : QString());
    // Another transfer loaded: no label of it is selected yet.
    mostraEtiqueta(grdEtiquetas->selectedSourceRow());
}

void TelaTransferencia::mostraEtiqueta(int linha) {
    // Guards both ends, since the row may be -1 for no selection or left over from a longer list.
    // With 5 labels, rows 0 to 4 are shown, while -1 and 5 empty the boxes.
    const bool mostrada = linha >= 0 && linha < m_dados.etiquetas().size();
    preencherCampo(edtCodItem, mostrada ? m_dados.etiquetas().at(linha).codItem : QString());
    preencherCampo(edtNomeItem, mostrada ? m_dados.etiquetas().at(linha).nomeItem : QString());
}

void TelaTransferencia::onEdtEtiquetaReturnPressed() {
    validaEtiqueta();
}

// The text is copied first, then the box is cleared and focused whether the label was sent or
// refused, so the next scan never joins the previous one.
void TelaTransferencia::validaEtiqueta() {
    const QString etiqueta = edtEtiqueta->text();
    platform::guarded([&] { enviar(etiqueta); });
    edtEtiqueta->clear();
    edtEtiqueta->setFocus();
}

void TelaTransferencia::enviar(const QString& etiqueta) {
    // A blank read is refused before the lookup, so it gets its own message and not the one for an
    // invalid number.
    if (aparar(etiqueta).isEmpty()) {
        recusar(QStringLiteral("Informe a etiqueta!"));
        return;
    }

    const DadosTransferencia::Localizada localizada = m_dados.localizaEtiqueta(etiqueta);
    // Refusals end here without contacting the server; a label of this transfer is the one case
    // that goes on, with localizada.linha as its row.
    switch (localizada.leitura) {
    case DadosTransferencia::Leitura::NaoENumero:
        recusar(QStringLiteral("Etiqueta inválida: \"%1\" não é um número de etiqueta.").arg(etiqueta));
        return;
    case DadosTransferencia::Leitura::ForaDaTransferencia:
        recusar(QStringLiteral("Etiqueta: ") + etiqueta +
                QStringLiteral(" não pertence a essa transferência!"));
        return;
    case DadosTransferencia::Leitura::DaTransferencia:
        break;
    }
    // The label read is the one the grid and the boxes show.
    grdEtiquetas->selectSourceRowBeforePaint(localizada.linha);

    RequisicaoTransferencia requisicao;
    requisicao.filial = lerConfig(Config::Filial);
    // The code travels with the request so that the reply can be matched to its transfer even if
    // another one has been loaded meanwhile.
    requisicao.codTransf = m_dados.codTransfCarregada();
    requisicao.etiqueta = etiqueta;
    // Read from the row the lookup returned, not from the grid's selection, so the movement always
    // belongs to the scanned label.
    requisicao.idMovimento = m_dados.etiquetas().at(localizada.linha).idMovimento;
    requisicao.usuario = m_dados.operador().usuario;
    (new LeituraTransferencia(requisicao, m_dados))->start();
}
