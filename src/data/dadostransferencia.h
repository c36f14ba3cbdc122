#pragma once

#include "acompanhamentoleituras.h"
#include "permissoescoletor.h"
#include "rowtable.h"

#include <QDate>
#include <QObject>
#include <QString>

#include <optional>

namespace platform {
class JsonReply;
}
class LogLeituras;

// The stock transfer being validated: its header, with the counts the screen shows, and its labels in
// label order, found by their number; with what the lookup and the validation do to them.
class DadosTransferencia : public QObject {
    Q_OBJECT
public:
    struct Cabecalho {
        QString codTransf;
        QString situacao;
        QDate lancamento;
        int qtdTransferencia = 0; // labels in the transfer
        int qtdValidado = 0;      // of them, validated
    };

    struct Etiqueta {
        QString codTransf;
        qint32 idMovimento = 0; // BNI_IDMOV: the stock movement the label's validation names
        qint32 embCodigo = 0;   // the label's number, as the scanner reads it
        QString codItem;
        QString nomeItem;
        QString verificado; // "Sim" once validated
        QDate dataVerificado;
        QString usuarioVerificado;
    };

    using Etiquetas = platform::KeyedRowTable<Etiqueta, qint32>;
    // The columns a grid of the labels can show.
    enum Coluna { ColunaNsu, ColunaVerificado, ColunaDataVerificado, ColunaUsuarioVerificado };

    // What a scanned text is to the loaded transfer.
    enum class Leitura { DaTransferencia, ForaDaTransferencia, NaoENumero };
    struct Localizada {
        Leitura leitura;
        int linha = -1; // the label's row in etiquetas(), when it is of the transfer
    };

    DadosTransferencia(const PermissoesColetor& operador, LogLeituras& log);

    // The labels sent for validation: how many wait, and the last outcome.
    AcompanhamentoLeituras acompanhamento;

    // Replaces the current transfer with the one in a "BuscarTransferencia" reply: all of it, or, when
    // the reply cannot be read, nothing (no transfer is left loaded) and the error is thrown.
    void carregaTransferencia(const platform::JsonReply& resposta);

    // The transfer loaded now; none before a load, or after one that failed.
    const std::optional<Cabecalho>& cabecalho() const { return m_cabecalho; }
    const Etiquetas& etiquetas() const { return m_etiquetas; }
    // The labels as a grid shows them (see Coluna).
    QAbstractItemModel* modeloDasEtiquetas() const { return &m_etiquetas; }

    // The label a scanned text names (leading zeros and surrounding blanks do not matter).
    Localizada localizaEtiqueta(const QString& etiqueta) const;
    // The transfer loaded now; empty when none is.
    QString codTransfCarregada() const;
    // Whether codTransf is the transfer loaded now (a reply for any other belongs nowhere).
    bool carregada(const QString& codTransf) const;
    // What the outcomes of a transfer's label reads are about.
    static QString assunto(const QString& codTransf);

    // Applies the server's acceptance of a label: marks it validated by the operator logged in now,
    // today, and counts it once. False when the transfer has no such label.
    bool marcaEtiquetaTransferida(const QString& codBarra);
    // Every label of the transfer has been validated.
    bool transferenciaValidada() const;

    // A worker's failure for a label of transfer codTransf, in the log of label operations.
    void registraErro(const QString& codTransf, const QString& msgErro);

    const PermissoesColetor& operador() const { return m_operador; }

signals:
    // The header changed: another transfer was loaded (or none is), or a count moved.
    void cabecalhoMudou();

private:
    const PermissoesColetor& m_operador;
    LogLeituras& m_log;
    std::optional<Cabecalho> m_cabecalho;
    // Views read the labels; they change only through this class.
    mutable Etiquetas m_etiquetas;
};
