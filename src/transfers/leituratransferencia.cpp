/*
 * Carries one scanned label to the server and turns the reply into an outcome for the operator.
 * The request is built from the copied fields alone, while processaRetorno works on the shared
 * DadosTransferencia, which may hold another transfer by the time the reply comes. Its checks run
 * in order: the server's verdict, whether the transfer is still loaded, then whether the label
 * belongs to it.
 */
#include "leituratransferencia.h"

#include "abrirtransferencia.h"
#include "catalogoleituras.h"
#include "dadostransferencia.h"
#include "metodosservidor.h"
#include "respostastatus.h"

namespace {

// The constant exists for its initializer, which registers this server method with its caption and
// verdict function during static initialization.
[[maybe_unused]] const bool Registrada = CatalogoLeituras::registra(
    {Servidor::Metodo::SetEtqTransferida, nomeTransferencia(), &RespostaStatus::vereditoDe});

} // namespace

LeituraTransferencia::LeituraTransferencia(const RequisicaoTransferencia& requisicao,
                                           DadosTransferencia& dados)
    : LeituraDoFluxo(requisicao, dados, DadosTransferencia::assunto(requisicao.codTransf)) {}

PedidoServidor LeituraTransferencia::pedidoAoServidor() const {
    return Servidor::Pedido::setEtiquetaTransferida(requisicao.filial, requisicao.etiqueta,
                                                    requisicao.idMovimento, requisicao.codTransf,
                                                    requisicao.usuario);
}

QString LeituraTransferencia::mensagemDeFalha() const {
    return QStringLiteral("Não foi possivel fazer Transferencia.");
}

QString LeituraTransferencia::prefixoDoErro() const {
    return QStringLiteral("ERRO:");
}

void LeituraTransferencia::processaRetorno() {
    const RespostaStatus resposta(*m_resposta);
    const QString mensagem = resposta.mensagem();
    const QString codBarra = resposta.codBarra();

    if (!resposta.aceita()) {
        informa(Desfecho::Recusada,
                mensagem.isEmpty() ? QStringLiteral("recusada pelo servidor.") : mensagem);
        return;
    }
    // Asked before marking, so that a late reply never marks a label in a different transfer.
    if (!m_dados.carregada(requisicao.codTransf)) {
        // The server's verdict still counts; only the screen it was read on is gone.
        informa(Desfecho::Aceita, QStringLiteral("validada na transferência %1, que não está mais aberta.")
                                      .arg(requisicao.codTransf));
        return;
    }
    // The call both marks the label and tells whether it was found. It uses the code from the
    // reply, not the one that was sent.
    if (!m_dados.marcaEtiquetaTransferida(codBarra)) {
        informa(Desfecho::Recusada,
                QStringLiteral("o servidor respondeu pela etiqueta %1, que não é desta transferência.")
                    .arg(codBarra));
        return;
    }
    // The server's own words, as for a label validated before ("já validada em … por …"). The last label
    // completes the transfer: told on the line, where no scan can answer it.
    const QString validada = mensagem.isEmpty() ? QStringLiteral("validada.") : mensagem;
    // transferenciaValidada is asked after the marking above, so the label just accepted already
    // counts towards completion.
    informa(Desfecho::Aceita,
            m_dados.transferenciaValidada() ? validada + QStringLiteral(" Validado com Sucesso!") : validada);
}

void LeituraTransferencia::mostraErro() {
    m_dados.registraErro(requisicao.codTransf, m_msgErro);
}
