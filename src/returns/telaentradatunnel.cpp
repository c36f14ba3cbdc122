/*
 * Feeds scanned labels to tunnel entry: the base screen asks aceitaLeitura first, then passes the
 * label, cut by its own rule, to enviar, which starts one worker per label.
 */
#include "telaentradatunnel.h"

#include "config.h"
#include "leituraentradatunnel.h"

#include <QLineEdit>

TelaEntradaTunnel::TelaEntradaTunnel(DadosDevolucao& dados, QWidget* parent)
    : TelaVereditos(QStringLiteral("Entrada no Tunnel"), dados, DadosDevolucao::Fluxo::Tunnel,
                    QStringLiteral("Etiqueta do Produto"), parent)
    , m_guarda(dados.acompanhamento) {
    setObjectName(QStringLiteral("TelaEntradaTunnel"));
    edtEtiqueta->setFocus();
}

bool TelaEntradaTunnel::aceitaLeitura() {
    // The guard compares the box's raw text, before the 20-character rule, and has already emptied
    // the box when it refuses a repeat.
    return m_guarda.leituraNova(edtEtiqueta);
}

void TelaEntradaTunnel::enviar(const QString& etiqueta) {
    RequisicaoEntradaTunnel requisicao;
    requisicao.filial = lerConfig(Config::Filial);
    requisicao.etiqueta = etiqueta;
    requisicao.usuario = m_dados.operador().usuario;
    (new LeituraEntradaTunnel(requisicao, m_dados))->start();
}
