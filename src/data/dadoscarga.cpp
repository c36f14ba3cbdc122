/*
 * Holds one shipping load in memory and keeps its tables, totals and order index in step as server
 * replies arrive. carregaCarga turns a lookup reply into sorted rows, running progress and a text
 * index of the order numbers. From then on aplicaRetornos books each label result on the order and
 * item it names, or logs the refusal, and signals tell the screens. Progress is adjusted by
 * differences and not recounted, so a change to an item's quantities has to pass through mudaItem.
 * The truck methods ask the server first and change the data only from its reply.
 */
#include "dadoscarga.h"

#include "config.h"
#include "conversions.h"
#include "dialogs.h"
#include "displayformat.h"
#include "jsonreply.h"
#include "listas.h"
#include "logleituras.h"
#include "metodosservidor.h"
#include "pedirservidor.h"
#include "rowfilter.h"
#include "texto.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

// The sizes the texts were always kept in, cut at a whole character.
constexpr int BytesDoCodigo = 30;
constexpr int BytesDoNome = 255;
constexpr int BytesDaPlaca = 30;
constexpr int BytesDoMotorista = 50;

// Entry i of a list's FItems, held so its fields are read relative to it.
platform::JsonNode entrada(const platform::JsonNode& fitems, int i) {
    return fitems.at(i).get(QStringLiteral("fields"));
}

QString filial() {
    // Asked for at each use and not kept here, so no copy of the branch can go stale in this
    // class.
    return lerConfig(Config::Filial);
}

using Item = DadosCarga::Item;

// The items of one order as the reply lists them together: where they are among all the items.
struct ItensDoPedido {
    qint32 codPedido = 0;
    // Half-open range of positions in the item list as first read: fim is one past the last item,
    // and an order without items has inicio equal to fim.
    std::ptrdiff_t inicio = 0;
    std::ptrdiff_t fim = 0;
};

// Puts the items in their table's order: by order, then by code compared as text, items that tie
// keeping the reply's order. Whole orders are moved first, then each order's few items sorted: a
// fraction of the comparisons and moves of sorting every item at once.
void ordena(std::vector<Item>& itens, std::vector<ItensDoPedido> pedidos) {
    const auto porPedido = [](const ItensDoPedido& a, const ItensDoPedido& b) {
        return a.codPedido < b.codPedido;
    };
    // Orders that already come in ascending order need no moves, and each range then stays where
    // it is.
    if (!std::is_sorted(pedidos.begin(), pedidos.end(), porPedido)) {
        std::stable_sort(pedidos.begin(), pedidos.end(), porPedido);
        std::vector<Item> ordenados;
        ordenados.reserve(itens.size());
        // Ranges are copied out in order sequence: orders 20 and 10 with ranges [0,2) and [2,3)
        // give positions 2, 0, 1. The ranges must cover every item, since the rebuilt list
        // replaces the old one and an item outside them would be lost.
        for (const ItensDoPedido& pedido : pedidos)
            std::move(itens.begin() + pedido.inicio, itens.begin() + pedido.fim,
                      std::back_inserter(ordenados));
        itens = std::move(ordenados);
    }
    // Two orders of the same code share one run, their items sorted together.
    for (auto inicio = itens.begin(); inicio != itens.end();) {
        const qint32 codPedido = inicio->codPedido;
        const auto fim = std::find_if(inicio, itens.end(),
                                      [codPedido](const Item& i) { return i.codPedido != codPedido; });
        // Codes compare as text, so "10" comes before "9". The header promises this order to
        // readers of itens().
        std::stable_sort(inicio, fim, [](const Item& a, const Item& b) {
            return QString::compare(a.codItem, b.codItem, Qt::CaseSensitive) < 0;
        });
        inicio = fim;
    }
}

