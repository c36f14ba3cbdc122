#include "dadostransferencia.h"

#include "conversions.h"
#include "jsonreply.h"
#include "listas.h"
#include "logleituras.h"

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

using platform::convert::cutUtf8;

namespace {

// The sizes the texts were always kept in, cut at a whole character.
constexpr int BytesDoCodTransf = 20;
constexpr int BytesDaSituacao = 100;
constexpr int BytesDoCodItem = 30;
constexpr int BytesDoNomeItem = 75;
constexpr int BytesDoVerificado = 5;
constexpr int BytesDoUsuario = 25;

const QString Sim = QStringLiteral("Sim");

// The launch date travels as the regional settings write dates, or empty when it has none.
QDate dataDeLancamento(const platform::JsonNode& cabecalho) {
    const QString valor = cabecalho.get(QStringLiteral("Lancamento")).asText();
    if (valor.trimmed().isEmpty())
        return {};
    const std::optional<QDate> data = platform::convert::dateFromText(valor);
    if (!data)
        throw platform::JsonError(
            QStringLiteral("\"%1\" não é uma data válida para a coluna Lancamento").arg(valor).toStdString());
    return *data;
}

// A label's validation date travels as a day serial, or 0/null when it has none.
QDate dataDeVerificacao(const platform::JsonNode& etiqueta) {
    const QVariant valor = etiqueta.get(QStringLiteral("DataVerficado")).asValue();
    if (valor.isNull())
        return {};
    bool ok = false;
    const double serial = valor.toDouble(&ok);
    if (!ok || valor.typeId() == QMetaType::Bool)
        throw std::runtime_error(
            QStringLiteral("Data de verificação inválida: \"%1\"").arg(valor.toString()).toStdString());
    return serial > 0 ? platform::convert::dateFromSerial(serial) : QDate();
}

DadosTransferencia::Etiqueta etiquetaDe(const platform::JsonNode& campos) {
    DadosTransferencia::Etiqueta etiqueta;
    etiqueta.codTransf = campos.textOf(QStringLiteral("CodTransf"), BytesDoCodTransf);
    etiqueta.idMovimento = campos.get(QStringLiteral("BNI_IDMOV")).asInteger();
    etiqueta.embCodigo = campos.get(QStringLiteral("Emb_Codigo")).asInteger();
    etiqueta.codItem = campos.textOf(QStringLiteral("CodItem"), BytesDoCodItem);
    etiqueta.nomeItem = campos.textOf(QStringLiteral("NomeItem"), BytesDoNomeItem);
    etiqueta.verificado = campos.get(QStringLiteral("Verificado")).asText();
    if (etiqueta.verificado.isEmpty())
        etiqueta.verificado = QStringLiteral("Não");
    etiqueta.verificado = cutUtf8(etiqueta.verificado, BytesDoVerificado);
    etiqueta.dataVerificado = dataDeVerificacao(campos);
    etiqueta.usuarioVerificado = campos.textOf(QStringLiteral("UsuarioVerificado"), BytesDoUsuario);
    return etiqueta;
}

QList<DadosTransferencia::Etiquetas::Column> colunas() {
    using Etiqueta = DadosTransferencia::Etiqueta;
    const Qt::Alignment direita = Qt::AlignRight | Qt::AlignVCenter;
    // In the order of DadosTransferencia::Coluna.
    return {
        {QStringLiteral("NSU"), [](const Etiqueta& e) { return QString::number(e.embCodigo); }, direita},
        {QStringLiteral("OK"), [](const Etiqueta& e) { return e.verificado; }},
        {QStringLiteral("Dt Verficado"),
         [](const Etiqueta& e) { return platform::convert::dateText(e.dataVerificado); }, direita},
        {QStringLiteral("Usr Verificação"), [](const Etiqueta& e) { return e.usuarioVerificado; }},
    };
}

} // namespace

DadosTransferencia::DadosTransferencia(const PermissoesColetor& operador, LogLeituras& log)
    : m_operador(operador)
    , m_log(log)
    , m_etiquetas(
          QStringLiteral("tabelaTransferenciaItens"), [](const Etiqueta& e) { return e.embCodigo; },
          colunas()) {}

