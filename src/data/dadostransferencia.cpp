#include "dadostransferencia.h"

#include "jsonreply.h"
#include "listas.h"
#include "logleituras.h"
#include "tabelas.h"

#include <QDate>

#include <stdexcept>

namespace {

// A label's validation date travels as a day serial, or 0/null when it has none.
bool maiorQueZero(const QVariant& valor) {
    if (valor.isNull() || !valor.isValid())
        return false;
    bool ok = false;
    const double numero = valor.toDouble(&ok);
    if (!ok)
        throw std::runtime_error(
            QStringLiteral("Data de verificação inválida: \"%1\"").arg(valor.toString()).toStdString());
    return numero > 0;
}

void copiaTexto(platform::Dataset& tabela, const platform::JsonNode& origem, const char* campo) {
    const QString nome = QString::fromLatin1(campo);
    tabela.fieldByName(nome).setAsString(origem.get(nome).asText());
}

void copiaInteiro(platform::Dataset& tabela, const platform::JsonNode& origem, const char* campo) {
    const QString nome = QString::fromLatin1(campo);
    tabela.fieldByName(nome).setAsInteger(origem.get(nome).asInteger());
}

void somar(platform::Dataset& tabela, const QString& coluna) {
    platform::Field campo = tabela.fieldByName(coluna);
    campo.setAsInteger(campo.asInteger() + 1);
}

} // namespace

TDadosTransferencia::TDadosTransferencia(const TPermissoesColetor& operador, TLogLeituras& log)
    : cdsTransferencia(QStringLiteral("cdsTransferencia"), Tabelas::transferencia())
    , cdsTransferenciaItens(QStringLiteral("cdsTransferenciaItens"), Tabelas::transferenciaItens())
    , m_operador(operador)
    , m_log(log) {
    cdsTransferenciaItens.setIndexFieldNames(QStringLiteral("Emb_Codigo"));
    cdsTransferencia.open();
    cdsTransferenciaItens.open();
}

void TDadosTransferencia::CarregaTransferencia(const platform::JsonReply& resposta) {
    esvazia();
    try {
        preenche(resposta);
    } catch (...) {
        // All or nothing: a transfer half loaded would count and validate against the wrong labels.
        esvazia();
        throw;
    }
    m_codTransf = cdsTransferencia.fieldByName(QStringLiteral("CodTransf")).asString();
    Acompanhamento.Abre(Assunto(m_codTransf));
}

QString TDadosTransferencia::Assunto(const QString& codTransf) {
    return QStringLiteral("transferência ") + codTransf;
}

void TDadosTransferencia::esvazia() {
    m_codTransf.clear();
    cdsTransferencia.emptyTable();
    cdsTransferenciaItens.emptyTable();
}

void TDadosTransferencia::preenche(const platform::JsonReply& resposta) {
    const platform::JsonNode cabecalho = resposta.get(QStringLiteral("result[0].fields"));
    // The header stays in insertion while the transfer is loaded: the validation updates its counter there.
    cdsTransferencia.append();
    copiaTexto(cdsTransferencia, cabecalho, "CodTransf");
    copiaTexto(cdsTransferencia, cabecalho, "Situacao");
    copiaTexto(cdsTransferencia, cabecalho, "Lancamento");
    cdsTransferencia.fieldByName(QStringLiteral("Qtd_Transferencia")).setAsInteger(0);
    cdsTransferencia.fieldByName(QStringLiteral("Qtd_Validado")).setAsInteger(0);

    const platform::JsonNode lista = cabecalho.get(QStringLiteral("ListaEtiquetas.fields"));
    const int total = TamanhoDaLista(lista);
    platform::Dataset& itens = cdsTransferenciaItens;
    for (int i = 0; i < total; ++i) {
        const platform::JsonNode etiqueta = lista.get(QStringLiteral("FItems[%1].fields").arg(i));
        itens.append();
        copiaTexto(itens, etiqueta, "CodTransf");
        copiaInteiro(itens, etiqueta, "BNI_IDMOV");
        copiaInteiro(itens, etiqueta, "Emb_Codigo");
        copiaTexto(itens, etiqueta, "CodItem");
        copiaTexto(itens, etiqueta, "NomeItem");
        QString verificado = etiqueta.get(QStringLiteral("Verificado")).asText();
        if (verificado.isEmpty())
            verificado = QStringLiteral("Não");
        itens.fieldByName(QStringLiteral("Verificado")).setAsString(verificado);
        const QVariant dataVerificado = etiqueta.get(QStringLiteral("DataVerficado")).asValue();
        if (maiorQueZero(dataVerificado))
            itens.fieldByName(QStringLiteral("DataVerficado")).setValue(dataVerificado);
        copiaTexto(itens, etiqueta, "UsuarioVerificado");
        itens.post();

        somar(cdsTransferencia, QStringLiteral("Qtd_Transferencia"));
        if (verificado == QLatin1String("Sim"))
            somar(cdsTransferencia, QStringLiteral("Qtd_Validado"));
    }
}

TDadosTransferencia::Leitura TDadosTransferencia::LocalizaEtiqueta(const QString& etiqueta) {
    const std::optional<int> codigo = platform::convert::integerFromText(etiqueta);
    if (!codigo)
        return Leitura::NaoENumero;
    return localiza(*codigo) ? Leitura::DaTransferencia : Leitura::ForaDaTransferencia;
}

bool TDadosTransferencia::localiza(qint32 codigo) {
    return cdsTransferenciaItens.locate(QStringLiteral("Emb_Codigo"), {codigo});
}

bool TDadosTransferencia::Carregada(const QString& codTransf) const {
    return !m_codTransf.isEmpty() && m_codTransf == codTransf;
}

qint32 TDadosTransferencia::IdMovimentoAtual() const {
    return cdsTransferenciaItens.fieldByName(QStringLiteral("BNI_IDMOV")).asInteger();
}

bool TDadosTransferencia::MarcaEtiquetaTransferida(const QString& codBarra) {
    if (LocalizaEtiqueta(codBarra) != Leitura::DaTransferencia)
        return false;

    // Counted when the server's answer is applied, not when the label is sent: two answers for one
    // label count once.
    if (cdsTransferenciaItens.fieldByName(QStringLiteral("Verificado")).asString() != QLatin1String("Sim")) {
        // The header stays in insertion while the transfer is loaded; edit only when it is not.
        if (!cdsTransferencia.isEditing())
            cdsTransferencia.edit();
        somar(cdsTransferencia, QStringLiteral("Qtd_Validado"));
    }
    cdsTransferenciaItens.edit();
    cdsTransferenciaItens.fieldByName(QStringLiteral("Verificado")).setAsString(QStringLiteral("Sim"));
    cdsTransferenciaItens.fieldByName(QStringLiteral("UsuarioVerificado")).setAsString(m_operador.Usuario);
    cdsTransferenciaItens.fieldByName(QStringLiteral("DataVerficado")).setAsDate(QDate::currentDate());
    cdsTransferenciaItens.post();
    return true;
}

bool TDadosTransferencia::TransferenciaValidada() const {
    return cdsTransferencia.fieldByName(QStringLiteral("Qtd_Validado")).asInteger() ==
           cdsTransferencia.fieldByName(QStringLiteral("Qtd_Transferencia")).asInteger();
}

void TDadosTransferencia::RegistraErro(const QString& codTransf, const QString& msgErro) {
    m_log.Adiciona(TLogLeituras::Fluxo::Transferencia, QStringLiteral("Erro"),
                   codTransf + QStringLiteral(" : ") + msgErro);
}
