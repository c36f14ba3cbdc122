#pragma once

#include <QObject>
#include <QString>

// What the operator is told about the labels of one flow: how many wait for a reply, and the outcome of
// the last one, each outcome with its sound. Lives as long as the flow's data, so a reply that arrives
// after its screen has closed is still counted and told. GUI thread only.
//
// A flow's screen works on one subject at a time (a load's order, a pallet, a transfer: "palete 5"). The
// outcome shown is always one of that subject's: opening another subject clears it, and the outcome of a
// read made on another subject (a reply that comes after the operator moved on) is neither shown nor
// sounded over the subject now open; its flow records it with that subject (its error lines, the log,
// the list of pending reads).
class AcompanhamentoLeituras : public QObject {
    Q_OBJECT
public:
    enum class Desfecho {
        Nenhum,
        Aceita,
        Recusada,
        Falhou,
        // Refused when sent again because the reply to an earlier try was lost: that try may have been
        // applied, so the refusal may only say so. Told apart from a plain refusal.
        Reenviada,
        // Dropped on the handheld as a repeat of the read before it (never sent).
        Repetida,
    };
    Q_ENUM(Desfecho)
    // Why the label queue keeps reads instead of sending them.
    enum class Guarda { SemConexao, Certificado };

    using QObject::QObject;

    int pendentes() const { return m_pendentes; }
    // Of those, how many the label queue keeps until the server answers again, and why,
    int guardadas() const { return m_guardadas; }
    Guarda motivoDaGuarda() const { return m_motivo; }
    // and how many of the kept ones are in memory only: not on the disk yet, or the journal fails.
    int soNaMemoria() const { return m_soNaMemoria; }
    Desfecho ultimoDesfecho() const { return m_desfecho; }
    QString ultimaMensagem() const { return m_mensagem; }
    // For the outcome of a label told with informaEtiqueta: that label, and the reason alone. Else no
    // label, and the reason is the whole message.
    QString ultimaEtiqueta() const { return m_etiquetaDaMensagem; }
    QString ultimoMotivo() const { return m_motivoDoDesfecho; }
    QString assunto() const { return m_assunto; }

    void leituraEnviada();
    void leituraRespondida();
    // gravada: whether the read's line is on the disk.
    void leituraGuardada(bool gravada);
    void leituraLiberada(bool gravada);
    // A kept read has reached the disk.
    void guardadaGravada();
    void mudaMotivoDaGuarda(Guarda motivo);
    // The flow's screen now works on this subject; an outcome of another one is cleared.
    void abre(const QString& assunto);
    // Clears the outcome shown, for a screen that starts each visit afresh.
    void esqueceDesfecho();
    // Shows the outcome and plays its sound (unless the "Sons" setting is "N"); etiqueta names the label
    // it is the outcome of, when there is one; assunto the subject it was read on (empty: the one open).
    void informa(Desfecho desfecho, const QString& mensagem, const QString& etiqueta = {},
                 const QString& assunto = {});
    // The same for the outcome of a label sent, told as "Etiqueta 123: motivo".
    void informaEtiqueta(Desfecho desfecho, const QString& etiqueta, const QString& motivo,
                         const QString& assunto = {});

signals:
    void mudou();
    // After informa: the outcome a label came to (told, unless it was read on another subject).
    void informado(const QString& etiqueta, AcompanhamentoLeituras::Desfecho desfecho);

private:
    void registra(Desfecho desfecho, const QString& mensagem, const QString& motivo,
                  const QString& etiquetaDaMensagem, const QString& etiqueta, const QString& assunto);

    int m_pendentes = 0;
    int m_guardadas = 0;
    int m_soNaMemoria = 0;
    Guarda m_motivo = Guarda::SemConexao;
    Desfecho m_desfecho = Desfecho::Nenhum;
    QString m_mensagem;
    QString m_motivoDoDesfecho;
    QString m_etiquetaDaMensagem;
    QString m_assunto;
};

// What a screen says of the reads the queue keeps: "Sem conexão — 2 leituras guardadas"; while some are
// not on the disk they are only "aguardando".
QString textoDaGuarda(AcompanhamentoLeituras::Guarda motivo, int leituras, bool todasGravadas = true);
