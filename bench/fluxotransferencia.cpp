#include "fluxotransferencia.h"

#include "dadosdocoletor.h"
#include "jsonreply.h"
#include "telatransferencia.h"

#include <QLineEdit>

#include <algorithm>
#include <stdexcept>

namespace bench {

namespace {

const QString codTransf = QStringLiteral("TR-9");
// The first label read; a larger transfer holds its other labels before the ones read, so that every
// read finds its label at the end of the list.
constexpr int primeiraLida = 100001;

int idMovimento(int etiqueta) {
    return 1000000 + etiqueta;
}

} // namespace

QByteArray corpoDaTransferencia(int primeira, int quantidade) {
    QByteArray itens;
    for (int i = 0; i < quantidade; ++i) {
        const int codigo = primeira + i;
        if (i > 0)
            itens += ',';
        itens +=
            QStringLiteral(R"({"type":"TEtq","fields":{"CodTransf":"%1","BNI_IDMOV":%2,"Emb_Codigo":%3,)"
                           R"("CodItem":"A%3","NomeItem":"CAIXA %3","Verificado":"Nao","DataVerficado":0,)"
                           R"("UsuarioVerificado":""}})")
                .arg(codTransf)
                .arg(idMovimento(codigo))
                .arg(codigo)
                .toUtf8();
    }
    return QStringLiteral(
               R"({"result":[{"type":"TTransf","id":1,"fields":{"CodTransf":"%1","Situacao":"Aberta",)"
               R"("Lancamento":"10/12/2026","ListaEtiquetas":{"fields":{"FItems":[)")
               .arg(codTransf)
               .toUtf8() +
           itens + "]}}}}]}";
}

FluxoTransferencia::FluxoTransferencia(DadosDoColetor& dados, int etiquetas)
    : m_dados(dados)
    , m_etiquetas(etiquetas) {}

FluxoTransferencia::~FluxoTransferencia() = default;

ServidorDeLeituras::Resposta FluxoTransferencia::responder(const QString& metodo,
                                                           const QStringList& segmentos) const {
    // SetEtqTransferida/<branch>/<label>/<movement>/<transfer>/<operator>
    if (metodo != QLatin1String("SetEtqTransferida") || segmentos.size() != 5)
        return {R"({"error":"método desconhecido"})", {}};
    const QString& etiqueta = segmentos[1];
    return {QStringLiteral(
                R"({"result":[{"type":"TRet","fields":{"Status":"OK","Mensagem":"","CodBarra":"%1"}}]})")
                .arg(etiqueta)
                .toUtf8(),
            etiqueta};
}

QByteArray FluxoTransferencia::urlDaLeitura(const QByteArray& baseUrl, int i) const {
    const QString etq = etiqueta(i);
    return baseUrl + "/datasnap/rest/TSMExpedicao/SetEtqTransferida/01/" + etq.toUtf8() + '/' +
           QByteArray::number(idMovimento(etq.toInt())) + '/' + codTransf.toUtf8() + "/op";
}

void FluxoTransferencia::preparar(int quantidade) {
    // One label more than are read: the last accepted label then does not complete the transfer.
    const int total = std::max(m_etiquetas, quantidade + 1);
    const int antes = total - (quantidade + 1);
    QString erro;
    const auto resposta =
        platform::JsonReply::parse(corpoDaTransferencia(primeiraLida - antes, total), &erro);
    if (!resposta)
        throw std::runtime_error(erro.toStdString());
    m_dados.transferencia.carregaTransferencia(*resposta);
    if (!m_tela) {
        m_tela = std::make_unique<TelaTransferencia>(m_dados.transferencia);
        m_tela->show();
    }
}

QWidget& FluxoTransferencia::tela() {
    return *m_tela;
}

QLineEdit& FluxoTransferencia::caixa() {
    return *m_tela->findChild<QLineEdit*>(QStringLiteral("edtEtiqueta"));
}

QString FluxoTransferencia::etiqueta(int i) const {
    return QString::number(primeiraLida + i);
}

int FluxoTransferencia::aplicadas() const {
    const auto& cabecalho = m_dados.transferencia.cabecalho();
    return cabecalho ? cabecalho->qtdValidado : 0;
}

AcompanhamentoLeituras& FluxoTransferencia::acompanhamento() {
    return m_dados.transferencia.acompanhamento;
}

} // namespace bench
