#pragma once

#include "acompanhamentoleituras.h"
#include "dataset.h"
#include "logleituras.h"
#include "permissoescoletor.h"
#include "respostacarga.h"

#include <QList>
#include <QObject>
#include <QString>

namespace platform {
class JsonReply;
} // namespace platform

// The shipping load being worked on: its header, orders, items, and the trucks it can be given, with
// what the lookup, the truck choice and the label results do to them. Whoever shows an order (its items
// screen) follows its label reads through the signals.
class DadosCarga : public QObject {
    Q_OBJECT
public:
    // What assigning a truck to the load came to.
    enum class Caminhao { Atribuido, Recusado, Falhou };

    using Apuracao = RespostaCarga::Apuracao;

    DadosCarga(const PermissoesColetor& operador, LogLeituras& log);

    platform::Dataset tabelaCarga;
    platform::Dataset tabelaPedido;
    platform::Dataset tabelaPedidoItem;
    platform::Dataset tabelaTransportadora;
    // The labels loaded or removed: how many wait, and the last outcome.
    AcompanhamentoLeituras acompanhamento;

    const PermissoesColetor& operador() const { return m_operador; }
    // The log of label operations, where refusals and failures are written.
    const LogLeituras& log() const { return m_log; }

    // Replaces the current load with the one in a "BuscarCarga" reply: all of it, or, when the reply
    // cannot be read, nothing (the load tables are left empty) and the error is thrown.
    void carregaCarga(const platform::JsonReply& resposta);
    // Empties the load, its orders, items, error lines and trucks, whatever filter or row is current.
    void limpaCarga();

    // A package loaded, a package removed, a label refused. Each is booked on the order the result
    // names, whatever order the operator has made current since; the current order stays current.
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

signals:
    // Error lines of a label read on that order were written: a refusal or a failure.
    void errosDoPedido(qint32 codCarga, qint32 codPedido);
    // A label read on that order is done with (see encerraLeitura).
    void leituraDoPedidoEncerrada(qint32 codCarga, qint32 codPedido);

private:
    void preenche(const platform::JsonReply& resposta);
    void somaNoPedido(qint32 codPedido, double quantidade);
    void mudaItem(const RetornoEtiqueta& ret, double quantidade, int volumes);

    const PermissoesColetor& m_operador;
    LogLeituras& m_log;
    qint32 m_pedidoEmTela = 0;
    qint32 m_cargaEmTela = 0;
};
