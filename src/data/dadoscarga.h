#pragma once

#include "acompanhamentoleituras.h"
#include "logleituras.h"
#include "permissoescoletor.h"
#include "respostacarga.h"
#include "rowtable.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

class QAbstractItemModel;

namespace platform {
class JsonReply;
} // namespace platform

// The shipping load being worked on: its header, orders, items, and the trucks it can be given, with
// what the lookup, the truck choice and the label results do to them. Whoever shows an order (its items
// screen) follows its label reads through the signals.
class DadosCarga : public QObject {
    Q_OBJECT
public:
    // The load found.
    struct Cabecalho {
        qint32 codCarga = 0;
        qint32 codRomaneio = 0;
        QString nomeTransportadora;
        QString placa;
    };
    struct Pedido {
        qint32 codPedido = 0;
        double qtdPedido = 0;
        QString nomeCliente;
        double qtdCarregada = 0;
        qint32 codCarga = 0;
    };
    struct Item {
        QString codItem;
        QString nomeItem;
        double quantPedido = 0;
        double quantCarregado = 0;
        qint32 codPedido = 0;
        double saldo = 0; // what is still missing: quantPedido - quantCarregado
        qint32 volumes = 0;
        qint32 codCarga = 0;
    };
    // A truck of the branch that the load can be given.
    struct Transportadora {
        qint32 codEntrada = 0;
        qint32 codTransportadora = 0;
        QString nomeTransportadora;
        QString placa;
        QString motorista;
    };

    // An item is found by its order and its code.
    using ChaveItem = std::pair<qint32, QString>;
    using Pedidos = platform::KeyedRowTable<Pedido, qint32>;
    using Itens = platform::KeyedRowTable<Item, ChaveItem>;
    using Transportadoras = platform::RowTable<Transportadora>;

    // The columns views show. An order's line is its code, "-" and its client.
    enum ColunaPedido { ColunaLinhaDoPedido, ColunaQtdPedido, ColunaQtdCarregada };
    enum ColunaItem { ColunaCodItem, ColunaNomeItem, ColunaQuantPedido, ColunaQuantCarregado, ColunaSaldo };
    enum ColunaTransportadora { ColunaPlaca, ColunaNomeTransportadora };

    // How far the loading of an order, or of the whole load, has come: what its items ask for and what of
    // that is loaded, in the unit of the order quantities (an item counts up to what it asks for, so an
    // over-loaded item never makes up for another's shortfall), and how many packages are on the truck.
    struct Progresso {
        double carregado = 0;
        double pedido = 0;
        qint32 volumes = 0;
        Progresso& operator+=(const Progresso& outro);
        Progresso& operator-=(const Progresso& outro);
        bool operator==(const Progresso&) const = default;
    };

    // What assigning a truck to the load came to.
    enum class Caminhao { Atribuido, Recusado, Falhou };

    using Apuracao = RespostaCarga::Apuracao;

    DadosCarga(const PermissoesColetor& operador, LogLeituras& log);

    // Empty before the first load is imported, and after an import that failed.
    const std::optional<Cabecalho>& cabecalho() const { return m_cabecalho; }
    // In the reply's order.
    const Pedidos& pedidos() const { return m_pedidos; }
    // Ordered by order, then by item code compared as text.
    const Itens& itens() const { return m_itens; }
    const Transportadoras& transportadoras() const { return m_transportadoras; }
    // The row of the order whose number an operator is typing: that order once the number is whole, else
    // the first order, its number compared as text, whose number begins with what is typed; -1 when none
    // does. Answered from an index, whatever the number of orders.
    int linhaDoPedidoDigitado(const QString& digitado) const;
    // Kept up to date as label results are booked, never recounted from the items.
    Progresso progressoDoPedido(qint32 codPedido) const { return m_progressoDosPedidos.value(codPedido); }
    const Progresso& progressoDaCarga() const { return m_progressoDaCarga; }
    // The models views show the tables through; the items of one order are a filter owned by parent.
    QAbstractItemModel* vistaDosPedidos() const { return &m_pedidos; }
    QAbstractItemModel* vistaDosItens(qint32 codPedido, QObject* parent) const;
    QAbstractItemModel* vistaDasTransportadoras() const { return &m_transportadoras; }
    // How the quantities of orders and items show: two decimals, thousands grouped.
    static QString quantidade(double valor);

