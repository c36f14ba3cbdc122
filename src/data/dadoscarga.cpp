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
    return LerConfig(Config::Filial);
}

} // namespace

TDadosCarga::TDadosCarga(const TPermissoesColetor& operador, TLogLeituras& log)
    : cdsCarga(QStringLiteral("cdsCarga"), Tabelas::carga())
    , cdsPedido(QStringLiteral("cdsPedido"), Tabelas::pedido())
    , cdsPedidoItem(QStringLiteral("cdsPedidoItem"), Tabelas::pedidoItem())
    , cdsTransportadora(QStringLiteral("cdsTransportadora"), Tabelas::transportadora())
    , cdsErros(log.cdsErros)
    , m_operador(operador)
    , m_log(log) {
    cdsPedidoItem.setIndexFieldNames(ColunasDoItem);
    for (platform::Dataset* tabela : {&cdsCarga, &cdsPedido, &cdsPedidoItem, &cdsTransportadora})
        tabela->open();
}

void TDadosCarga::LimpaCarga() {
    for (platform::Dataset* tabela :
         {&cdsCarga, &cdsPedido, &cdsPedidoItem, &m_log.cdsErros, &cdsTransportadora}) {
        if (!tabela->isOpen())
            tabela->open();
        // Every row, hidden by a filter or not.
        tabela->emptyTable();
    }
    const QString duasCasas = QStringLiteral("#,##0.00");
    for (const char* coluna : {"QtdPedido", "QtdCarregada"})
        cdsPedido.fieldByName(QString::fromLatin1(coluna)).setDisplayFormat(duasCasas);
    for (const char* coluna : {"QuantPedido", "QuantCarregado", "Saldo"})
        cdsPedidoItem.fieldByName(QString::fromLatin1(coluna)).setDisplayFormat(duasCasas);
}

void TDadosCarga::CarregaCarga(const platform::JsonReply& resposta) {
    LimpaCarga();
    try {
        preenche(resposta);
    } catch (...) {
        // All or nothing: labels booked against half a load would change the wrong totals.
        LimpaCarga();
        throw;
    }
}

