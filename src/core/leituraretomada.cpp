/*
 * Sends a journal read again with its recorded request and turns the reply into a told verdict,
 * with no flow data to update.
 */
#include "leituraretomada.h"

#include "catalogoleituras.h"

LeituraRetomada::LeituraRetomada(AcompanhamentoLeituras& acompanhamento, const RegistroLeitura& registro)
    : LeituraEtiqueta(acompanhamento, registro.etiqueta)
    , m_pedido(registro.pedido) {}

QString LeituraRetomada::mensagemDeFalha() const {
    return QStringLiteral("Não foi possivel enviar a leitura guardada.");
}

void LeituraRetomada::processaRetorno() {
    // The reply can be dereferenced: processaSemResposta stays false in this class, so conclui
    // comes here only with one.
    const VereditoLeitura veredito = CatalogoLeituras::vereditoDoPedido(m_pedido, *m_resposta);
    if (!veredito.mensagem.isEmpty())
        informa(veredito.desfecho, veredito.mensagem);
    else
        informa(veredito.desfecho, veredito.desfecho == Desfecho::Aceita ? QStringLiteral("aceita.")
                                                                         : QStringLiteral("recusada."));
}
