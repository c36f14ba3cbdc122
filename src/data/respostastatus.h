#pragma once

#include "jsonreply.h"
#include "vereditoleitura.h"

#include <QString>

// The reply of the label methods that answer with a Status ("Devolver", "fsEntradaTunnel",
// "SetEtqTransferida"): "OK" when the label was taken, the server's message, and the label it answered
// for. The one reader of that reply, for a read applied at once and for one sent again after a restart.
class RespostaStatus {
public:
    // Reads the Status and the message; throws platform::JsonError when either is missing.
    explicit RespostaStatus(const platform::JsonReply& resposta);

    QString status() const { return m_status; }
    QString mensagem() const { return m_mensagem; }
    bool aceita() const { return m_status == QLatin1String("OK"); }
    // The label the server answered for; throws platform::JsonError when the reply lacks it.
    QString codBarra() const;

    // The server's verdict: accepted or refused, with its message.
    VereditoLeitura veredito() const;
    // The reader as the catalogue of reads calls it.
    static VereditoLeitura vereditoDe(const platform::JsonReply& resposta);

private:
    platform::JsonNode m_campos;
    QString m_status;
    QString m_mensagem;
};
