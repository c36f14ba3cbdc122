#include "respostastatus.h"

RespostaStatus::RespostaStatus(const platform::JsonReply& resposta)
    : m_campos(resposta.get(QStringLiteral("result[0].fields")))
    , m_status(m_campos.get(QStringLiteral("Status")).asText())
    , m_mensagem(m_campos.get(QStringLiteral("Mensagem")).asText()) {}

QString RespostaStatus::codBarra() const {
    return m_campos.get(QStringLiteral("CodBarra")).asText();
}

VereditoLeitura RespostaStatus::veredito() const {
    using Desfecho = AcompanhamentoLeituras::Desfecho;
    return {aceita() ? Desfecho::Aceita : Desfecho::Recusada, m_mensagem};
}

VereditoLeitura RespostaStatus::vereditoDe(const platform::JsonReply& resposta) {
    return RespostaStatus(resposta).veredito();
}
