#include "dadospaletes.h"

#include "config.h"
#include "jsonreply.h"
#include "metodosservidor.h"
#include "pedirservidor.h"
#include "tabelas.h"
#include "texto.h"

#include <QScopeGuard>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

QString filial() {
    return lerConfig(Config::Filial);
}

// Column, then the key of the reply it comes from.
struct Origem {
    const char* coluna;
    const char* chave;
};

constexpr Origem ColunasDoPalete[] = {
    {"CodPalet", "PAL_CODIGO"},         {"CodItem", "PAL_ITEM_CODIGO"},
    {"DescItem", "PAL_ITEM_DESCRICAO"}, {"PesoLiquido", "PAL_PESO_LIQUIDO"},
    {"PesoBruto", "PAL_PESO_BRUTO"},    {"PesoTara", "PAL_PESO_TARA"},
    {"PesoTotal", "PAL_PESO_TOTAL"},    {"Volumes", "PAL_VOLUMES"},
    {"TamanhoMax", "TAMANHO_MAXIMO"},   {"CodSSCC", "PAL_SSCC"},
};

constexpr Origem ColunasDoErro[] = {
    {"CodItem", "R_CODIGO"}, {"NomeItem", "R_DESC_ITEM"},    {"Quantidade", "R_QTDE"},
    {"Mensagem", "R_OBS"},   {"MensagemFormatada", "R_OBS"}, {"CodPalet", "ERR_PAL_CODIGO"},
    {"ID", "R_ID"},
};

template <std::size_t N> QList<QVariant> ler(const platform::JsonNode& campos, const Origem (&origens)[N]) {
    QList<QVariant> valores;
    for (const Origem& origem : origens)
        valores << campos.get(QString::fromLatin1(origem.chave)).asValue();
    return valores;
}

// Writes a row read beforehand, so a reply lacking a value never leaves a half-written row; a value the
// column cannot take cancels the row.
template <std::size_t N>
void gravar(platform::Dataset& tabela, const Origem (&origens)[N], const QList<QVariant>& valores,
            const std::function<void()>& mais = {}) {
    try {
        for (std::size_t i = 0; i < N; ++i)
            tabela.fieldByName(QString::fromLatin1(origens[i].coluna)).setValue(valores[qsizetype(i)]);
        if (mais)
            mais();
        tabela.post();
    } catch (...) {
        tabela.cancel();
        throw;
    }
}

// The error lines of a pallet reply, read whole before any is written.
QList<QList<QVariant>> lerErros(const platform::JsonReply& resposta) {
    const platform::JsonNode campos = resposta.get(QStringLiteral("result[0].fields"));
    const int quantidade = campos.get(QStringLiteral("QTD_ERROS")).asInteger();
    QList<QList<QVariant>> linhas;
    for (int i = 0; i < quantidade; ++i)
        linhas << ler(campos.get(QStringLiteral("FERROS.fields.FItems[%1].fields").arg(i)), ColunasDoErro);
    return linhas;
}

// Their texts, the newest (highest ID) last.
QStringList textosDosErros(QList<QList<QVariant>> linhas) {
    constexpr int Id = 6;
    constexpr int Texto = 4;
    std::stable_sort(linhas.begin(), linhas.end(), [](const QList<QVariant>& a, const QList<QVariant>& b) {
        return a.at(Id).toLongLong() < b.at(Id).toLongLong();
    });
    QStringList textos;
    for (const QList<QVariant>& linha : linhas)
        textos << linha.at(Texto).toString();
    return textos;
}

// Sets a table's filter, and tells its views only when that changes it.
void filtrar(platform::Dataset& tabela, const QString& filtro, bool ligado) {
    if (tabela.filter() == filtro && tabela.isFiltered() == ligado)
        return;
    tabela.setFiltered(false);
    tabela.setFilter(filtro);
    tabela.setFiltered(ligado);
}

} // namespace

std::optional<DadosPaletes::Busca> DadosPaletes::normalizaBusca(const QString& codigo, const QString& tipo) {
    QString limpo = aparar(codigo);
    if (limpo.size() > 24)
        return std::nullopt;
    if (limpo.size() > 18) {
        if (limpo.startsWith(QLatin1String("00")))
            limpo.remove(0, 2);
        if (limpo.startsWith(QLatin1String("(0")))
            limpo.remove(0, 4);
    }
    QString inferido = tipo;
    if (inferido.isEmpty())
        inferido = limpo.size() >= 18 && !limpo.startsWith(QLatin1Char('1')) ? QStringLiteral("P")
                                                                             : QStringLiteral("I");
    return Busca{limpo, inferido};
}