// What one item adds to the progress of its order and of the load.
DadosCarga::Progresso parteDoItem(const Item& item) {
    DadosCarga::Progresso parte;
    // A negative quantity counts as zero, which also keeps the upper bound of the clamp below from
    // falling under its lower bound, where std::clamp is undefined.
    parte.pedido = std::max(item.quantPedido, 0.0);
    // An item that asks for 10 and has 12 loaded counts as 10, and one with a negative loaded
    // quantity counts as 0.
    parte.carregado = std::clamp(item.quantCarregado, 0.0, parte.pedido);
    parte.volumes = item.volumes;
    return parte;
}

const Qt::Alignment Direita = Qt::AlignRight | Qt::AlignVCenter;

using Pedido = DadosCarga::Pedido;
using Transportadora = DadosCarga::Transportadora;

QList<platform::RowTable<Pedido>::Column> colunasDosPedidos() {
    // The order of the columns has to match ColunaPedido in the header, and likewise ColunaItem
    // and ColunaTransportadora for the two lists below.
    return {{QStringLiteral("Pedido"),
             [](const Pedido& p) { return QString::number(p.codPedido) + QLatin1Char('-') + p.nomeCliente; }},
            {QStringLiteral("Qtd Pedido"),
             [](const Pedido& p) { return DadosCarga::quantidade(p.qtdPedido); }, Direita},
            {QStringLiteral("Qtd Carregado"),
             [](const Pedido& p) { return DadosCarga::quantidade(p.qtdCarregada); }, Direita}};
}

QList<platform::RowTable<Item>::Column> colunasDosItens() {
    return {
        {QStringLiteral("Código"), [](const Item& i) { return i.codItem; }},
        {QStringLiteral("Item"), [](const Item& i) { return i.nomeItem; }},
        {QStringLiteral("Qtd Pedido"), [](const Item& i) { return DadosCarga::quantidade(i.quantPedido); },
         Direita},
        {QStringLiteral("Qtd Carregado"),
         [](const Item& i) { return DadosCarga::quantidade(i.quantCarregado); }, Direita},
        {QStringLiteral("Saldo"), [](const Item& i) { return DadosCarga::quantidade(i.saldo); }, Direita}};
}

QList<platform::RowTable<Transportadora>::Column> colunasDasTransportadoras() {
    return {{QStringLiteral("Placa"), [](const Transportadora& t) { return t.placa; }},
            {QStringLiteral("Transportadora"), [](const Transportadora& t) { return t.nomeTransportadora; }}};
}

} // namespace

// The operator and the log are kept as references, so both must outlive this object. The key
// functions given to the tables decide what indexOf and find search by: the order code for orders,
// the pair of order and item code for items.
DadosCarga::DadosCarga(const PermissoesColetor& operador, LogLeituras& log)
    : m_operador(operador)
    , m_log(log)
    , m_pedidos(
          QStringLiteral("tabelaPedido"), [](const Pedido& p) { return p.codPedido; }, colunasDosPedidos())
    , m_itens(
          QStringLiteral("tabelaPedidoItem"), [](const Item& i) { return ChaveItem(i.codPedido, i.codItem); },
          colunasDosItens())
    , m_transportadoras(QStringLiteral("tabelaTransportadora"), colunasDasTransportadoras()) {}

QAbstractItemModel* DadosCarga::vistaDosItens(qint32 codPedido, QObject* parent) const {
    auto* vista = new platform::RowFilter(parent);
    vista->setSourceModel(&m_itens);
    // The test captures this object and a fixed order code, so the filter must not be used after
    // this object is gone, and another order needs a filter of its own.
    vista->setAccepts([this, codPedido](int linha) { return m_itens.at(linha).codPedido == codPedido; });
    return vista;
}

QString DadosCarga::quantidade(double valor) {
    // Built on the first call and shared by later ones, since the views ask for this text for each
    // quantity cell.
    static const platform::DisplayFormat duasCasas(QStringLiteral("#,##0.00"));
    return duasCasas.format(valor);
}

DadosCarga::Progresso& DadosCarga::Progresso::operator+=(const Progresso& outro) {
    carregado += outro.carregado;
    pedido += outro.pedido;
    volumes += outro.volumes;
    return *this;
}

