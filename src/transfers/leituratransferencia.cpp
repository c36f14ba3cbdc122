#include "leituratransferencia.h"

#include "dadostransferencia.h"
#include "metodosservidor.h"

TProcessaTransferencia::TProcessaTransferencia(const TReqTransferencia& requisicao,
                                               TDadosTransferencia& dados)
    : TProcessaEtiqueta(dados.Acompanhamento, requisicao.Etiqueta,
                        TDadosTransferencia::Assunto(requisicao.CodTransf))
    , Requisicao(requisicao)
    , m_dados(dados) {}

PedidoServidor TProcessaTransferencia::PedidoAoServidor() const {
    return Servidor::Pedido::SetEtqTransferida(Requisicao.Filial, Requisicao.Etiqueta, Requisicao.BNI_IDMOV,
                                               Requisicao.CodTransf, Requisicao.Usuario);
}

QString TProcessaTransferencia::MensagemDeFalha() const {
    return QStringLiteral("Não foi possivel fazer Transferencia.");
}

QString TProcessaTransferencia::PrefixoDoErro() const {
    return QStringLiteral("ERRO:");
}

void TProcessaTransferencia::ProcessaRetorno() {
    const platform::JsonNode campos = Resposta->get(QStringLiteral("result[0].fields"));
    const QString status = campos.get(QStringLiteral("Status")).asText();
    const QString mensagem = campos.get(QStringLiteral("Mensagem")).asText();
    const QString codBarra = campos.get(QStringLiteral("CodBarra")).asText();

    if (!m_dados.Carregada(Requisicao.CodTransf)) {
        // The server's verdict still counts; only the screen it was read on is gone.
        if (status == QLatin1String("OK"))
            Informa(Desfecho::Aceita,
                    QStringLiteral("validada na transferência %1, que não está mais aberta.")
                        .arg(Requisicao.CodTransf));
        else
            Informa(Desfecho::Recusada,
                    mensagem.isEmpty() ? QStringLiteral("recusada pelo servidor.") : mensagem);
        return;
    }
    if (status != QLatin1String("OK")) {
        Informa(Desfecho::Recusada,
                mensagem.isEmpty() ? QStringLiteral("recusada pelo servidor.") : mensagem);
        return;
    }
    if (!m_dados.MarcaEtiquetaTransferida(codBarra)) {
        Informa(Desfecho::Recusada,
                QStringLiteral("o servidor respondeu pela etiqueta %1, que não é desta transferência.")
                    .arg(codBarra));
        return;
    }
    // The server's own words, as for a label validated before ("já validada em … por …"). The last label
    // completes the transfer: told on the line, where no scan can answer it.
    const QString validada = mensagem.isEmpty() ? QStringLiteral("validada.") : mensagem;
    Informa(Desfecho::Aceita, m_dados.TransferenciaValidada() ? validada + QStringLiteral(" Validado com Sucesso!")
                                                              : validada);
}

void TProcessaTransferencia::MostraErro() {
    m_dados.RegistraErro(Requisicao.CodTransf, MsgErro);
}