QString DadosPaletes::textoDaTara(double tara) {
    // Nearest thousandth, ties to even (the default rounding mode), then the shortest plain form.
    const double arredondada = std::nearbyint(tara * 1000.0) / 1000.0;
    QString texto = QString::number(arredondada == 0.0 ? 0.0 : arredondada, 'g', 15);
    return texto.replace(QLatin1Char(','), QLatin1Char('.'));
}

QString DadosPaletes::assunto(qint32 palete) {
    return QStringLiteral("palete %1").arg(palete);
}

DadosPaletes::DadosPaletes(const PermissoesColetor& operador)
    : tabelaPalete(QStringLiteral("tabelaPalete"), Tabelas::palete())
    , tabelaErrosPalete(QStringLiteral("tabelaErrosPalete"), Tabelas::errosPalete())
    , m_operador(operador) {
    tabelaErrosPalete.setIndexFieldNames(QStringLiteral("ID"));
    tabelaPalete.open();
    tabelaErrosPalete.open();

    const QString duasCasas = QStringLiteral("#,##0.00");
    tabelaPalete.fieldByName(QStringLiteral("PesoLiquido")).setDisplayFormat(duasCasas);
    tabelaPalete.fieldByName(QStringLiteral("PesoBruto")).setDisplayFormat(duasCasas);
    tabelaPalete.fieldByName(QStringLiteral("Volumes")).setDisplayFormat(QStringLiteral("#,##0"));
    tabelaPalete.fieldByName(QStringLiteral("PesoTara")).setDisplayFormat(duasCasas);
}

bool DadosPaletes::getPaleteBySSCC(const QString& codigo, const QString& tipo) {
    const std::optional<Busca> busca = normalizaBusca(codigo, tipo);
    if (!busca)
        return false;
    return pedirAoServidor(QStringLiteral("Não foi possivel buscar palete."),
                           Servidor::getPaleteBySSCC(filial(), busca->codigo, busca->tipo),
                           [this](const platform::JsonReply& resposta) {
                               const qint32 palete = preenchePalete(resposta);
                               escolhe(palete);
                               limpaErrosPalete(palete);
                               preencheErrosPalete(resposta);
                           });
}

bool DadosPaletes::criaPalete() {
    return pedirAoServidor(QStringLiteral("Não foi possivel Criar palete."),
                           Servidor::criaPalete(filial(), m_operador.usuario),
                           [this](const platform::JsonReply& resposta) {
                               const qint32 palete = preenchePalete(resposta);
                               escolhe(palete);
                               limpaErrosPalete(palete);
                           });
}

qint32 DadosPaletes::criaPaleteProduto(qint32 item, const QString& subItem) {
    qint32 codigo = 0;
    pedirAoServidor(QStringLiteral("Não foi possivel Criar palete."),
                    Servidor::criaPaleteProduto(filial(), m_operador.usuario, item, subItem),
                    [this, &codigo](const platform::JsonReply& resposta) {
                        codigo = preenchePalete(resposta);
                        escolhe(codigo);
                        limpaErrosPalete(codigo);
                    });
    return codigo;
}

DadosPaletes::Reabertura DadosPaletes::reabrePalete(qint32 palete, const QString& sscc) {
    Reabertura resultado{Reabertura::Desfecho::Falhou, {}};
    pedirAoServidor(
        QStringLiteral("Não foi possivel Reabrir Palete!,"),
        Servidor::reabrePalete(filial(), palete, m_operador.usuario),
        [&](const platform::JsonReply& resposta) {
            const platform::JsonNode campos = resposta.get(QStringLiteral("result[0].fields"));
            if (campos.get(QStringLiteral("Status")).asText() == QLatin1String("OK"))
                resultado = {Reabertura::Desfecho::Reaberto, {}};
            else
                resultado = {Reabertura::Desfecho::Recusado, campos.get(QStringLiteral("Mensagem")).asText()};
        });
    if (resultado.desfecho == Reabertura::Desfecho::Reaberto) {
        getPaleteBySSCC(sscc, {});
        // The refresh brings the server's status; this covers a refresh that could not be made.
        const int linha = linhaDoPalete(palete);
        const int status = tabelaPalete.columnIndex(QStringLiteral("Status"));
        if (linha >= 0 && tabelaPalete.valueAt(linha, status).toString() != QLatin1String("Ativo")) {
            const auto volta = qScopeGuard([this] { mostraPaleteAtual(); });
            tabelaPalete.moveTo(linha);
            tabelaPalete.edit();
            tabelaPalete.fieldByName(QStringLiteral("Status")).setAsString(QStringLiteral("Ativo"));
            tabelaPalete.post();
        }
    }
    return resultado;
}