DadosCarga::Progresso& DadosCarga::Progresso::operator-=(const Progresso& outro) {
    carregado -= outro.carregado;
    pedido -= outro.pedido;
    volumes -= outro.volumes;
    return *this;
}

// Leaves the order on screen and acompanhamento as they were. A label result that comes after this
// finds no row and books nothing.
void DadosCarga::limpaCarga() {
    m_log.limpa();
    m_cabecalho.reset();
    m_pedidos.clear();
    m_itens.clear();
    m_transportadoras.clear();
    m_numerosDosPedidos.clear();
    m_progressoDosPedidos.clear();
    m_progressoDaCarga = {};
}

void DadosCarga::carregaCarga(const platform::JsonReply& resposta) {
    limpaCarga();
    // Everything is read before any row is written: a reply that fails half way writes nothing, and
    // labels booked against half a load would change the wrong totals.
    const platform::JsonNode campos = resposta.get(QStringLiteral("result[0].fields"));
    Cabecalho cabecalho;
    cabecalho.codCarga = campos.integerOf(QStringLiteral("CodCarga"));
    cabecalho.codRomaneio = campos.integerOf(QStringLiteral("CodRomaneio"));
    cabecalho.placa = campos.textOf(QStringLiteral("Placa"), BytesDaPlaca);
    cabecalho.nomeTransportadora = campos.textOf(QStringLiteral("NomeTransportadora"), BytesDoNome);

    const platform::JsonNode listaPedidos = campos.get(QStringLiteral("Pedidos.fields"));
    const int totalPedidos = tamanhoDaLista(listaPedidos);
    const platform::JsonNode fitemsPedidos = listaPedidos.get(QStringLiteral("FItems"));
    std::vector<Pedido> pedidos;
    std::vector<Item> itens;
    std::vector<ItensDoPedido> itensDosPedidos;
    pedidos.reserve(std::size_t(totalPedidos));
    itensDosPedidos.reserve(std::size_t(totalPedidos));
    for (int i = 0; i < totalPedidos; ++i) {
        const platform::JsonNode p = entrada(fitemsPedidos, i);
        Pedido pedido;
        pedido.codPedido = p.integerOf(QStringLiteral("CodPedido"));
        pedido.qtdPedido = p.numberOf(QStringLiteral("QtdPedido"));
        pedido.nomeCliente = p.textOf(QStringLiteral("NomeCliente"), BytesDoNome);
        pedido.qtdCarregada = p.numberOf(QStringLiteral("QtdCarregada"));
        // Each order carries its load's code, which abrePedido later reads from the order itself.
        pedido.codCarga = cabecalho.codCarga;

        const platform::JsonNode listaItens = p.get(QStringLiteral("Itens.fields"));
        const int totalItens = tamanhoDaLista(listaItens);
        const platform::JsonNode fitemsItens = listaItens.get(QStringLiteral("FItems"));
        const auto inicio = std::ptrdiff_t(itens.size());
        // The end is worked out before the items are read, so the loop below must add exactly
        // totalItens items. Skipping an entry there would shift the ranges that ordena relies on.
        itensDosPedidos.push_back({pedido.codPedido, inicio, inicio + totalItens});
        for (int j = 0; j < totalItens; ++j) {
            const platform::JsonNode it = entrada(fitemsItens, j);
            Item item;
            item.codItem = it.textOf(QStringLiteral("CodItem"), BytesDoCodigo);
            item.codCarga = cabecalho.codCarga;
            item.nomeItem = it.textOf(QStringLiteral("NomeItem"), BytesDoNome);
            item.quantPedido = it.numberOf(QStringLiteral("QuantPedido"));
            item.quantCarregado = it.numberOf(QStringLiteral("QuantCarregado"));
            item.volumes = it.integerOf(QStringLiteral("Volumes"));
            // Derived here and again in mudaItem, not read from the reply. It goes below zero when
            // more is loaded than was asked for.
            item.saldo = item.quantPedido - item.quantCarregado;
            item.codPedido = pedido.codPedido;
            itens.push_back(std::move(item));
        }
        pedidos.push_back(std::move(pedido));
    }
    // Has to come before the items enter their table, because the ranges speak of positions in the
    // reply's order and are of no use once the items have moved.
    ordena(itens, std::move(itensDosPedidos));

    std::vector<std::pair<QString, int>> numeros;
    numeros.reserve(pedidos.size());
    // The row is the order's place in the reply, which m_pedidos keeps, so only the index is
    // sorted: orders 9, 100 and 10 give "10" with row 2, "100" with row 1, "9" with row 0.
    for (std::size_t linha = 0; linha < pedidos.size(); ++linha)
        numeros.emplace_back(QString::number(pedidos[linha].codPedido), int(linha));
    std::sort(numeros.begin(), numeros.end());
    QHash<qint32, Progresso> progressoDosPedidos;
    progressoDosPedidos.reserve(totalPedidos);
    Progresso progressoDaCarga;
    for (const Item& item : itens) {
        const Progresso parte = parteDoItem(item);
        // Orders that repeat a code add up under one entry, as the hash is keyed by code and not
        // by row.
        progressoDosPedidos[item.codPedido] += parte;
        progressoDaCarga += parte;
    }

    // From here on nothing is read from the reply. The values gathered above are put in place
    // together, so rows, index and totals describe the same load.
    m_cabecalho = std::move(cabecalho);
    m_pedidos.assign(std::move(pedidos));
    m_itens.assign(std::move(itens));
    m_numerosDosPedidos = std::move(numeros);
    m_progressoDosPedidos = std::move(progressoDosPedidos);
    m_progressoDaCarga = progressoDaCarga;
}

