#pragma once

#include "acompanhamentoleituras.h"
#include "dataset.h"
#include "permissoescoletor.h"

namespace platform {
class JsonReply;
}
class LogLeituras;

// The stock transfer being validated: its header (left in insertion while loaded, so the validation
// counts there) and its labels, with what the lookup and the validation do to them.
class DadosTransferencia {
public:
    // What a scanned text is to the loaded transfer.
    enum class Leitura { DaTransferencia, ForaDaTransferencia, NaoENumero };

    DadosTransferencia(const PermissoesColetor& operador, LogLeituras& log);

    platform::Dataset tabelaTransferencia;
    platform::Dataset tabelaTransferenciaItens;
    // The labels sent for validation: how many wait, and the last outcome.
    AcompanhamentoLeituras acompanhamento;

    // Replaces the current transfer with the one in a "BuscarTransferencia" reply: all of it, or, when
    // the reply cannot be read, nothing (both tables are left empty) and the error is thrown.
    void carregaTransferencia(const platform::JsonReply& resposta);

    // Makes the label of that number current (leading zeros and surrounding blanks do not matter).
    Leitura localizaEtiqueta(const QString& etiqueta);
    // The transfer loaded now; empty when none is.
    QString codTransfCarregada() const { return m_codTransf; }
    // Whether codTransf is the transfer loaded now (a reply for any other belongs nowhere).
    bool carregada(const QString& codTransf) const;
    // What the outcomes of a transfer's label reads are about.
    static QString assunto(const QString& codTransf);
    qint32 idMovimentoAtual() const; // BNI_IDMOV of the current label

    // Applies the server's acceptance of a label: marks it validated by the operator logged in now,
    // today, and counts it once. False when the transfer has no such label.
    bool marcaEtiquetaTransferida(const QString& codBarra);
    // Every label of the transfer has been validated.
    bool transferenciaValidada() const;

    // A worker's failure for a label of transfer codTransf, in the log of label operations.
    void registraErro(const QString& codTransf, const QString& msgErro);

    const PermissoesColetor& operador() const { return m_operador; }

private:
    void esvazia();
    void preenche(const platform::JsonReply& resposta);
    bool localiza(qint32 codigo);

    const PermissoesColetor& m_operador;
    LogLeituras& m_log;
    QString m_codTransf;
};
