#pragma once

#include "servidor.h"

#include <QDateTime>
#include <QMutex>
#include <QObject>
#include <QString>

#include <optional>

// Whether the server answers, as the calls the program makes anyway find it: every call through
// chamarServidor tells its outcome here, from whatever thread made it. Nothing is ever sent just to find
// out, so what is known is the outcome of the last call, and when it came. One for the whole program;
// its signal comes on the GUI thread.
class SituacaoServidor : public QObject {
    Q_OBJECT
public:
    enum class Situacao {
        Desconhecida, // no call has been made yet
        Responde,     // the last call got a reply (an error page too: the server is there)
        SemConexao,   // the last call did not reach the server
        SemResposta,  // the last call reached it, and no whole reply came back
        Certificado,  // the handheld refused the server's certificate
    };
    Q_ENUM(Situacao)

    struct Ultima {
        Situacao situacao = Situacao::Desconhecida;
        QDateTime quando; // UTC
        QString endereco; // the base address that call went to
    };

    static SituacaoServidor& instancia();

    // Callable from any thread.
    Ultima ultima() const;
    // What a call to that base address came to. A call that could not be made (no usable address in the
    // settings) says nothing of the server and changes nothing.
    void registra(const QString& endereco, const RespostaServidor& resposta);

    static std::optional<Situacao> situacaoDe(const RespostaServidor& resposta);

signals:
    // The situation, the address or the minute of the last outcome changed.
    void mudou();

private:
    SituacaoServidor();

    mutable QMutex m_mutex;
    Ultima m_ultima;
};
