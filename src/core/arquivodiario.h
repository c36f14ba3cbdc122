#pragma once

#include "servidor.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// Why the last system call failed (errno), in the system's words.
QString textoDoErrno();

// One label read as it was made: who read it, on which branch, and the request to send for it.
struct RegistroLeitura {
    qint64 numero = 0; // reading order: unique within the journal, growing
    QDateTime quando;
    QString usuario;
    QString filial;
    QString etiqueta;
    PedidoServidor pedido;
};

// The file of the journal of label reads: one JSON object per line, a read when it is made, then a line
// marking it done once it needs no sending. A line cut short by a power cut or damaged by hand is
// skipped without losing the lines around it; once done, a read stays done.
//
// Every pass streams the file: however large it has grown, only the numbers of the done marks are held
// in memory, besides what a pass returns. Blocking, for one thread at a time.
class ArquivoDiario {
public:
    explicit ArquivoDiario(const QString& caminho);

    QString caminho() const { return m_caminho; }

    static QByteArray linhaDaLeitura(const RegistroLeitura& registro);
    static QByteArray linhaDeConclusao(qint64 numero);

    // What a pass over the file found. An absent file is an empty one.
    struct Resumo {
        qint64 maiorNumero = 0;      // of any line, read or done mark
        qint64 leituras = 0;         // read lines, done or not
        qint64 concluidas = 0;       // done marks
        qint64 danificadas = 0;      // lines that could not be read
        bool terminaEmQuebra = true; // empty or ending with a line break: a line may be appended as it is
    };
    // Nothing, with the reason in erro, when the file cannot be read.
    std::optional<Resumo> resume(QString& erro) const;

    // The reads of that operator numbered at most ate and not marked done, in reading order.
    std::optional<QList<RegistroLeitura>> aguardando(const QString& usuario, qint64 ate, QString& erro) const;

    // Rewrites the file with only the reads not marked done, in their order, on the disk before it is put
    // in place of the old one; what the new file holds, or nothing when it could not be written.
    std::optional<Resumo> compacta(QString& erro) const;

    // A line longer than this is damage, not a read.
    static constexpr qint64 TamanhoMaximoLinha = 1024 * 1024;

private:
    const QString m_caminho;
};