int DadosCarga::linhaDoPedidoDigitado(const QString& digitado) const {
    if (digitado.isEmpty())
        return -1;
    bool numero = false;
    const qint32 codPedido = digitado.toInt(&numero);
    // The whole number wins over a prefix: with orders 120 and 12, typing "12" gives order 12,
    // even if 120 comes first in the reply. Text that is no number, or is too large for one, goes
    // on to the text search.
    if (const int linha = numero ? m_pedidos.indexOf(codPedido) : -1; linha >= 0)
        return linha;
    // Numbers that share a prefix stand together in text order, so the first one not below the
    // typed text is the only candidate. With "120", "1203" and "45", typing "12" lands on "120"
    // and matches, while "2" lands on "45" and gives -1.
    const auto primeiro = std::lower_bound(
        m_numerosDosPedidos.begin(), m_numerosDosPedidos.end(), digitado,
        [](const std::pair<QString, int>& numero, const QString& texto) { return numero.first < texto; });
    return primeiro != m_numerosDosPedidos.end() && primeiro->first.startsWith(digitado) ? primeiro->second
                                                                                         : -1;
}

// Books a package on its order and its item: a net weight of 12.5 adds 12.5 to both loaded
// quantities and 1 to the item's packages.
void DadosCarga::aplicaCarregamento(const RetornoEtiqueta& ret) {
    somaNoPedido(ret.codPedido, ret.pesoLiquido);
    // A package without a weight is one unit of its item.
    mudaItem(ret, ret.pesoLiquido > 0 ? ret.pesoLiquido : 1.0, 1);
}

void DadosCarga::aplicaRemocao(const RetornoEtiqueta& ret) {
    somaNoPedido(ret.codPedido, -ret.pesoLiquido);
    // Takes off what loading it put on, so loading and removing a package leaves the balance as it was.
    mudaItem(ret, ret.pesoLiquido > 0 ? -ret.pesoLiquido : -1.0, -1);
}

void DadosCarga::somaNoPedido(qint32 codPedido, double quantidade) {
    // An order that is not in the current load is passed over, as when the result belongs to a
    // load since replaced.
    const int linha = m_pedidos.indexOf(codPedido);
    if (linha >= 0)
        m_pedidos.change(linha, [quantidade](Pedido& p) { p.qtdCarregada += quantidade; });
}

