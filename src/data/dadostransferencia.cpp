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

DadosTransferencia::DadosTransferencia(const PermissoesColetor& operador, LogLeituras& log)
    : tabelaTransferencia(QStringLiteral("tabelaTransferencia"), Tabelas::transferencia())
    , tabelaTransferenciaItens(QStringLiteral("tabelaTransferenciaItens"), Tabelas::transferenciaItens())
    , m_operador(operador)
    , m_log(log) {
    tabelaTransferenciaItens.setIndexFieldNames(QStringLiteral("Emb_Codigo"));
    tabelaTransferencia.open();
    tabelaTransferenciaItens.open();
}

void DadosTransferencia::carregaTransferencia(const platform::JsonReply& resposta) {
    esvazia();
    try {
        preenche(resposta);
    } catch (...) {
        // All or nothing: a transfer half loaded would count and validate against the wrong labels.
        esvazia();
        throw;
    }
    m_codTransf = tabelaTransferencia.fieldByName(QStringLiteral("CodTransf")).asString();
    acompanhamento.abre(assunto(m_codTransf));
}

QString DadosTransferencia::assunto(const QString& codTransf) {
    return QStringLiteral("transferência ") + codTransf;
}

void DadosTransferencia::esvazia() {
    m_codTransf.clear();
    tabelaTransferencia.emptyTable();
    tabelaTransferenciaItens.emptyTable();
}

void DadosTransferencia::preenche(const platform::JsonReply& resposta) {
    const platform::JsonNode cabecalho = resposta.get(QStringLiteral("result[0].fields"));
    // The header stays in insertion while the transfer is loaded: the validation updates its counter there.
    tabelaTransferencia.append();
    copiaTexto(tabelaTransferencia, cabecalho, "CodTransf");
    copiaTexto(tabelaTransferencia, cabecalho, "Situacao");
    copiaTexto(tabelaTransferencia, cabecalho, "Lancamento");
    tabelaTransferencia.fieldByName(QStringLiteral("Qtd_Transferencia")).setAsInteger(0);
    tabelaTransferencia.fieldByName(QStringLiteral("Qtd_Validado")).setAsInteger(0);

    const platform::JsonNode lista = cabecalho.get(QStringLiteral("ListaEtiquetas.fields"));
    const int total = tamanhoDaLista(lista);
    platform::Dataset& itens = tabelaTransferenciaItens;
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

        somar(tabelaTransferencia, QStringLiteral("Qtd_Transferencia"));
        if (verificado == QLatin1String("Sim"))
            somar(tabelaTransferencia, QStringLiteral("Qtd_Validado"));
    }
}

DadosTransferencia::Leitura DadosTransferencia::localizaEtiqueta(const QString& etiqueta) {
    const std::optional<int> codigo = platform::convert::integerFromText(etiqueta);
    if (!codigo)
        return Leitura::NaoENumero;
    return localiza(*codigo) ? Leitura::DaTransferencia : Leitura::ForaDaTransferencia;
}

bool DadosTransferencia::localiza(qint32 codigo) {
    return tabelaTransferenciaItens.locate(QStringLiteral("Emb_Codigo"), {codigo});
}

bool DadosTransferencia::carregada(const QString& codTransf) const {
    return !m_codTransf.isEmpty() && m_codTransf == codTransf;
}

qint32 DadosTransferencia::idMovimentoAtual() const {
    return tabelaTransferenciaItens.fieldByName(QStringLiteral("BNI_IDMOV")).asInteger();
}

bool DadosTransferencia::marcaEtiquetaTransferida(const QString& codBarra) {
    if (localizaEtiqueta(codBarra) != Leitura::DaTransferencia)
        return false;

    // Counted when the server's answer is applied, not when the label is sent: two answers for one
    // label count once.
    if (tabelaTransferenciaItens.fieldByName(QStringLiteral("Verificado")).asString() !=
        QLatin1String("Sim")) {
        // The header stays in insertion while the transfer is loaded; edit only when it is not.
        if (!tabelaTransferencia.isEditing())
            tabelaTransferencia.edit();
        somar(tabelaTransferencia, QStringLiteral("Qtd_Validado"));
    }
    tabelaTransferenciaItens.edit();
    tabelaTransferenciaItens.fieldByName(QStringLiteral("Verificado")).setAsString(QStringLiteral("Sim"));
    tabelaTransferenciaItens.fieldByName(QStringLiteral("UsuarioVerificado")).setAsString(m_operador.usuario);
    tabelaTransferenciaItens.fieldByName(QStringLiteral("DataVerficado")).setAsDate(QDate::currentDate());
    tabelaTransferenciaItens.post();
    return true;
}

bool DadosTransferencia::transferenciaValidada() const {
    return tabelaTransferencia.fieldByName(QStringLiteral("Qtd_Validado")).asInteger() ==
           tabelaTransferencia.fieldByName(QStringLiteral("Qtd_Transferencia")).asInteger();
}

void DadosTransferencia::registraErro(const QString& codTransf, const QString& msgErro) {
    m_log.adiciona(LogLeituras::Fluxo::Transferencia, QStringLiteral("Erro"),
                   codTransf + QStringLiteral(" : ") + msgErro);
}
