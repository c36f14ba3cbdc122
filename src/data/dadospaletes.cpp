#include "dadospaletes.h"

#include "config.h"
#include "jsonreply.h"
#include "metodosservidor.h"
#include "pedirservidor.h"
#include "tabelas.h"
#include "texto.h"

#include <QVariant>

#include <cmath>
#include <functional>

namespace {

QString filial()
{
    return LerConfig(Config::Filial);
}

// Column, then the key of the reply it comes from.
struct Origem {
    const char* coluna;
    const char* chave;
};

constexpr Origem ColunasDoPalete[] = {
    {"CodPalet", "PAL_CODIGO"},       {"CodItem", "PAL_ITEM_CODIGO"},  {"DescItem", "PAL_ITEM_DESCRICAO"},
    {"PesoLiquido", "PAL_PESO_LIQUIDO"}, {"PesoBruto", "PAL_PESO_BRUTO"}, {"PesoTara", "PAL_PESO_TARA"},
    {"PesoTotal", "PAL_PESO_TOTAL"},  {"Volumes", "PAL_VOLUMES"},      {"TamanhoMax", "TAMANHO_MAXIMO"},
    {"CodSSCC", "PAL_SSCC"},
};

constexpr Origem ColunasDoErro[] = {
    {"CodItem", "R_CODIGO"}, {"NomeItem", "R_DESC_ITEM"}, {"Quantidade", "R_QTDE"}, {"Mensagem", "R_OBS"},
    {"MensagemFormatada", "R_OBS"}, {"CodPalet", "ERR_PAL_CODIGO"}, {"ID", "R_ID"},
};

template <std::size_t N>
QList<QVariant> ler(const platform::JsonNode& campos, const Origem (&origens)[N])
{
    QList<QVariant> valores;
    for (const Origem& origem : origens)
        valores << campos.get(QString::fromLatin1(origem.chave)).asValue();
    return valores;
}

// Writes a row read beforehand, so a reply lacking a value never leaves a half-written row; a value the
// column cannot take cancels the row.
template <std::size_t N>
void gravar(platform::Dataset& tabela, const Origem (&origens)[N], const QList<QVariant>& valores,
            const std::function<void()>& mais = {})
{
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

} // namespace

std::optional<TDadosPaletes::Busca> TDadosPaletes::NormalizaBusca(const QString& codigo, const QString& tipo)
{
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
        inferido = limpo.size() >= 18 && !limpo.startsWith(QLatin1Char('1')) ? QStringLiteral("P") : QStringLiteral("I");
    return Busca{limpo, inferido};
}

QString TDadosPaletes::TextoDaTara(double tara)
{
    // Nearest thousandth, ties to even (the default rounding mode), then the shortest plain form.
    const double arredondada = std::nearbyint(tara * 1000.0) / 1000.0;
    QString texto = QString::number(arredondada == 0.0 ? 0.0 : arredondada, 'g', 15);
    return texto.replace(QLatin1Char(','), QLatin1Char('.'));
}

TDadosPaletes::TDadosPaletes(const TPermissoesColetor& operador)
    : cdsPalet(QStringLiteral("cdsPalet"), Tabelas::palet())
    , cdsErrosPalet(QStringLiteral("cdsErrosPalet"), Tabelas::errosPalet())
    , m_operador(operador)
{
    cdsErrosPalet.setIndexFieldNames(QStringLiteral("ID"));
    cdsPalet.open();
    cdsErrosPalet.open();

    const QString duasCasas = QStringLiteral("#,##0.00");
    cdsPalet.fieldByName(QStringLiteral("PesoLiquido")).setDisplayFormat(duasCasas);
    cdsPalet.fieldByName(QStringLiteral("PesoBruto")).setDisplayFormat(duasCasas);
    cdsPalet.fieldByName(QStringLiteral("Volumes")).setDisplayFormat(QStringLiteral("#,##0"));
    cdsPalet.fieldByName(QStringLiteral("PesoTara")).setDisplayFormat(duasCasas);

    QObject::connect(&cdsPalet, &platform::Dataset::afterScroll, &cdsPalet, [this] { cdsPaletAfterScroll(); });
}

bool TDadosPaletes::GetPaletBySSCC(const QString& codigo, const QString& tipo)
{
    const std::optional<Busca> busca = NormalizaBusca(codigo, tipo);
    if (!busca)
        return false;
    return PedirAoServidor(QStringLiteral("Não foi possivel buscar palete."),
                           Servidor::GetPaletBySSCC(filial(), busca->codigo, busca->tipo),
                           [this](const platform::JsonReply& resposta) {
                               PreenchePalet(resposta);
                               LimpaErrosPalet();
                               PreencheErrosPalet(resposta);
                           });
}

bool TDadosPaletes::CriaPalete()
{
    return PedirAoServidor(QStringLiteral("Não foi possivel Criar palete."), Servidor::CriaPalete(filial(), m_operador.Usuario),
                           [this](const platform::JsonReply& resposta) {
                               PreenchePalet(resposta);
                               LimpaErrosPalet();
                           });
}

qint32 TDadosPaletes::CriaPaleteProduto(qint32 item, const QString& subItem)
{
    qint32 codigo = 0;
    PedirAoServidor(QStringLiteral("Não foi possivel Criar palete."),
                    Servidor::CriaPaleteProduto(filial(), m_operador.Usuario, item, subItem),
                    [this, &codigo](const platform::JsonReply& resposta) {
                        PreenchePalet(resposta);
                        codigo = CodPaletAtual();
                        LimpaErrosPalet();
                    });
    return codigo;
}

TDadosPaletes::Reabertura TDadosPaletes::ReabrePalete(qint32 palete, const QString& sscc)
{
    Reabertura resultado{Reabertura::Desfecho::Falhou, {}};
    PedirAoServidor(QStringLiteral("Não foi possivel Reabrir Palete!,"), Servidor::ReabrePalete(filial(), palete, m_operador.Usuario),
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
        if (LocalizaPalete(palete) && StatusAtual() != QLatin1String("Ativo")) {
            cdsPalet.edit();
            cdsPalet.fieldByName(QStringLiteral("Status")).setAsString(QStringLiteral("Ativo"));
            cdsPalet.post();
        }
    }
    return resultado;
}

bool TDadosPaletes::FechaPalete(qint32 palete, const QString& sscc)
{
    if (!PedirAoServidor(QStringLiteral("Não foi possivel Finalizar Palete!,"), Servidor::FechaPalete(filial(), palete)))
        return false;
    GetPaletBySSCC(sscc, {});
    return true;
}

bool TDadosPaletes::SalvarTara(qint32 palete, double tara)
{
    return PedirAoServidor(QStringLiteral("Não foi possivel Salvar Tara."),
                           Servidor::SalvarTara(filial(), palete, TextoDaTara(tara)));
}

bool TDadosPaletes::ImprimirPalete(qint32 palete)
{
    return PedirAoServidor(QStringLiteral("Não foi possivel Imprimir Palete."), Servidor::ImprimirPalete(palete));
}

bool TDadosPaletes::ConsultaItem(TRetItem& item, const QString& codigo)
{
    return PedirAoServidor(QStringLiteral("Não foi possivel Consultar Item."), Servidor::ConsultaItem(filial(), codigo),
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

void TDadosPaletes::PreenchePalet(const platform::JsonReply& resposta)
{
    const platform::JsonNode campos = resposta.get(QStringLiteral("result[0].fields"));
    const int codigo = campos.get(QStringLiteral("PAL_CODIGO")).asInteger();
    const QList<QVariant> valores = ler(campos, ColunasDoPalete);
    const QString transferencia = campos.get(QStringLiteral("PAL_TRANSFERENCIA")).asText();

    if (LocalizaPalete(codigo))
        cdsPalet.edit();
    else
        cdsPalet.append();
    gravar(cdsPalet, ColunasDoPalete, valores, [this, &transferencia] {
        if (transferencia == QLatin1String("S"))
            cdsPalet.fieldByName(QStringLiteral("Status")).setAsString(QStringLiteral("Ativo"));
        else if (transferencia == QLatin1String("N"))
            cdsPalet.fieldByName(QStringLiteral("Status")).setAsString(QStringLiteral("Finalizado"));
    });
}

bool TDadosPaletes::PreencheErrosPalet(const platform::JsonReply& resposta)
{
    const platform::JsonNode campos = resposta.get(QStringLiteral("result[0].fields"));
    const int quantidade = campos.get(QStringLiteral("QTD_ERROS")).asInteger();
    QList<QList<QVariant>> linhas;
    for (int i = 0; i < quantidade; ++i)
        linhas << ler(campos.get(QStringLiteral("FERROS.fields.FItems[%1].fields").arg(i)), ColunasDoErro);
    for (const QList<QVariant>& linha : linhas) {
        cdsErrosPalet.append();
        gravar(cdsErrosPalet, ColunasDoErro, linha);
    }
    if (quantidade > 0)
        cdsErrosPalet.last();
    return quantidade > 0;
}

void TDadosPaletes::LimpaErrosPalet()
{
    if (!cdsErrosPalet.isOpen())
        cdsErrosPalet.open();
    cdsErrosPalet.deleteVisible();
}

void TDadosPaletes::RemoveFinalizados()
{
    cdsPalet.first();
    while (!cdsPalet.eof()) {
        if (StatusAtual() != QLatin1String("Ativo"))
            cdsPalet.remove();
        else
            cdsPalet.next();
    }
}

qint32 TDadosPaletes::CodPaletAtual() const
{
    return cdsPalet.fieldByName(QStringLiteral("CodPalet")).asInteger();
}

QString TDadosPaletes::StatusAtual() const
{
    return cdsPalet.fieldByName(QStringLiteral("Status")).asString();
}

QString TDadosPaletes::SSCCAtual() const
{
    return cdsPalet.fieldByName(QStringLiteral("CodSSCC")).asString();
}

double TDadosPaletes::TaraAtual() const
{
    return cdsPalet.fieldByName(QStringLiteral("PesoTara")).asFloat();
}

bool TDadosPaletes::PaleteAtualCheio() const
{
    const int maximo = cdsPalet.fieldByName(QStringLiteral("TamanhoMax")).asInteger();
    return maximo >= 1 && cdsPalet.fieldByName(QStringLiteral("Volumes")).asInteger() >= maximo;
}

bool TDadosPaletes::LocalizaPalete(qint32 palete)
{
    return cdsPalet.locate(QStringLiteral("CodPalet"), {palete});
}

// Keeps the pallet error lines narrowed to the current pallet. A row without a
// code yet (just appended) leaves the previous pallet's lines in view.
void TDadosPaletes::cdsPaletAfterScroll()
{
    if (!cdsPalet.isOpen() || cdsPalet.isEmpty())
        return;
    const int codPalet = cdsPalet.fieldByName(QStringLiteral("CodPalet")).asInteger();
    if (codPalet <= 0)
        return;
    cdsErrosPalet.setFiltered(false);
    cdsErrosPalet.setFilter(QStringLiteral("CodPalet = ") + QString::number(codPalet));
    cdsErrosPalet.setFiltered(true);
}
