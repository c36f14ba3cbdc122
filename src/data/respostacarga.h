#pragma once

#include "vereditoleitura.h"

#include <QList>
#include <QString>

namespace platform {
class JsonNode;
class JsonReply;
} // namespace platform

// The server's result for one label loaded onto or removed from the truck.
struct RetornoEtiqueta {
    QString tipo;       // "I": loaded; "R": removed
    QString codBarra;   // the label the result is about
    qint32 codItem = 0; // 0 or less: the label is not tied to an item
    QString nomeItem;
    qint32 codPedido = 0; // the order the result is booked on
    qint32 codCarga = 0;
    double pesoLiquido = 0; // 0 or less: the package counts as one unit of its item
    double pesoEmbalagem = 0;
    QString sucesso; // "S": done; anything else is a refusal
    QString mensagem;
};

// The reply of "CarregarEtiqueta_Carga" and "RemoverEtiqueta_Carga": one result per package the label
// stands for, in the server's order, and what they come to. The one reader of that reply, for a read
// applied at once and for one sent again after a restart.
class RespostaCarga {
public:
    // What the results come to.
    struct Apuracao {
        int processadas = 0;
        int aceitas = 0;
        int recusadas = 0;
        QString ultimaRecusa; // the server's message for the last refused result
    };

    // Reads every result; throws platform::JsonError when any of them cannot be read, so that none is
    // applied half-read.
    explicit RespostaCarga(const platform::JsonReply& resposta);
    static RetornoEtiqueta leRetorno(const platform::JsonNode& campos);

    const QList<RetornoEtiqueta>& retornos() const { return m_retornos; }
    Apuracao apuracao() const;
    // The server's verdict: refused when any result is (with the last refusal's message), failed when it
    // gave no result at all, else accepted (with the first result's message).
    VereditoLeitura veredito() const;
    // The reader as the catalogue of reads calls it.
    static VereditoLeitura vereditoDe(const platform::JsonReply& resposta);

private:
    QList<RetornoEtiqueta> m_retornos;
};
