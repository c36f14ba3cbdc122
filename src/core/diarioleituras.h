#pragma once

#include "servidor.h"

#include <QDateTime>
#include <QFile>
#include <QList>
#include <QString>

#include <mutex>
#include <optional>

// One label read as it was made: who read it, on which branch, and the request to send for it.
struct TRegistroLeitura {
    qint64 Numero = 0; // reading order: unique within the journal, growing
    QDateTime Quando;
    QString Usuario;
    QString Filial;
    QString Etiqueta;
    PedidoServidor Pedido;
};

// The append-only journal of label reads that have not been answered yet, so that a read survives a
// crash, a kill or a power cut. One JSON object per line: a read when it is made, then a line marking it
// done once its reply has been applied (or it was discarded). A line cut short by a power cut is skipped
// without losing the lines around it.
//
// Written on the GUI thread (one write per line, which a killed process keeps); Sincroniza, which waits
// for the disk, is meant for the worker thread that sends the read.
class TDiarioLeituras {
public:
    explicit TDiarioLeituras(const QString& caminho);
    ~TDiarioLeituras();
    TDiarioLeituras(const TDiarioLeituras&) = delete;
    TDiarioLeituras& operator=(const TDiarioLeituras&) = delete;

    QString Caminho() const { return m_caminho; }

    // Reads the file: the reads not marked done, in reading order. The file is then rewritten with only
    // those and kept open for appending. A file that cannot be read or written is reported in the log;
    // the reads then go on without a journal.
    QList<TRegistroLeitura> Abre();
    // The number the next read gets.
    qint64 ProximoNumero() const { return m_proximo; }

    void Acrescenta(const TRegistroLeitura& registro);
    void Conclui(qint64 numero);
    // Rewrites the file with only these reads (the ones still waiting), atomically.
    void Compacta(const QList<TRegistroLeitura>& aguardando);
    // Lines marked done since the last rewrite: the caller compacts when they pile up.
    int Concluidas() const { return m_concluidas; }

    // Any thread: returns once every line written so far is on the disk.
    void Sincroniza();

private:
    void escreve(const QByteArray& linha);
    bool reescreve(const QList<TRegistroLeitura>& registros);

    const QString m_caminho;
    std::mutex m_mutex; // guards m_arquivo against Sincroniza on a worker thread
    QFile m_arquivo;
    qint64 m_proximo = 1;
    int m_concluidas = 0;
};
