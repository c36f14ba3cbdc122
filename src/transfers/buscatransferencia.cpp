/*
 * Describes the transfer lookup as data for a generic lookup screen: its texts, its widget names,
 * the path of the code in the reply and the callbacks that search, load and open. The callbacks
 * capture dados by reference, so it must outlive the returned object and its copies.
 */
#include "buscatransferencia.h"

#include "config.h"
#include "dadostransferencia.h"
#include "metodosservidor.h"
#include "telas.h"
#include "telatransferencia.h"

BuscaDocumento buscaTransferencia(DadosTransferencia& dados) {
    return BuscaDocumento{
        .titulo = QStringLiteral("Selecionar Transferência"),
        .rotulo = QStringLiteral("Digite o Nr. Doc. Transferência:"),
        .botao = QStringLiteral("Buscar Transferência"),
        .naoEncontrado = QStringLiteral("Transferência não encontrada!"),
        .falhaNaBusca = QStringLiteral("Não foi possivel buscar a transferência."),
        .naoCarregado = QStringLiteral("Transferência %1 não carregada."),
        .erroNaCarga = QStringLiteral("Não foi possivel carregar a transferência %1: %2"),
        .campoCodigo = QStringLiteral("result[0].fields.CodTransf"),
        .nomeTela = "TelaSelecionaTransferencia",
        .nomeRotulo = "lblNumeroDocumento",
        .nomeBotao = "btnBuscarTransferencia",
        .nomeResultado = "lblTransferencia",
        .buscar =
            [&dados](const QString& documento) {
                // The branch and the user are read at each search, not when the description is
                // built.
                return Servidor::buscarTransferencia(lerConfig(Config::Filial), documento,
                                                     dados.operador().usuario);
            },
        .carregar =
            [&dados](const platform::JsonReply& resposta, const QString& codigo) {
                // The load comes first: if it throws, no "Transf:" text is returned for a transfer
                // that did not load.
                dados.carregaTransferencia(resposta);
                return QStringLiteral("Transf: ") + codigo;
            },
        .abrirDocumento = [&dados] { abrirTela<TelaTransferencia>(dados); },
    };
}
