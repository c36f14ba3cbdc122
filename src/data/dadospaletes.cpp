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
    return LerConfig(Config::Filial);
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

// Sets a table's filter, and tells its views only when that changes it.
void filtrar(platform::Dataset& tabela, const QString& filtro, bool ligado) {
    if (tabela.filter() == filtro && tabela.isFiltered() == ligado)
        return;
    tabela.setFiltered(false);
    tabela.setFilter(filtro);
    tabela.setFiltered(ligado);
}

} // namespace

std::optional<TDadosPaletes::Busca> TDadosPaletes::NormalizaBusca(const QString& codigo,
                                                                  const QString& tipo) {
    QString limpo = Aparar(codigo);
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

QString TDadosPaletes::TextoDaTara(double tara) {
    // Nearest thousandth, ties to even (the default rounding mode), then the shortest plain form.
    const double arredondada = std::nearbyint(tara * 1000.0) / 1000.0;
    QString texto = QString::number(arredondada == 0.0 ? 0.0 : arredondada, 'g', 15);
    return texto.replace(QLatin1Char(','), QLatin1Char('.'));
}

QString TDadosPaletes::Assunto(qint32 palete) {
    return QStringLiteral("palete %1").arg(palete);
}

TDadosPaletes::TDadosPaletes(const TPermissoesColetor& operador)
    : cdsPalet(QStringLiteral("cdsPalet"), Tabelas::palet())
    , cdsErrosPalet(QStringLiteral("cdsErrosPalet"), Tabelas::errosPalet())
    , m_operador(operador) {
    cdsErrosPalet.setIndexFieldNames(QStringLiteral("ID"));
    cdsPalet.open();
    cdsErrosPalet.open();

    const QString duasCasas = QStringLiteral("#,##0.00");
    cdsPalet.fieldByName(QStringLiteral("PesoLiquido")).setDisplayFormat(duasCasas);
    cdsPalet.fieldByName(QStringLiteral("PesoBruto")).setDisplayFormat(duasCasas);
    cdsPalet.fieldByName(QStringLiteral("Volumes")).setDisplayFormat(QStringLiteral("#,##0"));
    cdsPalet.fieldByName(QStringLiteral("PesoTara")).setDisplayFormat(duasCasas);
}

bool TDadosPaletes::GetPaletBySSCC(const QString& codigo, const QString& tipo) {
    const std::optional<Busca> busca = NormalizaBusca(codigo, tipo);
    if (!busca)
        return false;
    return PedirAoServidor(QStringLiteral("Não foi possivel buscar palete."),
                           Servidor::GetPaletBySSCC(filial(), busca->codigo, busca->tipo),
                           [this](const platform::JsonReply& resposta) {
                               const qint32 palete = PreenchePalet(resposta);
                               escolhe(palete);
                               LimpaErrosPalet(palete);
                               PreencheErrosPalet(resposta);
                           });
}

bool TDadosPaletes::CriaPalete() {
    return PedirAoServidor(QStringLiteral("Não foi possivel Criar palete."),
                           Servidor::CriaPalete(filial(), m_operador.Usuario),
                           [this](const platform::JsonReply& resposta) {
                               const qint32 palete = PreenchePalet(resposta);
                               escolhe(palete);
                               LimpaErrosPalet(palete);
                           });
}

qint32 TDadosPaletes::CriaPaleteProduto(qint32 item, const QString& subItem) {
    qint32 codigo = 0;
    PedirAoServidor(QStringLiteral("Não foi possivel Criar palete."),
                    Servidor::CriaPaleteProduto(filial(), m_operador.Usuario, item, subItem),
                    [this, &codigo](const platform::JsonReply& resposta) {
                        codigo = PreenchePalet(resposta);
                        escolhe(codigo);
                        LimpaErrosPalet(codigo);
                    });
    return codigo;
}

TDadosPaletes::Reabertura TDadosPaletes::ReabrePalete(qint32 palete, const QString& sscc) {
    Reabertura resultado{Reabertura::Desfecho::Falhou, {}};
    PedirAoServidor(
        QStringLiteral("Não foi possivel Reabrir Palete!,"),
        Servidor::ReabrePalete(filial(), palete, m_operador.Usuario),
        [&](const platform::JsonReply& resposta) {
            const platform::JsonNode campos = resposta.get(QStringLiteral("result[0].fields"));
            if (campos.get(QStringLiteral("Status")).asText() == QLatin1String("OK"))
                resultado = {Reabertura::Desfecho::Reaberto, {}};
            else
                resultado = {Reabertura::Desfecho::Recusado, campos.get(QStringLiteral("Mensagem")).asText()};
        });
    if (resultado.desfecho == Reabertura::Desfecho::Reaberto) {
        GetPaletBySSCC(sscc, {});
        // The refresh brings the server's status; this covers a refresh that could not be made.
        const int linha = linhaDoPalete(palete);
        const int status = cdsPalet.columnIndex(QStringLiteral("Status"));
        if (linha >= 0 && cdsPalet.valueAt(linha, status).toString() != QLatin1String("Ativo")) {
            const auto volta = qScopeGuard([this] { mostraPaleteAtual(); });
            cdsPalet.moveTo(linha);
            cdsPalet.edit();
            cdsPalet.fieldByName(QStringLiteral("Status")).setAsString(QStringLiteral("Ativo"));
            cdsPalet.post();
        }
    }
    return resultado;
}

bool TDadosPaletes::FechaPalete(qint32 palete, const QString& sscc) {
    if (!PedirAoServidor(QStringLiteral("Não foi possivel Finalizar Palete!,"),
                         Servidor::FechaPalete(filial(), palete)))
        return false;
    GetPaletBySSCC(sscc, {});
    return true;
}

bool TDadosPaletes::SalvarTara(qint32 palete, double tara) {
    return PedirAoServidor(QStringLiteral("Não foi possivel Salvar Tara."),
                           Servidor::SalvarTara(filial(), palete, TextoDaTara(tara)));
}

bool TDadosPaletes::ImprimirPalete(qint32 palete) {
    return PedirAoServidor(QStringLiteral("Não foi possivel Imprimir Palete."),
                           Servidor::ImprimirPalete(palete));
}

bool TDadosPaletes::ConsultaItem(TRetItem& item, const QString& codigo) {
    return PedirAoServidor(
        QStringLiteral("Não foi possivel Consultar Item."), Servidor::ConsultaItem(filial(), codigo),
        [&item](const platform::JsonReply& resposta) {
            const platform::JsonNode campos = resposta.get(QStringLiteral("result[0].fields"));
            TRetItem lido;
            lido.CodItem = campos.get(QStringLiteral("CodItem")).asInteger();
            lido.SubCodItem = campos.get(QStringLiteral("SubCodItem")).asText();
            lido.NomeItem = campos.get(QStringLiteral("NomeItem")).asText();
            lido.CodPaleteAberto = campos.get(QStringLiteral("CodPaleteAberto")).asInteger();
            item = lido;
        });
}

qint32 TDadosPaletes::PreenchePalet(const platform::JsonReply& resposta) {
    const platform::JsonNode campos = resposta.get(QStringLiteral("result[0].fields"));
    const int codigo = campos.get(QStringLiteral("PAL_CODIGO")).asInteger();
    const QList<QVariant> valores = ler(campos, ColunasDoPalete);
    const QString transferencia = campos.get(QStringLiteral("PAL_TRANSFERENCIA")).asText();

    const auto volta = qScopeGuard([this] { mostraPaleteAtual(); });
    const int linha = linhaDoPalete(codigo);
    if (linha >= 0) {
        cdsPalet.moveTo(linha);
        cdsPalet.edit();
    } else {
        cdsPalet.append();
    }
    gravar(cdsPalet, ColunasDoPalete, valores, [this, &transferencia] {
        if (transferencia == QLatin1String("S"))
            cdsPalet.fieldByName(QStringLiteral("Status")).setAsString(QStringLiteral("Ativo"));
        else if (transferencia == QLatin1String("N"))
            cdsPalet.fieldByName(QStringLiteral("Status")).setAsString(QStringLiteral("Finalizado"));
    });
    return codigo;
}

QStringList TDadosPaletes::PreencheErrosPalet(const platform::JsonReply& resposta) {
    const platform::JsonNode campos = resposta.get(QStringLiteral("result[0].fields"));
    const int quantidade = campos.get(QStringLiteral("QTD_ERROS")).asInteger();
    QList<QList<QVariant>> linhas;
    for (int i = 0; i < quantidade; ++i)
        linhas << ler(campos.get(QStringLiteral("FERROS.fields.FItems[%1].fields").arg(i)), ColunasDoErro);

    acrescentaErros([&] {
        for (const QList<QVariant>& linha : linhas) {
            cdsErrosPalet.append();
            gravar(cdsErrosPalet, ColunasDoErro, linha);
        }
    });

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

void TDadosPaletes::RegistraFalha(qint32 palete, const QString& etiqueta, const QString& msgErro) {
    acrescentaErros([&] {
        cdsErrosPalet.append();
        cdsErrosPalet.fieldByName(QStringLiteral("Mensagem")).setAsString(msgErro);
        cdsErrosPalet.fieldByName(QStringLiteral("MensagemFormatada"))
            .setAsString(etiqueta + QStringLiteral(" : ") + msgErro);
        cdsErrosPalet.fieldByName(QStringLiteral("CodPalet")).setAsInteger(palete);
        cdsErrosPalet.post();
    });
}

// The grid shows the newest line when the pallet in view got one; lines of another pallet leave it on
// the line it was on.
void TDadosPaletes::acrescentaErros(const std::function<void()>& acrescentar) {
    const int emVista = cdsErrosPalet.recordCount();
    const int linhaEmVista = cdsErrosPalet.currentRow();
    acrescentar();
    if (cdsErrosPalet.recordCount() > emVista)
        cdsErrosPalet.last();
    else if (linhaEmVista >= 0 && linhaEmVista < cdsErrosPalet.recordCount())
        cdsErrosPalet.moveTo(linhaEmVista);
}

void TDadosPaletes::LimpaErrosPalet(qint32 palete) {
    if (!cdsErrosPalet.isOpen())
        cdsErrosPalet.open();
    const QString filtro = cdsErrosPalet.filter();
    const bool filtrado = cdsErrosPalet.isFiltered();
    filtraErros(palete);
    cdsErrosPalet.deleteVisible();
    filtrar(cdsErrosPalet, filtro, filtrado);
}

void TDadosPaletes::RemoveFinalizados() {
    const auto volta = qScopeGuard([this] { mostraPaleteAtual(); });
    const int status = cdsPalet.columnIndex(QStringLiteral("Status"));
    cdsPalet.first();
    while (!cdsPalet.eof()) {
        if (cdsPalet.valueAt(cdsPalet.currentRow(), status).toString() != QLatin1String("Ativo"))
            cdsPalet.remove();
        else
            cdsPalet.next();
    }
}

bool TDadosPaletes::EscolhePalete(qint32 palete) {
    if (linhaDoPalete(palete) < 0)
        return false;
    escolhe(palete);
    return true;
}

void TDadosPaletes::escolhe(qint32 palete) {
    m_paleteAtual = palete;
    mostraPaleteAtual();
    Acompanhamento.Abre(Assunto(palete));
}

qint32 TDadosPaletes::CodPaletAtual() const {
    return linhaDoPalete(m_paleteAtual) >= 0 ? m_paleteAtual : 0;
}

QString TDadosPaletes::StatusAtual() const {
    return valorDoPaleteAtual("Status").toString();
}

QString TDadosPaletes::SSCCAtual() const {
    return valorDoPaleteAtual("CodSSCC").toString();
}

double TDadosPaletes::TaraAtual() const {
    return valorDoPaleteAtual("PesoTara").toDouble();
}

bool TDadosPaletes::PaleteAtualCheio() const {
    const int maximo = valorDoPaleteAtual("TamanhoMax").toInt();
    return maximo >= 1 && valorDoPaleteAtual("Volumes").toInt() >= maximo;
}

int TDadosPaletes::linhaDoPalete(qint32 palete) const {
    const int codigo = cdsPalet.columnIndex(QStringLiteral("CodPalet"));
    for (int linha = 0; linha < cdsPalet.recordCount(); ++linha) {
        const QVariant valor = cdsPalet.valueAt(linha, codigo);
        if (!valor.isNull() && valor.toInt() == palete)
            return linha;
    }
    return -1;
}

QVariant TDadosPaletes::valorDoPaleteAtual(const char* coluna) const {
    return cdsPalet.valueAt(linhaDoPalete(m_paleteAtual), cdsPalet.columnIndex(QString::fromLatin1(coluna)));
}

void TDadosPaletes::mostraPaleteAtual() {
    const int linha = linhaDoPalete(m_paleteAtual);
    if (linha >= 0 && linha != cdsPalet.currentRow())
        cdsPalet.moveTo(linha);
    // A code of 0 or less stands for no pallet: the lines in view stay those of the last one.
    if (m_paleteAtual > 0)
        filtraErros(m_paleteAtual);
}

void TDadosPaletes::filtraErros(qint32 palete) {
    filtrar(cdsErrosPalet, QStringLiteral("CodPalet = ") + QString::number(palete), true);
}
