#pragma once

#include "servidor.h"
#include "worker.h"

#include <functional>

// Sends one label read's request on a pool thread and hands the outcome to the GUI thread. What the
// read does with it, and who owns the read, is the sender's business.
class EnvioLeitura : public platform::Worker {
public:
    using AoResponder = std::function<void(RespostaServidor&&)>;

    // aoResponder runs on the GUI thread with the outcome.
    EnvioLeitura(PedidoServidor pedido, AoResponder aoResponder);

private:
    void Execute() override;

    const PedidoServidor m_pedido;
    const AoResponder m_aoResponder;
};
