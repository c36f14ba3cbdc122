#include "telatransferencia.h"

#include "aparencia.h"
#include "config.h"
#include "dadostransferencia.h"
#include "datasource.h"
#include "dbedit.h"
#include "dbgrid.h"
#include "dbtext.h"
#include "errorhandler.h"
#include "leituratransferencia.h"
#include "texto.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TelaTransferencia::TelaTransferencia(DadosTransferencia& dados, QWidget* parent)
    : TelaLeitura(QStringLiteral("Transferência"), dados.acompanhamento, parent)
    , m_dados(dados) {
    setObjectName(QStringLiteral("TelaTransferencia"));
    criarControles();
    montarLayout();
    conectar();
    preparar();
}

void TelaTransferencia::criarControles() {
    dsTransferencia = new platform::DataSource(this);
    dsTransferencia->setObjectName(QStringLiteral("dsTransferencia"));
    dsTransferencia->setDataSet(&m_dados.tabelaTransferencia);
    dsTransferenciaItem = new platform::DataSource(this);
    dsTransferenciaItem->setObjectName(QStringLiteral("dsTransferenciaItem"));
    dsTransferenciaItem->setDataSet(&m_dados.tabelaTransferenciaItens);

    grpEtiqueta = criar<QGroupBox>(corpo(), "grpEtiqueta");
    grpEtiqueta->setTitle(QStringLiteral("Etiquetas Transferidas"));
    edtEtiqueta = criar<QLineEdit>(grpEtiqueta, "edtEtiqueta");
    lblDocumento = criarRotulo(grpEtiqueta, "lblDocumento", QStringLiteral("Doc."));
    edtCodTransf = criarCampo(grpEtiqueta, "edtCodTransf", dsTransferencia, "CodTransf");
    lblProduto = criarRotulo(grpEtiqueta, "lblProduto", QStringLiteral("Prod."));
    edtCodItem = criarCampo(grpEtiqueta, "edtCodItem", dsTransferenciaItem, "CodItem");
    edtCodItem->setFixedWidth(60);
    edtNomeItem = criarCampo(grpEtiqueta, "edtNomeItem", dsTransferenciaItem, "NomeItem");

    linhaStatus = criarLinhaDeStatus(corpo());

    grdEtiquetas = criar<platform::DBGrid>(corpo(), "grdEtiquetas");
    grdEtiquetas->setDataSource(dsTransferenciaItem);
    grdEtiquetas->addColumn(QStringLiteral("NSU"), QStringLiteral("Emb_Codigo"), 60);
    grdEtiquetas->addColumn(QStringLiteral("OK"), QStringLiteral("Verificado"), 35);
    grdEtiquetas->addColumn(QStringLiteral("Dt Verficado"), QStringLiteral("DataVerficado"), 73);
    grdEtiquetas->addColumn(QStringLiteral("Usr Verificação"), QStringLiteral("UsuarioVerificado"), 85);
    grdEtiquetas->setFocusPolicy(Qt::NoFocus);

    pnlContadores = criar<QWidget>(corpo(), "pnlContadores");
    pnlContadores->setFixedHeight(40);
    lblQtdTransferida = criarRotulo(pnlContadores, "lblQtdTransferida", QStringLiteral("Qtd Transferida:"));
    txtQtdTransferida =
        criarTextoNegrito(pnlContadores, "txtQtdTransferida", dsTransferencia, "Qtd_Transferencia");
    lblQtdVerificada = criarRotulo(pnlContadores, "lblQtdVerificada", QStringLiteral("Qtd Verificada:"));
    txtQtdVerificada = criarTextoNegrito(pnlContadores, "txtQtdVerificada", dsTransferencia, "Qtd_Validado");
}

void TelaTransferencia::montarLayout() {
    auto* grade = new QGridLayout(grpEtiqueta);
    grade->setContentsMargins(4, 4, 4, 4);
    grade->setHorizontalSpacing(3);
    grade->setVerticalSpacing(2);
    grade->addWidget(edtEtiqueta, 0, 0, 1, 3);
    grade->addWidget(lblDocumento, 1, 0);
    grade->addWidget(edtCodTransf, 1, 1, 1, 2);
    grade->addWidget(lblProduto, 2, 0);
    grade->addWidget(edtCodItem, 2, 1);
    grade->addWidget(edtNomeItem, 2, 2);

    auto* contadores = new QGridLayout(pnlContadores);
    contadores->setContentsMargins(6, 2, 6, 2);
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
}

void TelaTransferencia::preparar() {
    edtEtiqueta->setFocus();
}

QLineEdit* TelaTransferencia::caixaDeLeitura() const {
    return edtEtiqueta;
}

void TelaTransferencia::onEdtEtiquetaReturnPressed() {
    validaEtiqueta();
}

void TelaTransferencia::validaEtiqueta() {
    const QString etiqueta = edtEtiqueta->text();
    platform::guarded([&] { enviar(etiqueta); });
    edtEtiqueta->clear();
    edtEtiqueta->setFocus();
}

void TelaTransferencia::enviar(const QString& etiqueta) {
    if (aparar(etiqueta).isEmpty()) {
        recusar(QStringLiteral("Informe a etiqueta!"));
        return;
    }

    switch (m_dados.localizaEtiqueta(etiqueta)) {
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

    RequisicaoTransferencia requisicao;
    requisicao.filial = lerConfig(Config::Filial);
    requisicao.codTransf = m_dados.codTransfCarregada();
    requisicao.etiqueta = etiqueta;
    requisicao.idMovimento = m_dados.idMovimentoAtual();
    requisicao.usuario = m_dados.operador().usuario;
    (new LeituraTransferencia(requisicao, m_dados))->start();
}