void DadosCarga::mudaItem(const RetornoEtiqueta& ret, double quantidade, int volumes) {
    // The result gives the item code as a number while the table is keyed by text, so the two meet
    // only when the load's code is that number in plain decimal digits.
    const int linha = m_itens.indexOf({ret.codPedido, QString::number(ret.codItem)});
    if (linha < 0)
        return;
    // Measured before the change so that only the difference reaches the totals. An item asking
    // for 10 with 8 loaded that receives 5 goes to 13, but its part goes from 8 to 10, so progress
    // gains 2. Removing those 5 takes the same 2 off again.
    const Progresso antes = parteDoItem(m_itens.at(linha));
    m_itens.change(linha, [quantidade, volumes](Item& i) {
        i.quantCarregado += quantidade;
        i.volumes += volumes;
        i.saldo = i.quantPedido - i.quantCarregado;
    });
    Progresso mudanca = parteDoItem(m_itens.at(linha));
    mudanca -= antes;
    m_progressoDosPedidos[ret.codPedido] += mudanca;
    m_progressoDaCarga += mudanca;
    // Emitted after the row and both totals are updated, so a receiver that reads them back finds
    // the new values.
    emit itemAlterado(linha);
    emit progressoAlterado(ret.codPedido);
}

void DadosCarga::registraErro(const RetornoEtiqueta& ret) {
    const auto linha = [&](const QString& formatada) {
        // The result's order, also on the heading line: the order on screen may be another by now.
        m_log.adiciona({LogLeituras::Fluxo::Carga, ret.mensagem, formatada, ret.codPedido, ret.codItem,
                        ret.nomeItem, ret.pesoLiquido, AcompanhamentoLeituras::Desfecho::Recusada});
    };
    // Without an item code there is no item to name, so one line joins the barcode and the
    // message. Otherwise a heading line names the item and a second line holds the message.
    if (ret.codItem <= 0) {
        linha(ret.codBarra + QStringLiteral("-") + ret.mensagem);
    } else {
        linha(QStringLiteral("Item: ") + QString::number(ret.codItem) + QStringLiteral("-") + ret.nomeItem);
        linha(ret.mensagem);
    }
}

DadosCarga::Apuracao DadosCarga::aplicaRetornos(qint32 codCarga, qint32 codPedido,
                                                const RespostaCarga& resposta) {
    // Any result other than "S" is a refusal. An accepted one is booked by its type, "I" as loaded
    // and "R" as removed, and another type changes nothing.
    for (const RetornoEtiqueta& ret : resposta.retornos()) {
        if (ret.sucesso != QLatin1String("S"))
            registraErro(ret);
        else if (ret.tipo == QLatin1String("I"))
            aplicaCarregamento(ret);
        else if (ret.tipo == QLatin1String("R"))
            aplicaRemocao(ret);
    }
    // Signalled once after the whole reply, however many labels were refused, and with the order
    // the label was read on, which may differ from the one a result names.
    const Apuracao apuracao = resposta.apuracao();
    if (apuracao.recusadas > 0)
        emit errosDoPedido(codCarga, codPedido);
    return apuracao;
}

void DadosCarga::registraFalha(qint32 codCarga, qint32 codPedido, const QString& etiqueta,
                               const QString& msgErro) {
    // No result came back, so the entry is given only the label as read and the error, without
    // item or weight. The signal carries the order.
    m_log.adiciona(LogLeituras::Fluxo::Carga, msgErro, etiqueta + QStringLiteral(" : ") + msgErro,
                   AcompanhamentoLeituras::Desfecho::Falhou);
    emit errosDoPedido(codCarga, codPedido);
}

void DadosCarga::encerraLeitura(qint32 codCarga, qint32 codPedido) {
    emit leituraDoPedidoEncerrada(codCarga, codPedido);
}

bool DadosCarga::semCaminhao() const {
    // False when no load is held. A plate made only of blanks counts as no truck.
    return m_cabecalho && aparar(m_cabecalho->placa).isEmpty();
}