    // The labels loaded or removed: how many wait, and the last outcome.
    AcompanhamentoLeituras acompanhamento;

    const PermissoesColetor& operador() const { return m_operador; }
    // The log of label operations, where refusals and failures are written.
    const LogLeituras& log() const { return m_log; }

    // Replaces the current load with the one in a "BuscarCarga" reply: all of it, or, when the reply
    // cannot be read, nothing (the load tables are left empty) and the error is thrown.
    void carregaCarga(const platform::JsonReply& resposta);
    // Empties the load, its orders, items, error lines and trucks.
    void limpaCarga();

    // A package loaded, a package removed, a label refused. Each is booked on the order and item the
    // result names, whatever order is on screen.
    void aplicaCarregamento(const RetornoEtiqueta& ret);
    void aplicaRemocao(const RetornoEtiqueta& ret);
    void registraErro(const RetornoEtiqueta& ret);

    // Applies every result of the reply to a label read on that order, in its order: accepted ones
    // booked, refused ones written to the error lines (errosDoPedido then tells that order's screen).
    Apuracao aplicaRetornos(qint32 codCarga, qint32 codPedido, const RespostaCarga& resposta);
    // A worker's failure for a label read on that order, in the log of label operations.
    void registraFalha(qint32 codCarga, qint32 codPedido, const QString& etiqueta, const QString& msgErro);
    // A label read on that order is done with, whatever came of it.
    void encerraLeitura(qint32 codCarga, qint32 codPedido);

    // The load found has no truck yet (its plate is blank).
    bool semCaminhao() const;
    // The items screen works on this order of the load from now on: the labels read name it, the
    // outcome shown is one of its own. False, and nothing changes, when the load has no such order.
    bool abrePedido(qint32 codPedido);
    // The order the items screen works on, and its load; 0 before the first.
    qint32 pedidoEmTela() const { return m_pedidoEmTela; }
    qint32 cargaEmTela() const { return m_cargaEmTela; }
    // What the outcomes of an order's label reads are about.
    static QString assunto(qint32 codCarga, qint32 codPedido);

    // Fills transportadoras() with the trucks of the branch; false (told in a box) when that failed.
    bool buscarCaminhao();
    // Assigns the truck of that row of transportadoras() to the load; nothing is asked when there is no
    // such row (Falhou).
    Caminhao setCaminhao(int linhaDoCaminhao);

signals:
    // A label's result changed that row of itens().
    void itemAlterado(int linha);
    // ... and so the progress of that order and of the load.
    void progressoAlterado(qint32 codPedido);
    // Error lines of a label read on that order were written: a refusal or a failure.
    void errosDoPedido(qint32 codCarga, qint32 codPedido);
    // A label read on that order is done with (see encerraLeitura).
    void leituraDoPedidoEncerrada(qint32 codCarga, qint32 codPedido);

private:
    void somaNoPedido(qint32 codPedido, double quantidade);
    void mudaItem(const RetornoEtiqueta& ret, double quantidade, int volumes);

    const PermissoesColetor& m_operador;
    LogLeituras& m_log;
    std::optional<Cabecalho> m_cabecalho;
    // Views are models over the tables; the rows change only through this class.
    mutable Pedidos m_pedidos;
    mutable Itens m_itens;
    mutable Transportadoras m_transportadoras;
    // The orders' numbers as text, in text order, each with its row: the index of linhaDoPedidoDigitado.
    std::vector<std::pair<QString, int>> m_numerosDosPedidos;
    QHash<qint32, Progresso> m_progressoDosPedidos;
    Progresso m_progressoDaCarga;
    qint32 m_pedidoEmTela = 0;
    qint32 m_cargaEmTela = 0;
};
