/*
 * Describes the load lookup for the generic document search screen: its texts, object names and
 * the three steps it calls back. The search queries the server, the import fills carga from the
 * reply, and the opening step settles the truck before showing the orders. The callbacks hold
 * references, so carga and paletes must outlive the returned value.
 */
#include "buscacarga.h"

#include "config.h"
#include "dadoscarga.h"
#include "jsonreply.h"
#include "metodosservidor.h"
#include "telapedido.h"
#include "telas.h"
#include "telatransportadora.h"

namespace {

// A load without a plate gets its truck here; the orders open whether one was chosen or not.
void escolherCaminhao(DadosCarga& carga) {
    // The list is looked at only when buscarCaminhao() returns true; an empty one opens no screen.
    if (carga.buscarCaminhao() && !carga.transportadoras().isEmpty())
        abrirTela<TelaTransportadora>(carga);
}

} // namespace

BuscaDocumento buscaCarga(DadosCarga& carga, DadosPaletes& paletes) {
    return BuscaDocumento{
        .titulo = QStringLiteral("Selecionar Carga"),
        .rotulo = QStringLiteral("Digite o Nr da Carga:"),
        .botao = QStringLiteral("Buscar Carga"),
        .naoEncontrado = QStringLiteral("Carga não encontrada!"),
        .falhaNaBusca = QStringLiteral("Não foi possivel buscar a carga."),
        .naoCarregado = QStringLiteral("Carga %1 não carregada."),
        .erroNaCarga = QStringLiteral("Não foi possivel ler a carga %1: %2"),
        .campoCodigo = QStringLiteral("result[0].fields.CodCarga"),
        .nomeTela = "TelaSelecionaCarga",
        .nomeRotulo = "lblNumeroCarga",
        .nomeBotao = "btnBuscarCarga",
        .nomeResultado = "lblCarga",
        .buscar =
            [&carga](const QString& numero) {
                return Servidor::buscarCarga(lerConfig(Config::Filial), numero, carga.operador().usuario);
            },
        .carregar =
            [&carga](const platform::JsonReply& resposta, const QString&) {
                // The caption's number comes straight from the reply, not from carga.
                const QString romaneio =
                    resposta.get(QStringLiteral("result[0].fields.CodRomaneio")).asText();
                carga.carregaCarga(resposta);
                return QStringLiteral("Romaneio: ") + romaneio;
            },
        .abrirDocumento =
            [&carga, &paletes] {
                // The truck screen is modal, so the orders open only after it closes.
                if (carga.semCaminhao())
                    escolherCaminhao(carga);
                abrirTela<TelaPedido>(carga, paletes);
            },
    };
}
