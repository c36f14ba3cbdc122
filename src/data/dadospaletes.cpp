/*
 * Sends pallet requests to the server and merges the replies into two tables, one row per pallet
 * and the error lines sorted by server ID. Searches and creations share one path: preenchePalete
 * reads the reply, gravaPalete writes the row, escolhe makes that pallet current, and its old
 * error lines are dropped before any new ones are added. The current pallet is kept as a code and
 * looked up again at each use, so a removed row leaves no stale pointer behind. A second code
 * decides which error lines the filtered view lets through.
 */
#include "dadospaletes.h"

#include "config.h"
#include "conversions.h"
#include "displayformat.h"
#include "jsonreply.h"
#include "metodosservidor.h"
#include "pedirservidor.h"
#include "texto.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

QString filial() {
    return lerConfig(Config::Filial);
}

// The sizes the texts were always kept in, cut at a whole character.
constexpr int BytesDoCodItem = 30;
constexpr int BytesDaDescricao = 100;
constexpr int BytesDoSscc = 30;
constexpr int BytesDoNomeDoItem = 255;
constexpr int BytesDaMensagem = 500;
constexpr int BytesDaMensagemFormatada = 5000;

const QString Ativo = QStringLiteral("Ativo");

// A reply's values as the rows keep them. A missing key throws; a JSON null is the empty value, as it
// always was.
qint32 inteiro(const platform::JsonNode& campos, const char* chave) {
    const platform::JsonNode valor = campos.get(QString::fromLatin1(chave));
    return valor.isNull() ? 0 : valor.asInteger();
}

double numero(const platform::JsonNode& campos, const char* chave) {
    const platform::JsonNode valor = campos.get(QString::fromLatin1(chave));
    return valor.isNull() ? 0.0 : valor.asNumber();
}

// The limit counts UTF-8 bytes, not characters: 30 bytes hold 30 plain letters but only 15 of "ã".
QString texto(const platform::JsonNode& campos, const char* chave, int bytes) {
    const platform::JsonNode valor = campos.get(QString::fromLatin1(chave));
    return valor.isNull() ? QString() : platform::convert::cutUtf8(valor.asText(), bytes);
}

DadosPaletes::Palete lerPalete(const platform::JsonNode& campos) {
    DadosPaletes::Palete p;
    // This is the row's key, so unlike the fields below it does not go through the helper that
    // turns a null into 0.
    p.codPalet = campos.get(QStringLiteral("PAL_CODIGO")).asInteger();
    p.codItem = texto(campos, "PAL_ITEM_CODIGO", BytesDoCodItem);
    p.descItem = texto(campos, "PAL_ITEM_DESCRICAO", BytesDaDescricao);
    p.pesoLiquido = numero(campos, "PAL_PESO_LIQUIDO");
    p.pesoBruto = numero(campos, "PAL_PESO_BRUTO");
    p.pesoTara = numero(campos, "PAL_PESO_TARA");
    p.pesoTotal = numero(campos, "PAL_PESO_TOTAL");
    p.volumes = inteiro(campos, "PAL_VOLUMES");
    p.tamanhoMax = inteiro(campos, "TAMANHO_MAXIMO");
    p.codSSCC = texto(campos, "PAL_SSCC", BytesDoSscc);
    return p;
}

DadosPaletes::ErroPalete lerErro(const platform::JsonNode& campos) {
    DadosPaletes::ErroPalete e;
    e.codItem = inteiro(campos, "R_CODIGO");
    e.nomeItem = texto(campos, "R_DESC_ITEM", BytesDoNomeDoItem);
    e.quantidade = numero(campos, "R_QTDE");
    e.mensagem = texto(campos, "R_OBS", BytesDaMensagem);
    // The same R_OBS text is kept twice, cut at 500 bytes for mensagem and at 5000 for the text
    // the grid shows.
    e.mensagemFormatada = texto(campos, "R_OBS", BytesDaMensagemFormatada);
    e.codPalet = inteiro(campos, "ERR_PAL_CODIGO");
    // The key must be present, but its value may be null: the line then has no ID and sorts before
    // the numbered ones.
    const platform::JsonNode id = campos.get(QStringLiteral("R_ID"));
    if (!id.isNull())
        e.id = id.asInteger();
    return e;
}

// The lines' order: by ID, those without one first, equal ones in the order they came.
bool antes(const DadosPaletes::ErroPalete& a, const DadosPaletes::ErroPalete& b) {
    // An empty optional compares less than any value, which is what puts the lines without an ID
    // first. The sort and the insertion search must both use this order.
    return a.id < b.id;
}

