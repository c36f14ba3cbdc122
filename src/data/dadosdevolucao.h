#pragma once

#include "acompanhamento.h"
#include "dataset.h"
#include "permissoes.h"

#include <QString>

#include <optional>

namespace platform {
class JsonReply;
}
class TDadosPaletes;
class TLogLeituras;

// Returns and tunnel entry: the server's verdict on each label, kept as a line of the log of label
// operations (these screens' only status), and the pallet a returned box sits on, so that one read of
// its SSCC returns the whole pallet.
class TDadosDevolucao {
public:
    // What the server said about one label. Its Status is only shown, except that "OK" sounds accepted.
    struct Veredito {
        QString Status;
        QString Mensagem;
        QString CodBarra;
        bool aceito() const { return Status == QLatin1String("OK"); }
    };

    TDadosDevolucao(const TPermissoesColetor& operador, TLogLeituras& log, TDadosPaletes& paletes);

    // The labels sent: how many wait, and the sound of each outcome.
    TAcompanhamentoLeituras Acompanhamento;
    platform::Dataset& cdsErros;

    // Each visit to a screen starts with an empty log.
    void LimpaLog();
    // The verdict line "CodBarra : Status Mensagem". A reply lacking one of the three values writes
    // nothing and throws.
    Veredito RegistraVeredito(const platform::JsonReply& resposta);
    // A label that came to no verdict: "etiqueta : msgErro".
    void RegistraErro(const QString& etiqueta, const QString& msgErro);
    // A read refused on the handheld, before the server: a line of the log, with a refusal's sound.
    void RecusaLeitura(const QString& motivo);

    // The SSCC of the pallet holding the box of this label, to be read like any label. None when the
    // code was not looked up (blank, or a length no box label has: that is logged); empty when the
    // lookup found no pallet or failed (a pallet an earlier lookup left current is never offered).
    std::optional<QString> SSCCDoPaleteDaCaixa(const QString& leitura);

    const TPermissoesColetor& Operador() const { return m_operador; }

private:
    const TPermissoesColetor& m_operador;
    TLogLeituras& m_log;
    TDadosPaletes& m_paletes;
};
