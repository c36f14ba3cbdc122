#pragma once

#include "acompanhamentoleituras.h"
#include "logleituras.h"
#include "permissoescoletor.h"
#include "respostastatus.h"

#include <QString>

#include <optional>

class DadosPaletes;

// Returns and tunnel entry: the server's verdict on each label, kept as a line of the log of label
// operations (these screens' only status), and the pallet a returned box sits on, so that one read of
// its SSCC returns the whole pallet.
class DadosDevolucao {
public:
    DadosDevolucao(const PermissoesColetor& operador, LogLeituras& log, DadosPaletes& paletes);

    // The labels sent: how many wait, and the sound of each outcome.
    AcompanhamentoLeituras acompanhamento;

    using Fluxo = LogLeituras::Fluxo; // Devolucao or Tunnel

    // Each visit to a screen starts with an empty log, which shows that screen's lines, and no outcome;
    // the outcomes told are those of its own reads.
    void abre(Fluxo fluxo);
    // The flow of the screen opened last.
    Fluxo emTela() const { return m_emTela; }
    // What the outcomes of a screen's reads are about.
    static QString assunto(Fluxo fluxo);
    // The verdict line "CodBarra : Status Mensagem". A reply lacking one of the three values writes
    // nothing and throws. A refusal of a label sent again after its reply was lost says so, since the
    // earlier try may have been applied: "CodBarra : reenviada após perda da resposta: Status Mensagem".
    // The Status is only shown, except that "OK" sounds accepted.
    RespostaStatus registraVeredito(Fluxo fluxo, const platform::JsonReply& resposta, bool reenviada = false);
    // A label that came to no verdict: "etiqueta : msgErro".
    void registraErro(Fluxo fluxo, const QString& etiqueta, const QString& msgErro);
    // A read refused on the handheld, before the server: a line of the log, with a refusal's sound.
    void recusaLeitura(Fluxo fluxo, const QString& motivo);

    // The SSCC of the pallet holding the box of this label, to be read like any label. None when the
    // code was not looked up (blank, or a length no box label has: that is logged); empty when the
    // lookup found no pallet or failed (a pallet an earlier lookup left current is never offered).
    std::optional<QString> ssccDoPaleteDaCaixa(const QString& leitura);

    const PermissoesColetor& operador() const { return m_operador; }
    const LogLeituras& log() const { return m_log; }

private:
    const PermissoesColetor& m_operador;
    LogLeituras& m_log;
    DadosPaletes& m_paletes;
    Fluxo m_emTela = Fluxo::Devolucao;
};
