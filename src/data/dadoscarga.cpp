#include "dadoscarga.h"

#include "config.h"
#include "dialogs.h"
#include "jsonreply.h"
#include "listas.h"
#include "logleituras.h"
#include "metodosservidor.h"
#include "pedirservidor.h"
#include "tabelas.h"
#include "texto.h"

namespace {

const QString ColunasDoItem = QStringLiteral("CodPedido;CodItem");

// Rows of a table built from values given in a fixed order of columns, the columns looked up once.
class Molde {
public:
    Molde(const platform::Dataset& tabela, std::initializer_list<const char*> colunas)
        : largura_(tabela.fieldDefs().size()) {
        for (const char* coluna : colunas)
            posicoes_ << tabela.columnIndex(QString::fromLatin1(coluna));
    }
    QVariantList linha(std::initializer_list<QVariant> valores) const {
        QVariantList linha(largura_);
        qsizetype i = 0;
        for (const QVariant& valor : valores)
            linha[posicoes_.at(i++)] = valor;
        return linha;
    }

private:
    qsizetype largura_;
    QList<int> posicoes_;
};

QString texto(const platform::JsonNode& campos, const QString& chave) {
    return campos.get(chave).asText();
}

int inteiro(const platform::JsonNode& campos, const QString& chave) {
    return campos.get(chave).asInteger();
}

double numero(const platform::JsonNode& campos, const QString& chave) {
    return campos.get(chave).asNumber();
}

// Entry i of a list's FItems, held so its fields are read relative to it.
platform::JsonNode entrada(const platform::JsonNode& fitems, int i) {
    return fitems.at(i).get(QStringLiteral("fields"));
}

void soma(platform::Dataset& tabela, const QString& coluna, double quantidade) {
    platform::Field campo = tabela.fieldByName(coluna);
    campo.setAsFloat(campo.asFloat() + quantidade);
}

QString filial() {
    return lerConfig(Config::Filial);
}

} // namespace

DadosCarga::DadosCarga(const PermissoesColetor& operador, LogLeituras& log)
    : tabelaCarga(QStringLiteral("tabelaCarga"), Tabelas::carga())
    , tabelaPedido(QStringLiteral("tabelaPedido"), Tabelas::pedido())
    , tabelaPedidoItem(QStringLiteral("tabelaPedidoItem"), Tabelas::pedidoItem())
    , tabelaTransportadora(QStringLiteral("tabelaTransportadora"), Tabelas::transportadora())
    , m_operador(operador)
    , m_log(log) {
    tabelaPedidoItem.setIndexFieldNames(ColunasDoItem);
    for (platform::Dataset* tabela : {&tabelaCarga, &tabelaPedido, &tabelaPedidoItem, &tabelaTransportadora})
        tabela->open();
}

void DadosCarga::limpaCarga() {
    m_log.limpa();
    for (platform::Dataset* tabela :
         {&tabelaCarga, &tabelaPedido, &tabelaPedidoItem, &tabelaTransportadora}) {
        if (!tabela->isOpen())
            tabela->open();
        // Every row, hidden by a filter or not.
        tabela->emptyTable();
    }
    const QString duasCasas = QStringLiteral("#,##0.00");
    for (const char* coluna : {"QtdPedido", "QtdCarregada"})
        tabelaPedido.fieldByName(QString::fromLatin1(coluna)).setDisplayFormat(duasCasas);
    for (const char* coluna : {"QuantPedido", "QuantCarregado", "Saldo"})
        tabelaPedidoItem.fieldByName(QString::fromLatin1(coluna)).setDisplayFormat(duasCasas);
}

void DadosCarga::carregaCarga(const platform::JsonReply& resposta) {
    limpaCarga();
    try {
        preenche(resposta);
    } catch (...) {
        // All or nothing: labels booked against half a load would change the wrong totals.
        limpaCarga();
        throw;
    }
}