void TDadosCarga::preenche(const platform::JsonReply& resposta) {
    const platform::JsonNode cabecalho = resposta.get(QStringLiteral("result[0].fields"));
    const int codCarga = inteiro(cabecalho, QStringLiteral("CodCarga"));
    const int codRomaneio = inteiro(cabecalho, QStringLiteral("CodRomaneio"));
    const QString placa = texto(cabecalho, QStringLiteral("Placa"));
    const QString transportadora = texto(cabecalho, QStringLiteral("NomeTransportadora"));

    // Everything is read before any row is written, so a reply that fails half way writes nothing.
    QList<QVariantList> pedidos;
    QList<QVariantList> itens;
    const Molde moldePedido(cdsPedido, {"CodPedido", "QtdPedido", "NomeCliente", "QtdCarregada", "CodCarga"});
    const Molde moldeItem(cdsPedidoItem, {"CodItem", "CodCarga", "NomeItem", "QuantPedido", "QuantCarregado",
                                          "Volumes", "Saldo", "CodPedido"});
    const platform::JsonNode listaPedidos = cabecalho.get(QStringLiteral("Pedidos.fields"));
    const int totalPedidos = TamanhoDaLista(listaPedidos);
    const platform::JsonNode fitemsPedidos = listaPedidos.get(QStringLiteral("FItems"));
    pedidos.reserve(totalPedidos);
    for (int i = 0; i < totalPedidos; ++i) {
        const platform::JsonNode pedido = entrada(fitemsPedidos, i);
        const int codPedido = inteiro(pedido, QStringLiteral("CodPedido"));
        pedidos << moldePedido.linha({codPedido, numero(pedido, QStringLiteral("QtdPedido")),
                                      texto(pedido, QStringLiteral("NomeCliente")),
                                      numero(pedido, QStringLiteral("QtdCarregada")), codCarga});

        const platform::JsonNode listaItens = pedido.get(QStringLiteral("Itens.fields"));
        const int totalItens = TamanhoDaLista(listaItens);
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

    cdsCarga.append();
    cdsCarga.fieldByName(QStringLiteral("CodCarga")).setAsInteger(codCarga);
    cdsCarga.fieldByName(QStringLiteral("CodRomaneio")).setAsInteger(codRomaneio);
    cdsCarga.fieldByName(QStringLiteral("Placa")).setAsString(placa);
    cdsCarga.fieldByName(QStringLiteral("NomeTransportadora")).setAsString(transportadora);
    cdsCarga.post();
    cdsPedido.appendRecords(std::move(pedidos));
    cdsPedidoItem.appendRecords(std::move(itens));
}

TRetEtiqueta TDadosCarga::LeRetEtiqueta(const platform::JsonNode& campos) {
    TRetEtiqueta ret;
    ret.Tipo = texto(campos, QStringLiteral("Tipo"));
    ret.CodBarra = texto(campos, QStringLiteral("CodBarra"));
    ret.CodItem = inteiro(campos, QStringLiteral("CodItem"));
    ret.NomeItem = texto(campos, QStringLiteral("NomeItem"));
    ret.CodPedido = inteiro(campos, QStringLiteral("CodPedido"));
    ret.CodCarga = inteiro(campos, QStringLiteral("CodCarga"));
    ret.PesoLiquido = numero(campos, QStringLiteral("PesoLiquido"));
    ret.PesoEmbalagem = numero(campos, QStringLiteral("PesoEmbalagem"));
    ret.Sucesso = texto(campos, QStringLiteral("Sucesso"));
    ret.Mensagem = texto(campos, QStringLiteral("Mensagem"));
    return ret;
}

QList<TRetEtiqueta> TDadosCarga::LeRetornosEtiqueta(const platform::JsonReply& resposta) {
    const platform::JsonNode lista = resposta.get(QStringLiteral("result[0].fields"));
    const int total = TamanhoDaLista(lista);
    const platform::JsonNode fitems = lista.get(QStringLiteral("FItems"));
    QList<TRetEtiqueta> retornos;
    retornos.reserve(total);
    for (int i = 0; i < total; ++i)
        retornos << LeRetEtiqueta(entrada(fitems, i));
    return retornos;
}

void TDadosCarga::AplicaCarregamento(const TRetEtiqueta& ret) {
    somaNoPedido(ret.CodPedido, ret.PesoLiquido);
    // A package without a weight is one unit of its item.
    mudaItem(ret, ret.PesoLiquido > 0 ? ret.PesoLiquido : 1.0, 1);
}

void TDadosCarga::AplicaRemocao(const TRetEtiqueta& ret) {
    somaNoPedido(ret.CodPedido, -ret.PesoLiquido);
    // Takes off what loading it put on, so loading and removing a package leaves the balance as it was.
    mudaItem(ret, ret.PesoLiquido > 0 ? -ret.PesoLiquido : -1.0, -1);
}

void TDadosCarga::somaNoPedido(qint32 codPedido, double quantidade) {
    const QString coluna = QStringLiteral("CodPedido");
    // The operator stays on the order they chose.
    const platform::KeepCurrentRecord pedidoEscolhido(cdsPedido, coluna);
    const bool outro = cdsPedido.isEmpty() || cdsPedido.fieldByName(coluna).asInteger() != codPedido;
    if (outro && !cdsPedido.locate(coluna, {codPedido}))
        return;
    cdsPedido.edit();
    soma(cdsPedido, QStringLiteral("QtdCarregada"), quantidade);
    cdsPedido.post();
}

void TDadosCarga::mudaItem(const TRetEtiqueta& ret, double quantidade, int volumes) {
    const QVariantList chave{ret.CodPedido, QString::number(ret.CodItem)};
    const auto muda = [&] {
        cdsPedidoItem.edit();
        soma(cdsPedidoItem, QStringLiteral("QuantCarregado"), quantidade);
        platform::Field volumesDoItem = cdsPedidoItem.fieldByName(QStringLiteral("Volumes"));
        volumesDoItem.setAsInteger(volumesDoItem.asInteger() + volumes);
        cdsPedidoItem.fieldByName(QStringLiteral("Saldo"))
            .setAsFloat(cdsPedidoItem.fieldByName(QStringLiteral("QuantPedido")).asFloat() -
                        cdsPedidoItem.fieldByName(QStringLiteral("QuantCarregado")).asFloat());
        cdsPedidoItem.post();
    };
    // An item in view becomes current, so the operator sees the line the label changed.
    if (cdsPedidoItem.locate(ColunasDoItem, chave)) {
        muda();
        return;
    }
    if (!cdsPedidoItem.isFiltered())
        return;
    // Another order's item, hidden by the items screen's filter: changed out of view, and the
    // operator's line stays current once the filter is back.
    const platform::KeepCurrentRecord linhaEscolhida(cdsPedidoItem, ColunasDoItem);
    cdsPedidoItem.setFiltered(false);
    try {
        if (cdsPedidoItem.locate(ColunasDoItem, chave))
            muda();
    } catch (...) {
        cdsPedidoItem.cancel();
        cdsPedidoItem.setFiltered(true);
        throw;
    }
    cdsPedidoItem.setFiltered(true);
}

void TDadosCarga::RegistraErro(const TRetEtiqueta& ret) {
    platform::Dataset& erros = m_log.cdsErros;
    const auto linha = [&](const QString& formatada) {
        erros.append();
        m_log.Marca(TLogLeituras::Fluxo::Carga);
        erros.fieldByName(QStringLiteral("CodItem")).setAsInteger(ret.CodItem);
        erros.fieldByName(QStringLiteral("NomeItem")).setAsString(ret.NomeItem);
        erros.fieldByName(QStringLiteral("Quantidade")).setAsFloat(ret.PesoLiquido);
        erros.fieldByName(QStringLiteral("Mensagem")).setAsString(ret.Mensagem);
        // The result's order, also on the heading line: the current order may be another by now.
        erros.fieldByName(QStringLiteral("CodPedido")).setAsInteger(ret.CodPedido);
        erros.fieldByName(QStringLiteral("MensagemFormatada")).setAsString(formatada);
        erros.post();
    };
    if (ret.CodItem <= 0) {
        linha(ret.CodBarra + QStringLiteral("-") + ret.Mensagem);
    } else {
        linha(QStringLiteral("Item: ") + QString::number(ret.CodItem) + QStringLiteral("-") + ret.NomeItem);
        linha(ret.Mensagem);
    }
    // The error grid shows the newest line.
    erros.last();
}

TDadosCarga::Apuracao TDadosCarga::AplicaRetornos(const QList<TRetEtiqueta>& retornos) {
    Apuracao apuracao;
    apuracao.processadas = int(retornos.size());
    for (const TRetEtiqueta& ret : retornos) {
        if (ret.Sucesso == QLatin1String("S")) {
            ++apuracao.aceitas;
            if (ret.Tipo == QLatin1String("I"))
                AplicaCarregamento(ret);
            else if (ret.Tipo == QLatin1String("R"))
                AplicaRemocao(ret);
        } else {
            RegistraErro(ret);
            ++apuracao.recusadas;
            apuracao.ultimaRecusa = ret.Mensagem;
        }
    }
    return apuracao;
}

void TDadosCarga::RegistraFalha(const QString& etiqueta, const QString& msgErro) {
    m_log.Adiciona(TLogLeituras::Fluxo::Carga, msgErro, etiqueta + QStringLiteral(" : ") + msgErro);
    m_log.cdsErros.last();
}

bool TDadosCarga::SemCaminhao() const {
    return !cdsCarga.isEmpty() && Aparar(cdsCarga.fieldByName(QStringLiteral("Placa")).asString()).isEmpty();
}

bool TDadosCarga::LocalizaPedido(qint32 codPedido) {
    return cdsPedido.locate(QStringLiteral("CodPedido"), {codPedido});
}

qint32 TDadosCarga::CodPedidoAtual() const {
    return cdsPedido.isEmpty() ? 0 : cdsPedido.fieldByName(QStringLiteral("CodPedido")).asInteger();
}

void TDadosCarga::AbrePedido(qint32 codPedido) {
    m_pedidoEmTela = codPedido;
    m_cargaEmTela = 0;
    const int pedido = cdsPedido.columnIndex(QStringLiteral("CodPedido"));
    const int carga = cdsPedido.columnIndex(QStringLiteral("CodCarga"));
    for (int linha = 0; linha < cdsPedido.recordCount(); ++linha)
        if (cdsPedido.valueAt(linha, pedido).toInt() == codPedido)
            m_cargaEmTela = cdsPedido.valueAt(linha, carga).toInt();
    cdsPedidoItem.setFiltered(false);
    cdsPedidoItem.setFilter(QStringLiteral("CodPedido = ") + QString::number(codPedido));
    cdsPedidoItem.setFiltered(true);
    m_log.Mostra(TLogLeituras::Fluxo::Carga);
    Acompanhamento.Abre(Assunto(m_cargaEmTela, m_pedidoEmTela));
}

QString TDadosCarga::Assunto(qint32 codCarga, qint32 codPedido) {
    return QStringLiteral("carga %1, pedido %2").arg(codCarga).arg(codPedido);
}

bool TDadosCarga::BuscarCaminhao() {
    return PedirAoServidor(
        QStringLiteral("Não foi possivel buscar a caminhao."), Servidor::BuscarCaminhao(filial()),
        [this](const platform::JsonReply& resposta) {
            const platform::JsonNode lista = resposta.get(QStringLiteral("result[0].fields"));
            const int total = TamanhoDaLista(lista);
            const platform::JsonNode fitems = lista.get(QStringLiteral("FItems"));
            QList<QVariantList> caminhoes;
            const Molde molde(cdsTransportadora, {"CodEntrada", "CodTransportadora", "NomeTransportadora",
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
            cdsTransportadora.emptyTable();
            cdsTransportadora.appendRecords(std::move(caminhoes));
            cdsTransportadora.first();
        });
}

TDadosCarga::Caminhao TDadosCarga::SetCaminhao() {
    if (cdsTransportadora.isEmpty())
        return Caminhao::Falhou;
    const QString acao = QStringLiteral("Não foi possivel Setar caminhao.");
    const std::optional<int> codFilial = platform::convert::integerFromText(filial());
    if (!codFilial) {
        platform::showMessage(acao + QStringLiteral("\nA filial \"%1\" não é um número.").arg(filial()));
        return Caminhao::Falhou;
    }
    const auto valor = [this](const char* coluna) {
        return cdsTransportadora.fieldByName(QString::fromLatin1(coluna));
    };
    bool atribuido = false;
    if (!PedirAoServidor(acao,
                         Servidor::SetCaminhao(*codFilial,
                                               cdsCarga.fieldByName(QStringLiteral("CodCarga")).asInteger(),
                                               valor("CodEntrada").asInteger(), valor("Placa").asString(),
                                               valor("Motorista").asString()),
                         [&atribuido](const platform::JsonReply& resposta) {
                             atribuido = resposta.get(QStringLiteral("result[0]")).asBoolean();
                         }))
        return Caminhao::Falhou;
    if (!atribuido)
        return Caminhao::Recusado;
    cdsCarga.edit();
    cdsCarga.fieldByName(QStringLiteral("Placa")).setAsString(valor("Placa").asString());
    cdsCarga.fieldByName(QStringLiteral("NomeTransportadora"))
        .setAsString(valor("NomeTransportadora").asString());
    cdsCarga.post();
    return Caminhao::Atribuido;
}
