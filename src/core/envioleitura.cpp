#include "envioleitura.h"

EnvioLeitura::EnvioLeitura(PedidoServidor pedido, AoResponder aoResponder)
    : m_pedido(std::move(pedido))
    , m_aoResponder(std::move(aoResponder)) {}

void EnvioLeitura::Execute() {
    // The reply's handler tells the operator itself; what escapes it is only logged. The sender does not
    // wait for it: its thread and its place among the sends in flight go to the next read at once.
    auto resposta = std::make_shared<RespostaServidor>(chamarServidor(m_pedido));
    Queue([aoResponder = m_aoResponder, resposta] { aoResponder(std::move(*resposta)); });
}
