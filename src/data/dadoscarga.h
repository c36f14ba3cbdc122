#pragma once

#include "acompanhamentoleituras.h"
#include "dataset.h"
#include "permissoescoletor.h"

#include <QList>
#include <QString>

namespace platform {
class JsonNode;
class JsonReply;
} // namespace platform
class LogLeituras;

// The server's result for one label loaded onto or removed from the truck.
struct RetornoEtiqueta {
    QString tipo;       // "I": loaded; "R": removed
    QString codBarra;   // the label the result is about
    qint32 codItem = 0; // 0 or less: the label is not tied to an item
    QString nomeItem;
    qint32 codPedido = 0; // the order the result is booked on
    qint32 codCarga = 0;
    double pesoLiquido = 0; // 0 or less: the package counts as one unit of its item
    double pesoEmbalagem = 0;
    QString sucesso; // "S": done; anything else is a refusal
    QString mensagem;
};

// The shipping load being worked on: its header, orders, items, and the trucks it can be given, with
// what the lookup, the truck choice and the label results do to them.
class DadosCarga {
public:
    // What assigning a truck to the load came to.
    enum class Caminhao { Atribuido, Recusado, Falhou };

    // What the results of one label reply came to.
    struct Apuracao {
        int processadas = 0;
        int aceitas = 0;
        int recusadas = 0;
        QString ultimaRecusa; // the server's message for the last refused result
    };

    DadosCarga(const PermissoesColetor& operador, LogLeituras& log);

    platform::Dataset tabelaCarga;
    platform::Dataset tabelaPedido;
    platform::Dataset tabelaPedidoItem;
    platform::Dataset tabelaTransportadora;
    platform::Dataset& tabelaErros; // the log of label operations, where refusals are written
    // The labels loaded or removed: how many wait, and the last outcome.
    AcompanhamentoLeituras acompanhamento;

    const PermissoesColetor& operador() const { return m_operador; }

    // Replaces the current load with the one in a "BuscarCarga" reply: all of it, or, when the reply
    // cannot be read, nothing (the load tables are left empty) and the error is thrown.
    void carregaCarga(const platform::JsonReply& resposta);
    // Empties the load, its orders, items, error lines and trucks, whatever filter or row is current.
    void limpaCarga();

    // The label results of a "CarregarEtiqueta_Carga" or "RemoverEtiqueta_Carga" reply, in its order;
    // throws platform::JsonError when any of them cannot be read, so none is applied half-read.
    static QList<RetornoEtiqueta> leRetornosEtiqueta(const platform::JsonReply& resposta);
    static RetornoEtiqueta leRetornoEtiqueta(const platform::JsonNode& campos);

    // A package loaded, a package removed, a label refused. Each is booked on the order the result
    // names, whatever order the operator has made current since; the current order stays current.
    void aplicaCarregamento(const RetornoEtiqueta& ret);
    void aplicaRemocao(const RetornoEtiqueta& ret);
    void registraErro(const RetornoEtiqueta& ret);

    // Applies every result of one reply, in its order: accepted ones booked, refused ones written to
    // the error lines.
    Apuracao aplicaRetornos(const QList<RetornoEtiqueta>& retornos);
    // A worker's failure for a label, in the log of label operations.
    void registraFalha(const QString& etiqueta, const QString& msgErro);

    // The load found has no truck yet (its plate is blank).
    bool semCaminhao() const;
    // Makes the order of that code current; false when the load has none.
    bool localizaPedido(qint32 codPedido);
    // The current order's code; 0 when the load has no orders.
    qint32 codPedidoAtual() const;
    // The items screen works on this order from now on: only its items are shown (until the next call,
    // also after the screen closes), the labels read name it, the outcome shown is one of its own, and
    // the log shows the load's lines.
    void abrePedido(qint32 codPedido);
    // The order the items screen works on, and its load; 0 before the first.
    qint32 pedidoEmTela() const { return m_pedidoEmTela; }
    qint32 cargaEmTela() const { return m_cargaEmTela; }
    // What the outcomes of an order's label reads are about.
    static QString assunto(qint32 codCarga, qint32 codPedido);

    // Fills tabelaTransportadora with the trucks of the branch; false (told in a box) when that failed.
    bool buscarCaminhao();
    // Assigns the current truck row to the load; nothing is asked when there are no trucks (Falhou).
    Caminhao setCaminhao();

private:
    void preenche(const platform::JsonReply& resposta);
    void somaNoPedido(qint32 codPedido, double quantidade);
    void mudaItem(const RetornoEtiqueta& ret, double quantidade, int volumes);

    const PermissoesColetor& m_operador;
    LogLeituras& m_log;
    qint32 m_pedidoEmTela = 0;
    qint32 m_cargaEmTela = 0;
};
