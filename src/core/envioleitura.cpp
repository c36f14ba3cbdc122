#include "envioleitura.h"

EnvioLeitura::EnvioLeitura(PedidoServidor pedido, AoResponder aoResponder, AntesDeEnviar antesDeEnviar)
    : m_pedido(std::move(pedido))
    , m_aoResponder(std::move(aoResponder))
    , m_antesDeEnviar(std::move(antesDeEnviar)) {}

void EnvioLeitura::Execute() {
    if (m_antesDeEnviar)
        m_antesDeEnviar();
    RespostaServidor resposta = chamarServidor(m_pedido);
    try {
        Synchronize([this, &resposta] { m_aoResponder(std::move(resposta)); });
    } catch (const std::exception& erro) {
        // The reply's handler tells the operator itself; what escapes it is only logged.
        qWarning("A label reply could not be handed over: %s", erro.what());
    }
}