void DadosCarga::preenche(const platform::JsonReply& resposta) {
    const platform::JsonNode cabecalho = resposta.get(QStringLiteral("result[0].fields"));
    const int codCarga = inteiro(cabecalho, QStringLiteral("CodCarga"));
    const int codRomaneio = inteiro(cabecalho, QStringLiteral("CodRomaneio"));
    const QString placa = texto(cabecalho, QStringLiteral("Placa"));
    const QString transportadora = texto(cabecalho, QStringLiteral("NomeTransportadora"));

    // Everything is read before any row is written, so a reply that fails half way writes nothing.
    QList<QVariantList> pedidos;
    QList<QVariantList> itens;
    const Molde moldePedido(tabelaPedido,
                            {"CodPedido", "QtdPedido", "NomeCliente", "QtdCarregada", "CodCarga"});
    const Molde moldeItem(tabelaPedidoItem, {"CodItem", "CodCarga", "NomeItem", "QuantPedido",
                                             "QuantCarregado", "Volumes", "Saldo", "CodPedido"});
    const platform::JsonNode listaPedidos = cabecalho.get(QStringLiteral("Pedidos.fields"));
    const int totalPedidos = tamanhoDaLista(listaPedidos);
    const platform::JsonNode fitemsPedidos = listaPedidos.get(QStringLiteral("FItems"));
    pedidos.reserve(totalPedidos);
    for (int i = 0; i < totalPedidos; ++i) {
        const platform::JsonNode pedido = entrada(fitemsPedidos, i);
        const int codPedido = inteiro(pedido, QStringLiteral("CodPedido"));
        pedidos << moldePedido.linha({codPedido, numero(pedido, QStringLiteral("QtdPedido")),
                                      texto(pedido, QStringLiteral("NomeCliente")),
                                      numero(pedido, QStringLiteral("QtdCarregada")), codCarga});

        const platform::JsonNode listaItens = pedido.get(QStringLiteral("Itens.fields"));
        const int totalItens = tamanhoDaLista(listaItens);
        const platform::JsonNode fitemsItens = listaItens.get(QStringLiteral("FItems"));
        for (int j = 0; j < totalItens; ++j) {
            const platform::JsonNode item = entrada(fitemsItens, j);
            const QString codItem = texto(item, QStringLiteral("CodItem"));
            const QString nomeItem = texto(item, QStringLiteral("NomeItem"));
            const double quantPedido = numero(item, QStringLiteral("QuantPedido"));
            const double quantCarregado = numero(item, QStringLiteral("QuantCarregado"));
            const int volumes = inteiro(item, QStringLiteral("Volumes"));
            itens << moldeItem.linha({codItem, codCarga, nomeItem, quantPedido, quantCarregado, volumes,
                                      quantPedido - quantCarregado, codPedido});
        }
    }

    tabelaCarga.append();
    tabelaCarga.fieldByName(QStringLiteral("CodCarga")).setAsInteger(codCarga);
    tabelaCarga.fieldByName(QStringLiteral("CodRomaneio")).setAsInteger(codRomaneio);
    tabelaCarga.fieldByName(QStringLiteral("Placa")).setAsString(placa);
    tabelaCarga.fieldByName(QStringLiteral("NomeTransportadora")).setAsString(transportadora);
    tabelaCarga.post();
    tabelaPedido.appendRecords(std::move(pedidos));
    tabelaPedidoItem.appendRecords(std::move(itens));
}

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
    const QString coluna = QStringLiteral("CodPedido");
    // The operator stays on the order they chose.
    const platform::KeepCurrentRecord pedidoEscolhido(tabelaPedido, coluna);
    const bool outro = tabelaPedido.isEmpty() || tabelaPedido.fieldByName(coluna).asInteger() != codPedido;
    if (outro && !tabelaPedido.locate(coluna, {codPedido}))
        return;
    tabelaPedido.edit();
    soma(tabelaPedido, QStringLiteral("QtdCarregada"), quantidade);
    tabelaPedido.post();
}

