#pragma once

#include "jsonreply.h"

#include <QChar>
#include <QList>
#include <QString>

#include <memory>
#include <variant>

// One request parameter: the server reads them by position only.
using Parametro = std::variant<QString, qint32, QChar>;

// What one server call gave: the parsed reply, or why there is none. A caller branches on it once:
// a reply reads like a pointer to the document; without one, falha() tells the cause and detalhe()
// describes it for the operator (see textoDaFalha).
class RespostaServidor {
public:
    enum class Falha {
        Nenhuma,
        Conexao,      // the request did not reach the server: no connection, or none in time
        Certificado,  // the secure connection was refused: the server's certificate or the handshake
        SemResposta,  // the request reached the server, but no whole reply came back (cut, stalled, past
                      // the deadline, unreadable): the server may have acted on it
        Servidor,     // the server answered with an error, or with more than the size limit
        Configuracao, // the call could not be made: the settings hold no usable address, or cannot be read
    };

    RespostaServidor() = default; // no call made yet
    static RespostaServidor recebida(std::unique_ptr<platform::JsonReply> documento);
    static RespostaServidor falhou(Falha falha, const QString& detalhe);

    explicit operator bool() const { return documento_ != nullptr; }
    const platform::JsonReply* operator->() const { return documento_.get(); }
    const platform::JsonReply& operator*() const { return *documento_; }

    Falha falha() const { return falha_; }
    QString detalhe() const { return detalhe_; }

    // Releases the document once it has been read.
    void reset() { documento_.reset(); }

private:
    std::unique_ptr<platform::JsonReply> documento_;
    Falha falha_ = Falha::Nenhuma;
    QString detalhe_;
};

// One request as the server receives it: the method's path under "datasnap/rest/" and its parameters.
// A label read's request is built when the label is read, so that it can be kept and sent again as it was.
struct PedidoServidor {
    QString metodo;
    QList<Parametro> params;
    // The positions of parameters that no message may show (a password): a server that quotes the
    // request in its error text gets them masked.
    QList<int> segredos = {};
};

// Sends one GET to the configured server, within the time and size limits of the settings, and reads
// its reply. Never throws, and shows nothing about the call: the caller tells the operator. Callable
// from any thread; on the GUI thread the screen keeps painting while it waits, and a scan read meanwhile
// is dropped with a warning to read it again.
RespostaServidor chamarServidor(const QString& metodo, const QList<Parametro>& params);
RespostaServidor chamarServidor(const PedidoServidor& pedido);

// The one message for a failed call: the caller's action ("Não foi possivel buscar usuário.", or
// nothing), then what went wrong. Only a server out of reach adds "Verifique Wireless.".
QString textoDaFalha(const QString& acao, const RespostaServidor& resposta);

// A parameter as it travels.
QString textoDoParametro(const Parametro& parametro);

// The address chamarServidor sends to, from a base address (exposed for tests): each parameter one
// path segment, whatever it holds.
QByteArray montarEndereco(const QString& base, const QString& metodo, const QList<Parametro>& params);