bool DadosCarga::abrePedido(qint32 codPedido) {
    const Pedido* pedido = m_pedidos.find(codPedido);
    if (!pedido)
        return false;
    // Set only once the order is found, so a failed call leaves the previous order, load and
    // subject in place.
    m_pedidoEmTela = codPedido;
    m_cargaEmTela = pedido->codCarga;
    acompanhamento.abre(assunto(m_cargaEmTela, m_pedidoEmTela));
    return true;
}

QString DadosCarga::assunto(qint32 codCarga, qint32 codPedido) {
    // Gives for example "carga 7, pedido 12". abrePedido opens acompanhamento under this text, so
    // whoever reports an outcome for the order needs the same wording.
    return QStringLiteral("carga %1, pedido %2").arg(codCarga).arg(codPedido);
}

bool DadosCarga::buscarCaminhao() {
    return pedirAoServidor(
        QStringLiteral("Não foi possivel buscar a caminhao."), Servidor::buscarCaminhao(filial()),
        [this](const platform::JsonReply& resposta) {
            const platform::JsonNode lista = resposta.get(QStringLiteral("result[0].fields"));
            const int total = tamanhoDaLista(lista);
            const platform::JsonNode fitems = lista.get(QStringLiteral("FItems"));
            std::vector<Transportadora> caminhoes;
            caminhoes.reserve(std::size_t(total));
            for (int i = 0; i < total; ++i) {
                const platform::JsonNode c = entrada(fitems, i);
                // The values fill Transportadora by position, so they must follow its field order.
                // Two texts swapped here, such as plate and driver, would still compile.
                caminhoes.push_back({c.integerOf(QStringLiteral("CodEntrada")),
                                     c.integerOf(QStringLiteral("CodTransportadora")),
                                     c.textOf(QStringLiteral("NomeTransportadora"), BytesDoNome),
                                     c.textOf(QStringLiteral("Placa"), BytesDaPlaca),
                                     c.textOf(QStringLiteral("Motorista"), BytesDoMotorista)});
            }
            // A second fetch replaces the list rather than repeating it.
            m_transportadoras.assign(std::move(caminhoes));
        });
}

DadosCarga::Caminhao DadosCarga::setCaminhao(int linhaDoCaminhao) {
    if (linhaDoCaminhao < 0 || linhaDoCaminhao >= m_transportadoras.size() || !m_cabecalho)
        return Caminhao::Falhou;
    // Copied, because the choice is needed again after the wait for the server, when the row may
    // no longer be the same.
    const Transportadora escolhido = m_transportadoras.at(linhaDoCaminhao);
    const QString acao = QStringLiteral("Não foi possivel Setar caminhao.");
    // The request takes the branch as a number while the setting is text, so a setting that does
    // not convert is told to the operator here and nothing is sent.
    const std::optional<int> codFilial = platform::convert::integerFromText(filial());
    if (!codFilial) {
        platform::showMessage(acao + QStringLiteral("\nA filial \"%1\" não é um número.").arg(filial()));
        return Caminhao::Falhou;
    }
    // Stays false unless the reader below sees a true answer, which keeps a refusal by the server
    // (Recusado) apart from a request that failed (Falhou).
    bool atribuido = false;
    if (!pedirAoServidor(acao,
                         Servidor::setCaminhao(*codFilial, m_cabecalho->codCarga, escolhido.codEntrada,
                                               escolhido.placa, escolhido.motorista),
                         [&atribuido](const platform::JsonReply& resposta) {
                             atribuido = resposta.get(QStringLiteral("result[0]")).asBoolean();
                         }))
        return Caminhao::Falhou;
    if (!atribuido)
        return Caminhao::Recusado;
    // The header changes only after the server has confirmed, so semCaminhao and the screens do
    // not show a truck that was refused.
    m_cabecalho->placa = escolhido.placa;
    m_cabecalho->nomeTransportadora = escolhido.nomeTransportadora;
    return Caminhao::Atribuido;
}
