#pragma once

#include <QObject>
#include <QString>

// What the operator is told about the labels of one flow: how many wait for a reply, and the outcome of
// the last one, each outcome with its sound. Lives as long as the flow's data, so a reply that arrives
// after its screen has closed is still counted and told. GUI thread only.
class TAcompanhamentoLeituras : public QObject {
    Q_OBJECT
public:
    // Repetida: dropped on the handheld as a repeat of the read before it (never sent).
    enum class Desfecho { Nenhum, Aceita, Recusada, Falhou, Repetida };
    Q_ENUM(Desfecho)

    using QObject::QObject;

    int Pendentes() const { return m_pendentes; }
    // Of those, how many the label queue keeps until the server answers again.
    int Guardadas() const { return m_guardadas; }
    Desfecho UltimoDesfecho() const { return m_desfecho; }
    QString UltimaMensagem() const { return m_mensagem; }

    void LeituraEnviada();
    void LeituraRespondida();
    void LeituraGuardada();
    void LeituraLiberada();
    // Shows the outcome and plays its sound (unless the "Sons" setting is "N"); etiqueta names the label
    // it is the outcome of, when there is one.
    void Informa(Desfecho desfecho, const QString& mensagem, const QString& etiqueta = {});

signals:
    void mudou();
    // After Informa: the outcome the operator has just been told, and of which label.
    void informado(const QString& etiqueta, TAcompanhamentoLeituras::Desfecho desfecho);

private:
    int m_pendentes = 0;
    int m_guardadas = 0;
    Desfecho m_desfecho = Desfecho::Nenhum;
    QString m_mensagem;
};