// The error lines of a pallet reply, read whole before any is written, in the table's order.
std::vector<DadosPaletes::ErroPalete> lerErros(const platform::JsonReply& resposta) {
    const platform::JsonNode campos = resposta.get(QStringLiteral("result[0].fields"));
    // The reply's own count drives the loop: 0 gives an empty list, and a count above the items
    // present throws on the first missing one, before the caller has touched the table.
    const int quantidade = campos.get(QStringLiteral("QTD_ERROS")).asInteger();
    std::vector<DadosPaletes::ErroPalete> linhas;
    for (int i = 0; i < quantidade; ++i)
        linhas.push_back(lerErro(campos.get(QStringLiteral("FERROS.fields.FItems[%1].fields").arg(i))));
    std::stable_sort(linhas.begin(), linhas.end(), antes);
    return linhas;
}

// Their texts, the newest (highest ID) last.
QStringList textosDosErros(const std::vector<DadosPaletes::ErroPalete>& linhas) {
    QStringList textos;
    for (const DadosPaletes::ErroPalete& linha : linhas)
        textos << linha.mensagemFormatada;
    return textos;
}

QString emDuasCasas(double valor) {
    static const platform::DisplayFormat duasCasas(QStringLiteral("#,##0.00"));
    return duasCasas.format(valor);
}

QList<DadosPaletes::TabelaPaletes::Column> colunasDoPalete() {
    using P = DadosPaletes::Palete;
    // Static, so the captureless lambda for Volumes can use it long after this function has
    // returned.
    static const platform::DisplayFormat semCasas(QStringLiteral("#,##0"));
    const Qt::Alignment direita = Qt::AlignRight | Qt::AlignVCenter;
    // In the order of ColunaPalete.
    return {
        {QStringLiteral("CodPalet"), [](const P& p) { return QString::number(p.codPalet); }, direita},
        {QStringLiteral("DescItem"), [](const P& p) { return p.descItem; }},
        {QStringLiteral("PesoLiquido"), [](const P& p) { return emDuasCasas(p.pesoLiquido); }, direita},
        {QStringLiteral("PesoBruto"), [](const P& p) { return emDuasCasas(p.pesoBruto); }, direita},
        {QStringLiteral("Volumes"), [](const P& p) { return semCasas.format(p.volumes); }, direita},
        {QStringLiteral("PesoTara"), [](const P& p) { return emDuasCasas(p.pesoTara); }, direita},
        {QStringLiteral("Status"), [](const P& p) { return p.status; }},
    };
}

} // namespace

std::optional<DadosPaletes::Busca> DadosPaletes::normalizaBusca(const QString& codigo, const QString& tipo) {
    QString limpo = aparar(codigo);
    // The length is checked after trimming and before any prefix is removed, so 24 characters is
    // the limit for the code with its prefix. An empty code passes.
    if (limpo.size() > 24)
        return std::nullopt;
    if (limpo.size() > 18) {
        // Drops the SSCC prefix in either form: "00" plus 18 digits (20 characters) and "(00)"
        // plus 18 digits (22 characters) both leave the 18 digits. Codes of 18 characters or fewer
        // keep their leading zeros.
        if (limpo.startsWith(QLatin1String("00")))
            limpo.remove(0, 2);
        if (limpo.startsWith(QLatin1String("(0")))
            limpo.remove(0, 4);
    }
    QString inferido = tipo;
    // A type given by the caller is kept as it is. Otherwise "00378912345678901234" has become 18
    // digits starting with 3 and gives "P"; the same length starting with 1, or any shorter code,
    // gives "I".
    if (inferido.isEmpty())
        inferido = limpo.size() >= 18 && !limpo.startsWith(QLatin1Char('1')) ? QStringLiteral("P")
                                                                             : QStringLiteral("I");
    return Busca{limpo, inferido};
}

QString DadosPaletes::textoDaTara(double tara) {
    // Nearest thousandth, ties to even (the default rounding mode), then the shortest plain form.
    const double arredondada = std::nearbyint(tara * 1000.0) / 1000.0;
    // The comparison with 0.0 also catches negative zero: -0.0001 rounds to -0.0 and would
    // otherwise be written "-0". The 'g' format drops trailing zeros, so 12.5 stays "12.5".
    QString texto = QString::number(arredondada == 0.0 ? 0.0 : arredondada, 'g', 15);
    return texto.replace(QLatin1Char(','), QLatin1Char('.'));
}

QString DadosPaletes::assunto(qint32 palete) {
    return QStringLiteral("palete %1").arg(palete);
}

