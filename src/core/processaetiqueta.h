#pragma once

#include "acompanhamento.h"
#include "servidor.h"
#include "worker.h"

#include <QString>

// The steps every label worker shares: the server call on the worker, the hand-over of the reply to
// the GUI thread, the failure message, the log line on an error, and telling the operator the outcome
// and how many labels still wait. A flow's worker copies its request in its constructor (on the GUI
// thread) and states only what its flow makes different.
class TProcessaEtiqueta : public platform::Worker {
public:
    using Desfecho = TAcompanhamentoLeituras::Desfecho;

    RespostaServidor Resposta; // the reply, or why there is none
    QString MsgErro;           // the text of the last failure, for the log line

protected:
    // On the GUI thread, when the label is read: it counts as waiting from now on.
    TProcessaEtiqueta(TAcompanhamentoLeituras& acompanhamento, const QString& etiqueta);

    // Worker thread: the flow's server method, called with the request.
    virtual RespostaServidor Chamar() = 0;
    // The action a failed call names, before its cause ("Não foi possivel fazer devolucao."); may be empty.
    virtual QString MensagemDeFalha() const = 0;
    // Whether ProcessaRetorno also runs, with no reply, when the server could not be reached or its
    // reply could not be read (the operator has been told already).
    virtual bool ProcessaSemResposta() const { return false; }
    // Put before a failure's text in MsgErro.
    virtual QString PrefixoDoErro() const { return {}; }

    // GUI thread: applies Resposta (empty only when ProcessaSemResposta says so) and tells the outcome.
    virtual void ProcessaRetorno() = 0;
    // GUI thread: records MsgErro (the operator is told by the base).
    virtual void MostraErro() = 0;
    // GUI thread, last: the label is done with, whatever came of it (applied, refused, failed, or no
    // call made). Its screen may have closed long before.
    virtual void LeituraEncerrada() {}

    // GUI thread: tells the operator this label's outcome, with its sound.
    void Informa(Desfecho desfecho, const QString& texto);

private:
    void Execute() final;

    TAcompanhamentoLeituras& m_acompanhamento;
    const QString m_etiqueta;
};
