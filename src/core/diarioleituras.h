#pragma once

#include "arquivodiario.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <thread>

// The append-only journal of label reads that have not been answered yet, so that a read survives a
// crash, a kill or a power cut (see ArquivoDiario for the file).
//
// The file is written, synced and read only on the journal's own thread: the GUI thread hands it a line
// and goes on, and is told once the line is on the disk (gravadas) or that the journal cannot be
// written (falhou). Lines that could not be written are kept and tried again, so a journal that comes
// back (the folder freed, space made) holds every read again. A done mark goes to the disk with the next
// read's line, or alone some milliseconds later when no read comes, so that a read made while replies
// come in is on the disk after one sync, not two.
//
// Numbers: the caller numbers the reads of this run from 1; the journal writes them after the numbers an
// earlier run left in the file, and gives the reads of an earlier run back with numbers below 0, in their
// reading order.
class DiarioLeituras : public QObject {
    Q_OBJECT
public:
    // Starts the journal's thread, which opens the file at once (rewriting it without the reads marked
    // done): a journal that cannot be used is told as soon as the program starts.
    explicit DiarioLeituras(const QString& caminho, QObject* parent = nullptr);
    // Writes what is still queued (one try), then stops the thread.
    ~DiarioLeituras() override;

    QString caminho() const { return m_caminho; }

    // GUI thread; each returns at once with the ticket of its line, which tells when it is on the disk.
    qint64 acrescenta(const RegistroLeitura& registro);
    qint64 conclui(qint64 numero);
    // GUI thread: looks for the reads this operator left waiting in an earlier run; answered by encontradas.
    void procura(const QString& usuario);

    // Why the journal cannot be written now; empty while it can.
    QString falha() const { return m_falha; }

    // How many done marks the file takes, at least, before it is rewritten without them.
    static constexpr int CompactarAposConcluidas = 500;

signals:
    // Every line up to that ticket is on the disk (the journal writes again, if it had failed).
    void gravadas(qint64 ateBilhete);
    void falhou(const QString& motivo);
    // The reads of that operator left by an earlier run; lido is false when the file could not be read.
    void encontradas(const QString& usuario, bool lido, const QList<RegistroLeitura>& leituras);

private:
    class Escritor;
    struct Estado;
    struct Pedido;

    qint64 pede(Pedido pedido);

    const QString m_caminho;
    const std::unique_ptr<Estado> m_estado;
    std::thread m_thread;
    QString m_falha;
};