DadosPaletes::DadosPaletes(const PermissoesColetor& operador)
    : m_operador(operador)
    , m_paletes(
          QStringLiteral("tabelaPalete"), [](const Palete& p) { return p.codPalet; }, colunasDoPalete())
    , m_erros(QStringLiteral("tabelaErrosPalete"),
              {{QStringLiteral("Mensagem"), [](const ErroPalete& e) { return e.mensagemFormatada; }}}) {
    m_errosEmVista.setSourceModel(&m_erros);
    // The filter reads m_paleteDosErros at each test but is not told when it changes, so whoever
    // sets it must call refresh, as escolhe does. While it is 0 no line passes, not even one whose
    // own pallet code is 0.
    m_errosEmVista.setAccepts(
        [this](int linha) { return m_paleteDosErros > 0 && m_erros.at(linha).codPalet == m_paleteDosErros; });
}

bool DadosPaletes::getPaleteBySSCC(const QString& codigo, const QString& tipo) {
    const std::optional<Busca> busca = normalizaBusca(codigo, tipo);
    // A code that is too long ends here, with no request and no message box.
    if (!busca)
        return false;
    return pedirAoServidor(QStringLiteral("Não foi possivel buscar palete."),
                           Servidor::getPaleteBySSCC(filial(), busca->codigo, busca->tipo),
                           [this](const platform::JsonReply& resposta) {
                               // The row is loaded first: if the reply lacks a value this throws,
                               // and the current pallet stays as it was. The old error lines must
                               // go before the reply's are added, since preencheErrosPalete only
                               // inserts and a repeated search would show them twice.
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
    // The returned bool is not needed: codigo stays 0 unless the reply handler has loaded a
    // pallet. The handler writes to this local by reference, so it has to run before the function
    // returns.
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
    // Starts as Falhou and changes only when the handler has read a status, so a request without a
    // usable reply is reported as failed, not as refused.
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
        // The empty type lets normalizaBusca infer it from the SSCC. A successful refresh also
        // makes the pallet found the current one.
        getPaleteBySSCC(sscc, {});
        // The refresh brings the server's status; this covers a refresh that could not be made.
        const int linha = m_paletes.indexOf(palete);
        if (linha >= 0 && m_paletes.at(linha).status != Ativo) {
            // This write does not pass through gravaPalete, so the signal for the current pallet
            // has to be sent here.
            m_paletes.change(linha, [](Palete& p) { p.status = Ativo; });
            if (palete == m_paleteAtual)
                emit paleteAtualMudou();
        }
    }
    return resultado;
}

bool DadosPaletes::fechaPalete(qint32 palete, const QString& sscc) {
    if (!pedirAoServidor(QStringLiteral("Não foi possivel Finalizar Palete!,"),
                         Servidor::fechaPalete(filial(), palete)))
        return false;
    // The result is ignored because the pallet is already closed on the server: a failed refresh
    // leaves the row's old status but does not turn the closing into a failure.
    getPaleteBySSCC(sscc, {});
    return true;
}

bool DadosPaletes::salvarTara(qint32 palete, double tara) {
    // Only the server gets the new tare; the row keeps its old pesoTara until a later reply loads
    // the pallet again.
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
            // Filled apart and copied at the end, so a missing key throws before the caller's item
            // has been partly overwritten.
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
    Palete lido = lerPalete(campos);
    // Read before gravaPalete is called, so a reply without this key throws while the table is
    // still unchanged.
    const QString transferencia = campos.get(QStringLiteral("PAL_TRANSFERENCIA")).asText();
    const qint32 codigo = lido.codPalet;
    gravaPalete(std::move(lido), transferencia);
    return codigo;
}

void DadosPaletes::gravaPalete(Palete lido, const QString& transferencia) {
    const qint32 codigo = lido.codPalet;
    // Looked up before the status is settled, because the known status must be copied from the old
    // row before that row is replaced as a whole.
    const int linha = m_paletes.indexOf(codigo);
    // Any other value keeps the status known; a new row has none.
    if (transferencia == QLatin1String("S"))
        lido.status = Ativo;
    else if (transferencia == QLatin1String("N"))
        lido.status = QStringLiteral("Finalizado");
    else if (linha >= 0)
        lido.status = m_paletes.at(linha).status;
    if (linha >= 0)
        m_paletes.change(linha, [&lido](Palete& p) { p = std::move(lido); });
    else
        m_paletes.append(std::move(lido));
    // A search that finds the pallet already current signals here and again in escolhe, so
    // listeners must cope with repeated calls.
    if (codigo == m_paleteAtual)
        emit paleteAtualMudou();
}

QStringList DadosPaletes::preencheErrosPalete(const platform::JsonReply& resposta) {
    std::vector<ErroPalete> linhas = lerErros(resposta);
    // The texts are copied first because the loop below moves the lines into the table and leaves
    // these ones emptied.
    const QStringList textos = textosDosErros(linhas);
    for (ErroPalete& linha : linhas)
        acrescentaErro(std::move(linha));
    return textos;
}

void DadosPaletes::acrescentaErro(ErroPalete erro) {
    // The server numbers its lines in the order it writes them: a new line nearly always goes last.
    const auto& linhas = m_erros.rows();
    // Finds the place after equal IDs, so arrival order is kept among them. With lines none, 3, 7,
    // a new 5 goes to index 2 and a new line without an ID to index 1. It relies on the table
    // being sorted already, which holds as long as insertions go through here.
    const auto lugar = std::upper_bound(linhas.begin(), linhas.end(), erro, antes);
    m_erros.insert(int(lugar - linhas.begin()), std::move(erro));
}

VereditoLeitura DadosPaletes::vereditoDosErros(const QStringList& erros) {
    using Desfecho = AcompanhamentoLeituras::Desfecho;
    if (erros.isEmpty())
        return {Desfecho::Aceita, {}};
    // The last text belongs to the highest ID because lerErros has sorted the lines; an unsorted
    // list would give an arbitrary reason.
    return {Desfecho::Recusada, erros.last()};
}

VereditoLeitura DadosPaletes::vereditoDe(const platform::JsonReply& resposta) {
    return vereditoDosErros(textosDosErros(lerErros(resposta)));
}

void DadosPaletes::registraFalha(qint32 palete, const QString& etiqueta, const QString& msgErro) {
    // The ID is left unset, so the line sorts with the other local ones, ahead of the server's.
    // Only mensagemFormatada carries the label; mensagem holds the bare error.
    ErroPalete erro;
    erro.mensagem = platform::convert::cutUtf8(msgErro, BytesDaMensagem);
    erro.mensagemFormatada =
        platform::convert::cutUtf8(etiqueta + QStringLiteral(" : ") + msgErro, BytesDaMensagemFormatada);
    erro.codPalet = palete;
    acrescentaErro(std::move(erro));
}

void DadosPaletes::limpaErrosPalete(qint32 palete) {
    m_erros.removeWhere([palete](const ErroPalete& e) { return e.codPalet == palete; });
}

void DadosPaletes::removeFinalizados() {
    // Rows whose status is still empty go too, not just the finished ones. If the current row is
    // removed, m_paleteAtual keeps its code while codPaleteAtual returns 0, and the pallet is
    // current again if a reply brings its row back.
    if (m_paletes.removeWhere([](const Palete& p) { return p.status != Ativo; }) > 0)
        emit paleteAtualMudou();
}

bool DadosPaletes::escolhePalete(qint32 palete) {
    if (!m_paletes.contains(palete))
        return false;
    escolhe(palete);
    return true;
}

void DadosPaletes::escolhe(qint32 palete) {
    m_paleteAtual = palete;
    // A code of 0 or less becomes current but leaves the error view on the last real pallet.
    // Choosing the same pallet again skips the refresh, as the filter's answer has not changed.
    if (palete > 0 && palete != m_paleteDosErros) {
        m_paleteDosErros = palete;
        m_errosEmVista.refresh();
    }
    // Done on every choice, even of the same pallet, so the tracking is reopened each time a
    // search succeeds.
    acompanhamento.abre(assunto(palete));
    emit paleteAtualMudou();
}

qint32 DadosPaletes::codPaleteAtual() const {
    return m_paletes.contains(m_paleteAtual) ? m_paleteAtual : 0;
}

QString DadosPaletes::textoDoPaleteAtual(ColunaPalete coluna) const {
    const int linha = m_paletes.indexOf(m_paleteAtual);
    // The enum value is used directly as the column number, so ColunaPalete and the list in
    // colunasDoPalete must keep the same order.
    return linha < 0 ? QString() : m_paletes.index(linha, coluna).data().toString();
}

QString DadosPaletes::statusAtual() const {
    const Palete* p = paleteAtual();
    return p ? p->status : QString();
}

QString DadosPaletes::ssccAtual() const {
    const Palete* p = paleteAtual();
    return p ? p->codSSCC : QString();
}

double DadosPaletes::taraAtual() const {
    const Palete* p = paleteAtual();
    return p ? p->pesoTara : 0.0;
}

bool DadosPaletes::paleteAtualCheio() const {
    const Palete* p = paleteAtual();
    // With a limit of 40, 40 or more boxes is full and 39 is not. Without a current row the answer
    // is false.
    return p && p->tamanhoMax >= 1 && p->volumes >= p->tamanhoMax;
}
