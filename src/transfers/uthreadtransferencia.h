#pragma once

#include "jsonreply.h"
#include "workerthread.h"

#include <QString>

#include <memory>

// What one scanned transfer label needs on its way to the server, copied
// on the GUI thread when the label is read.
struct TReqTransferencia {
    QString Filial;
    QString CodTransf;
    QString Etiqueta;
    qint32 BNI_IDMOV = 0;
    QString Usuario;
};

// Sends one label of a transfer to the server and applies the verdict on the GUI thread.
class TProcessaTransferencia : public platform::WorkerThread {
public:
    explicit TProcessaTransferencia(const TReqTransferencia& requisicao);

    const TReqTransferencia Requisicao;
    std::unique_ptr<platform::JsonReply> Resposta;
    QString MsgErro;

protected:
    void Execute() override;

private:
    void ProcessaRetorno();
    void MostraErro();
};