void DadosCarga::mudaItem(const RetornoEtiqueta& ret, double quantidade, int volumes) {
    const QVariantList chave{ret.codPedido, QString::number(ret.codItem)};
    const auto muda = [&] {
        tabelaPedidoItem.edit();
        soma(tabelaPedidoItem, QStringLiteral("QuantCarregado"), quantidade);
        platform::Field volumesDoItem = tabelaPedidoItem.fieldByName(QStringLiteral("Volumes"));
        volumesDoItem.setAsInteger(volumesDoItem.asInteger() + volumes);
        tabelaPedidoItem.fieldByName(QStringLiteral("Saldo"))
            .setAsFloat(tabelaPedidoItem.fieldByName(QStringLiteral("QuantPedido")).asFloat() -
                        tabelaPedidoItem.fieldByName(QStringLiteral("QuantCarregado")).asFloat());
        tabelaPedidoItem.post();
    };
    // An item in view becomes current, so the operator sees the line the label changed.
    if (tabelaPedidoItem.locate(ColunasDoItem, chave)) {
        muda();
        return;
    }
    if (!tabelaPedidoItem.isFiltered())
        return;
    // Another order's item, hidden by the items screen's filter: changed out of view, and the
    // operator's line stays current once the filter is back.
    const platform::KeepCurrentRecord linhaEscolhida(tabelaPedidoItem, ColunasDoItem);
    tabelaPedidoItem.setFiltered(false);
    try {
        if (tabelaPedidoItem.locate(ColunasDoItem, chave))
            muda();
    } catch (...) {
        tabelaPedidoItem.cancel();
        tabelaPedidoItem.setFiltered(true);
        throw;
    }
    tabelaPedidoItem.setFiltered(true);
}

void DadosCarga::registraErro(const RetornoEtiqueta& ret) {
    const auto linha = [&](const QString& formatada) {
        // The result's order, also on the heading line: the current order may be another by now.
        m_log.adiciona({LogLeituras::Fluxo::Carga, ret.mensagem, formatada, ret.codPedido, ret.codItem,
                        ret.nomeItem, ret.pesoLiquido});
    };
    if (ret.codItem <= 0) {
        linha(ret.codBarra + QStringLiteral("-") + ret.mensagem);
    } else {
        linha(QStringLiteral("Item: ") + QString::number(ret.codItem) + QStringLiteral("-") + ret.nomeItem);
        linha(ret.mensagem);
    }
}

DadosCarga::Apuracao DadosCarga::aplicaRetornos(qint32 codCarga, qint32 codPedido,
                                                const RespostaCarga& resposta) {
    for (const RetornoEtiqueta& ret : resposta.retornos()) {
        if (ret.sucesso != QLatin1String("S"))
            registraErro(ret);
        else if (ret.tipo == QLatin1String("I"))
            aplicaCarregamento(ret);
        else if (ret.tipo == QLatin1String("R"))
            aplicaRemocao(ret);
    }
    const Apuracao apuracao = resposta.apuracao();
    if (apuracao.recusadas > 0)
        emit errosDoPedido(codCarga, codPedido);
    return apuracao;
}

void DadosCarga::registraFalha(qint32 codCarga, qint32 codPedido, const QString& etiqueta,
                               const QString& msgErro) {
    m_log.adiciona(LogLeituras::Fluxo::Carga, msgErro, etiqueta + QStringLiteral(" : ") + msgErro);
    emit errosDoPedido(codCarga, codPedido);
}

void DadosCarga::encerraLeitura(qint32 codCarga, qint32 codPedido) {
    emit leituraDoPedidoEncerrada(codCarga, codPedido);
}

bool DadosCarga::semCaminhao() const {
    return !tabelaCarga.isEmpty() &&
           aparar(tabelaCarga.fieldByName(QStringLiteral("Placa")).asString()).isEmpty();
}

bool DadosCarga::localizaPedido(qint32 codPedido) {
    return tabelaPedido.locate(QStringLiteral("CodPedido"), {codPedido});
}

qint32 DadosCarga::codPedidoAtual() const {
    return tabelaPedido.isEmpty() ? 0 : tabelaPedido.fieldByName(QStringLiteral("CodPedido")).asInteger();
}