bool DadosPaletes::fechaPalete(qint32 palete, const QString& sscc) {
    if (!pedirAoServidor(QStringLiteral("Não foi possivel Finalizar Palete!,"),
                         Servidor::fechaPalete(filial(), palete)))
        return false;
    getPaleteBySSCC(sscc, {});
    return true;
}

bool DadosPaletes::salvarTara(qint32 palete, double tara) {
    return pedirAoServidor(QStringLiteral("Não foi possivel Salvar Tara."),
                           Servidor::salvarTara(filial(), palete, textoDaTara(tara)));
}

bool DadosPaletes::imprimirPalete(qint32 palete) {
    return pedirAoServidor(QStringLiteral("Não foi possivel Imprimir Palete."),
                           Servidor::imprimirPalete(palete));
}

bool DadosPaletes::consultaItem(RetornoItem& item, const QString& codigo) {
    return pedirAoServidor(
        QStringLiteral("Não foi possivel Consultar Item."), Servidor::consultaItem(filial(), codigo),
        [&item](const platform::JsonReply& resposta) {
            const platform::JsonNode campos = resposta.get(QStringLiteral("result[0].fields"));
            RetornoItem lido;
            lido.codItem = campos.get(QStringLiteral("CodItem")).asInteger();
            lido.subCodItem = campos.get(QStringLiteral("SubCodItem")).asText();
            lido.nomeItem = campos.get(QStringLiteral("NomeItem")).asText();
            lido.codPaleteAberto = campos.get(QStringLiteral("CodPaleteAberto")).asInteger();
            item = lido;
        });
}

qint32 DadosPaletes::preenchePalete(const platform::JsonReply& resposta) {
    const platform::JsonNode campos = resposta.get(QStringLiteral("result[0].fields"));
    const int codigo = campos.get(QStringLiteral("PAL_CODIGO")).asInteger();
    const QList<QVariant> valores = ler(campos, ColunasDoPalete);
    const QString transferencia = campos.get(QStringLiteral("PAL_TRANSFERENCIA")).asText();

    const auto volta = qScopeGuard([this] { mostraPaleteAtual(); });
    const int linha = linhaDoPalete(codigo);
    if (linha >= 0) {
        tabelaPalete.moveTo(linha);
        tabelaPalete.edit();
    } else {
        tabelaPalete.append();
    }
    gravar(tabelaPalete, ColunasDoPalete, valores, [this, &transferencia] {
        if (transferencia == QLatin1String("S"))
            tabelaPalete.fieldByName(QStringLiteral("Status")).setAsString(QStringLiteral("Ativo"));
        else if (transferencia == QLatin1String("N"))
            tabelaPalete.fieldByName(QStringLiteral("Status")).setAsString(QStringLiteral("Finalizado"));
    });
    return codigo;
}

QStringList DadosPaletes::preencheErrosPalete(const platform::JsonReply& resposta) {
    const QList<QList<QVariant>> linhas = lerErros(resposta);
    acrescentaErros([&] {
        for (const QList<QVariant>& linha : linhas) {
            tabelaErrosPalete.append();
            gravar(tabelaErrosPalete, ColunasDoErro, linha);
        }
    });
    return textosDosErros(linhas);
}

VereditoLeitura DadosPaletes::vereditoDosErros(const QStringList& erros) {
    using Desfecho = AcompanhamentoLeituras::Desfecho;
    if (erros.isEmpty())
        return {Desfecho::Aceita, {}};
    return {Desfecho::Recusada, erros.last()};
}

VereditoLeitura DadosPaletes::vereditoDe(const platform::JsonReply& resposta) {
    return vereditoDosErros(textosDosErros(lerErros(resposta)));
}

