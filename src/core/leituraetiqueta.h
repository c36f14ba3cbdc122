#pragma once

#include "acompanhamentoleituras.h"
#include "servidor.h"

#include <QString>

#include <memory>

// The steps every label read shares: its request sent by a background worker, the reply applied on the
// GUI thread, the failure message, the log line on an error, and telling the operator the outcome and
// how many labels still wait. A flow's read copies its request in its constructor (on the GUI thread)
// and states only what its flow makes different. A read goes to the destination installed for reads
// (the label queue, which keeps a read that cannot reach the server and sends it again), or, with none,
// is sent once.
class LeituraEtiqueta {
public:
    using Desfecho = AcompanhamentoLeituras::Desfecho;

    // What a read is told when the server got its request but no whole reply came back.
    static inline const QString SemRespostaDoServidor = QStringLiteral("sem resposta do servidor");

    // Where reads go once made; it owns each read from then on. GUI thread only.
    class Destino {
    public:
        virtual void recebe(std::unique_ptr<LeituraEtiqueta> leitura) = 0;

    protected:
        ~Destino() = default;
    };
    // Installs the destination of the reads made from now on; nullptr: each is sent once.
    static void defineDestino(Destino* destino);

    virtual ~LeituraEtiqueta();
    LeituraEtiqueta(const LeituraEtiqueta&) = delete;
    LeituraEtiqueta& operator=(const LeituraEtiqueta&) = delete;

    RespostaServidor m_resposta; // the reply, or why there is none
    QString m_msgErro;           // the text of the last failure, for the log line

    // GUI thread: sends the read. It is owned by the destination (or by its worker) from here on.
    void start();
    // Sends a read once, without the queue: a failure to reach the server ends it.
    static void enviaUmaVez(std::unique_ptr<LeituraEtiqueta> leitura);

    QString etiqueta() const { return m_etiqueta; }
    AcompanhamentoLeituras& acompanhamento() const { return m_acompanhamento; }
    // The request, built from what was copied when the label was read.
    virtual PedidoServidor pedidoAoServidor() const = 0;

    // GUI thread, once the reply (or the failure) is in: applies it and tells the operator.
    void conclui(RespostaServidor resposta);
    // GUI thread, instead of conclui: the operator chose not to send the read after all.
    void descartada();
    // What conclui told the operator.
    Desfecho desfechoInformado() const { return m_desfecho; }
    QString mensagemInformada() const { return m_mensagem; }

    // GUI thread: a try of this read reached the server and its reply was lost, so the server may have
    // applied it already. From now on a refusal is told as a resend's ("reenviada após perda da resposta").
    void perdeuResposta() { m_reenviada = true; }
    bool reenviada() const { return m_reenviada; }
    // GUI thread: the operator sends again a read that ended without a reply; it waits once more.
    void reabre();

protected:
    // On the GUI thread, when the label is read: it counts as waiting from now on. assunto: what its
    // screen was on (the order, the pallet, the transfer); its outcome is told only while that is open.
    LeituraEtiqueta(AcompanhamentoLeituras& acompanhamento, const QString& etiqueta,
                    const QString& assunto = {});

    // The action a failed call names, before its cause ("Não foi possivel fazer devolucao."); may be empty.
    virtual QString mensagemDeFalha() const = 0;
    // Whether the flow records every label, also one that got no reply (its log is where the operator
    // reads outcomes): processaRetorno then runs with no reply when the server could not be reached or
    // its reply could not be read, and mostraErro, with the reason in m_msgErro, when the call could not
    // even be made. The operator has been told already either way.
    virtual bool processaSemResposta() const { return false; }
    // Put before a failure's text in m_msgErro.
    virtual QString prefixoDoErro() const { return {}; }

    // GUI thread: applies m_resposta (empty only when processaSemResposta says so) and tells the outcome.
    virtual void processaRetorno() = 0;
    // GUI thread: records m_msgErro (the operator is told by the base).
    virtual void mostraErro() = 0;
    // GUI thread, last: the label is done with, whatever came of it (applied, refused, failed, or no
    // call made). Its screen may have closed long before.
    virtual void leituraEncerrada() {}

    // GUI thread: tells the operator this label's outcome, with its sound. A text quoted from the reply
    // is cut to its start; a refusal after a lost reply is told as one (see perdeuResposta).
    void informa(Desfecho desfecho, const QString& texto);

private:
    AcompanhamentoLeituras& m_acompanhamento;
    const QString m_etiqueta;
    const QString m_assunto;
    Desfecho m_desfecho = Desfecho::Nenhum;
    QString m_mensagem;
    bool m_reenviada = false;
};