void DadosTransferencia::carregaTransferencia(const platform::JsonReply& resposta) {
    Cabecalho cabecalho;
    std::vector<Etiqueta> etiquetas;
    try {
        const platform::JsonNode campos = resposta.get(QStringLiteral("result[0].fields"));
        cabecalho.codTransf = campos.textOf(QStringLiteral("CodTransf"), BytesDoCodTransf);
        cabecalho.situacao = campos.textOf(QStringLiteral("Situacao"), BytesDaSituacao);
        cabecalho.lancamento = dataDeLancamento(campos);

        const platform::JsonNode lista = campos.get(QStringLiteral("ListaEtiquetas.fields"));
        const int total = tamanhoDaLista(lista);
        const platform::JsonNode itens = lista.get(QStringLiteral("FItems"));
        etiquetas.reserve(std::size_t(total));
        for (int i = 0; i < total; ++i) {
            etiquetas.push_back(etiquetaDe(itens.at(i).get(QStringLiteral("fields"))));
            if (etiquetas.back().verificado == Sim)
                ++cabecalho.qtdValidado;
        }
        cabecalho.qtdTransferencia = total;
    } catch (...) {
        // All or nothing: a transfer half loaded would count and validate against the wrong labels.
        m_cabecalho.reset();
        m_etiquetas.clear();
        emit cabecalhoMudou();
        throw;
    }
    // Shown in label order; of labels with the same number, the first in the reply is the one scanned.
    const auto emOrdem = [](const Etiqueta& a, const Etiqueta& b) { return a.embCodigo < b.embCodigo; };
    if (!std::is_sorted(etiquetas.begin(), etiquetas.end(), emOrdem))
        std::stable_sort(etiquetas.begin(), etiquetas.end(), emOrdem);
    m_cabecalho = std::move(cabecalho);
    m_etiquetas.assign(std::move(etiquetas));
    emit cabecalhoMudou();
    acompanhamento.abre(assunto(m_cabecalho->codTransf));
}

QString DadosTransferencia::assunto(const QString& codTransf) {
    return QStringLiteral("transferência ") + codTransf;
}

DadosTransferencia::Localizada DadosTransferencia::localizaEtiqueta(const QString& etiqueta) const {
    const std::optional<int> codigo = platform::convert::integerFromText(etiqueta);
    if (!codigo)
        return {Leitura::NaoENumero};
    const int linha = m_etiquetas.indexOf(*codigo);
    return {linha < 0 ? Leitura::ForaDaTransferencia : Leitura::DaTransferencia, linha};
}

QString DadosTransferencia::codTransfCarregada() const {
    return m_cabecalho ? m_cabecalho->codTransf : QString();
}

bool DadosTransferencia::carregada(const QString& codTransf) const {
    const QString carregada = codTransfCarregada();
    return !carregada.isEmpty() && carregada == codTransf;
}

bool DadosTransferencia::marcaEtiquetaTransferida(const QString& codBarra) {
    const Localizada etiqueta = localizaEtiqueta(codBarra);
    if (etiqueta.leitura != Leitura::DaTransferencia || !m_cabecalho)
        return false;

    // Counted when the server's answer is applied, not when the label is sent: two answers for one
    // label count once.
    const bool jaContada = m_etiquetas.at(etiqueta.linha).verificado == Sim;
    const QString usuario = cutUtf8(m_operador.usuario, BytesDoUsuario);
    m_etiquetas.change(etiqueta.linha, [&usuario](Etiqueta& e) {
        e.verificado = Sim;
        e.usuarioVerificado = usuario;
        e.dataVerificado = platform::convert::today();
    });
    if (!jaContada) {
        ++m_cabecalho->qtdValidado;
        emit cabecalhoMudou();
    }
    return true;
}

bool DadosTransferencia::transferenciaValidada() const {
    return m_cabecalho && m_cabecalho->qtdValidado == m_cabecalho->qtdTransferencia;
}

void DadosTransferencia::registraErro(const QString& codTransf, const QString& msgErro) {
    m_log.adiciona(LogLeituras::Fluxo::Transferencia, QStringLiteral("Erro"),
                   codTransf + QStringLiteral(" : ") + msgErro, AcompanhamentoLeituras::Desfecho::Falhou);
}
