#pragma once

#include "servidor.h"
#include "vereditoleitura.h"

#include <QString>

// Every kind of label read, by the server method its request names: the flow it belongs to, as the
// list of pending reads shows it, and the reader of its reply, which gives the server's verdict without
// the flow's screens or tables (all that a read sent again after a restart has). Each flow registers its
// methods beside its reads; the label queue only looks them up, so nothing shared names a flow.
class CatalogoLeituras {
public:
    using LeitorDeVeredito = VereditoLeitura (*)(const platform::JsonReply& resposta);

    struct Tipo {
        const char* metodo; // as the request names it ("TSMExpedicao/…")
        QString fluxo;      // the flow's caption in the main menu
        LeitorDeVeredito veredito;
    };

    // Adds a kind of read; returns true, so that a flow can register at start-up from a constant's
    // initialiser. A method registered twice is a programming error: the program stops, naming it.
    static bool registra(const Tipo& tipo);
    // The kind of read that request is; nullptr when its method was never registered.
    static const Tipo* doPedido(const PedidoServidor& pedido);
    // The flow of a request. An unregistered method is logged as the fault it is and shown bare.
    static QString fluxoDoPedido(const PedidoServidor& pedido);
    // The server's verdict on a request, read by its flow's reader. Throws std::logic_error naming the
    // method when it was never registered (never a guess), and platform::JsonError when the reply
    // cannot be read.
    static VereditoLeitura vereditoDoPedido(const PedidoServidor& pedido,
                                            const platform::JsonReply& resposta);
};