void DadosCarga::abrePedido(qint32 codPedido) {
    m_pedidoEmTela = codPedido;
    m_cargaEmTela = 0;
    const int pedido = tabelaPedido.columnIndex(QStringLiteral("CodPedido"));
    const int carga = tabelaPedido.columnIndex(QStringLiteral("CodCarga"));
    for (int linha = 0; linha < tabelaPedido.recordCount(); ++linha)
        if (tabelaPedido.valueAt(linha, pedido).toInt() == codPedido)
            m_cargaEmTela = tabelaPedido.valueAt(linha, carga).toInt();
    tabelaPedidoItem.setFiltered(false);
    tabelaPedidoItem.setFilter(QStringLiteral("CodPedido = ") + QString::number(codPedido));
    tabelaPedidoItem.setFiltered(true);
    acompanhamento.abre(assunto(m_cargaEmTela, m_pedidoEmTela));
}

QString DadosCarga::assunto(qint32 codCarga, qint32 codPedido) {
    return QStringLiteral("carga %1, pedido %2").arg(codCarga).arg(codPedido);
}

bool DadosCarga::buscarCaminhao() {
    return pedirAoServidor(
        QStringLiteral("Não foi possivel buscar a caminhao."), Servidor::buscarCaminhao(filial()),
        [this](const platform::JsonReply& resposta) {
            const platform::JsonNode lista = resposta.get(QStringLiteral("result[0].fields"));
            const int total = tamanhoDaLista(lista);
            const platform::JsonNode fitems = lista.get(QStringLiteral("FItems"));
            QList<QVariantList> caminhoes;
            const Molde molde(tabelaTransportadora, {"CodEntrada", "CodTransportadora", "NomeTransportadora",
                                                     "Placa", "Motorista"});
            for (int i = 0; i < total; ++i) {
                const platform::JsonNode c = entrada(fitems, i);
                caminhoes << molde.linha({inteiro(c, QStringLiteral("CodEntrada")),
                                          inteiro(c, QStringLiteral("CodTransportadora")),
                                          texto(c, QStringLiteral("NomeTransportadora")),
                                          texto(c, QStringLiteral("Placa")),
                                          texto(c, QStringLiteral("Motorista"))});
            }
            // A second fetch replaces the list rather than repeating it.
            tabelaTransportadora.emptyTable();
            tabelaTransportadora.appendRecords(std::move(caminhoes));
            tabelaTransportadora.first();
        });
}

DadosCarga::Caminhao DadosCarga::setCaminhao() {
    if (tabelaTransportadora.isEmpty())
        return Caminhao::Falhou;
    const QString acao = QStringLiteral("Não foi possivel Setar caminhao.");
    const std::optional<int> codFilial = platform::convert::integerFromText(filial());
    if (!codFilial) {
        platform::showMessage(acao + QStringLiteral("\nA filial \"%1\" não é um número.").arg(filial()));
        return Caminhao::Falhou;
    }
    const auto valor = [this](const char* coluna) {
        return tabelaTransportadora.fieldByName(QString::fromLatin1(coluna));
    };
    bool atribuido = false;
    if (!pedirAoServidor(
            acao,
            Servidor::setCaminhao(*codFilial, tabelaCarga.fieldByName(QStringLiteral("CodCarga")).asInteger(),
                                  valor("CodEntrada").asInteger(), valor("Placa").asString(),
                                  valor("Motorista").asString()),
            [&atribuido](const platform::JsonReply& resposta) {
                atribuido = resposta.get(QStringLiteral("result[0]")).asBoolean();
            }))
        return Caminhao::Falhou;
    if (!atribuido)
        return Caminhao::Recusado;
    tabelaCarga.edit();
    tabelaCarga.fieldByName(QStringLiteral("Placa")).setAsString(valor("Placa").asString());
    tabelaCarga.fieldByName(QStringLiteral("NomeTransportadora"))
        .setAsString(valor("NomeTransportadora").asString());
    tabelaCarga.post();
    return Caminhao::Atribuido;
}