void DadosPaletes::registraFalha(qint32 palete, const QString& etiqueta, const QString& msgErro) {
    acrescentaErros([&] {
        tabelaErrosPalete.append();
        tabelaErrosPalete.fieldByName(QStringLiteral("Mensagem")).setAsString(msgErro);
        tabelaErrosPalete.fieldByName(QStringLiteral("MensagemFormatada"))
            .setAsString(etiqueta + QStringLiteral(" : ") + msgErro);
        tabelaErrosPalete.fieldByName(QStringLiteral("CodPalet")).setAsInteger(palete);
        tabelaErrosPalete.post();
    });
}

// The grid shows the newest line when the pallet in view got one; lines of another pallet leave it on
// the line it was on.
void DadosPaletes::acrescentaErros(const std::function<void()>& acrescentar) {
    const int emVista = tabelaErrosPalete.recordCount();
    const int linhaEmVista = tabelaErrosPalete.currentRow();
    acrescentar();
    if (tabelaErrosPalete.recordCount() > emVista)
        tabelaErrosPalete.last();
    else if (linhaEmVista >= 0 && linhaEmVista < tabelaErrosPalete.recordCount())
        tabelaErrosPalete.moveTo(linhaEmVista);
}

void DadosPaletes::limpaErrosPalete(qint32 palete) {
    if (!tabelaErrosPalete.isOpen())
        tabelaErrosPalete.open();
    const QString filtro = tabelaErrosPalete.filter();
    const bool filtrado = tabelaErrosPalete.isFiltered();
    filtraErros(palete);
    tabelaErrosPalete.deleteVisible();
    filtrar(tabelaErrosPalete, filtro, filtrado);
}

void DadosPaletes::removeFinalizados() {
    const auto volta = qScopeGuard([this] { mostraPaleteAtual(); });
    const int status = tabelaPalete.columnIndex(QStringLiteral("Status"));
    tabelaPalete.first();
    while (!tabelaPalete.eof()) {
        if (tabelaPalete.valueAt(tabelaPalete.currentRow(), status).toString() != QLatin1String("Ativo"))
            tabelaPalete.remove();
        else
            tabelaPalete.next();
    }
}

bool DadosPaletes::escolhePalete(qint32 palete) {
    if (linhaDoPalete(palete) < 0)
        return false;
    escolhe(palete);
    return true;
}

void DadosPaletes::escolhe(qint32 palete) {
    m_paleteAtual = palete;
    mostraPaleteAtual();
    acompanhamento.abre(assunto(palete));
}

qint32 DadosPaletes::codPaleteAtual() const {
    return linhaDoPalete(m_paleteAtual) >= 0 ? m_paleteAtual : 0;
}

QString DadosPaletes::statusAtual() const {
    return valorDoPaleteAtual("Status").toString();
}

QString DadosPaletes::ssccAtual() const {
    return valorDoPaleteAtual("CodSSCC").toString();
}

double DadosPaletes::taraAtual() const {
    return valorDoPaleteAtual("PesoTara").toDouble();
}

bool DadosPaletes::paleteAtualCheio() const {
    const int maximo = valorDoPaleteAtual("TamanhoMax").toInt();
    return maximo >= 1 && valorDoPaleteAtual("Volumes").toInt() >= maximo;
}

int DadosPaletes::linhaDoPalete(qint32 palete) const {
    const int codigo = tabelaPalete.columnIndex(QStringLiteral("CodPalet"));
    for (int linha = 0; linha < tabelaPalete.recordCount(); ++linha) {
        const QVariant valor = tabelaPalete.valueAt(linha, codigo);
        if (!valor.isNull() && valor.toInt() == palete)
            return linha;
    }
    return -1;
}

QVariant DadosPaletes::valorDoPaleteAtual(const char* coluna) const {
    return tabelaPalete.valueAt(linhaDoPalete(m_paleteAtual),
                                tabelaPalete.columnIndex(QString::fromLatin1(coluna)));
}

void DadosPaletes::mostraPaleteAtual() {
    const int linha = linhaDoPalete(m_paleteAtual);
    if (linha >= 0 && linha != tabelaPalete.currentRow())
        tabelaPalete.moveTo(linha);
    // A code of 0 or less stands for no pallet: the lines in view stay those of the last one.
    if (m_paleteAtual > 0)
        filtraErros(m_paleteAtual);
}

void DadosPaletes::filtraErros(qint32 palete) {
    filtrar(tabelaErrosPalete, QStringLiteral("CodPalet = ") + QString::number(palete), true);
}
