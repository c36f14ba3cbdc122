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
// a reply reads like a pointer to the document; without one, falha() says whether the channel has
// already warned the operator (server unreachable, reply not JSON) or the call failed before it could
// reach the server (the settings could not be read), with the failure's text in erro().
class RespostaServidor {
public:
    enum class Falha { Nenhuma, Avisada, Erro };

    RespostaServidor() = default; // no call made yet
    static RespostaServidor recebida(std::unique_ptr<platform::JsonReply> documento);
    static RespostaServidor avisada();
    static RespostaServidor erro(const QString& texto);

    explicit operator bool() const { return documento_ != nullptr; }
    const platform::JsonReply* operator->() const { return documento_.get(); }
    const platform::JsonReply& operator*() const { return *documento_; }

    Falha falha() const { return falha_; }
    QString erro() const { return erro_; }

    // Releases the document once it has been read.
    void reset() { documento_.reset(); }

private:
    std::unique_ptr<platform::JsonReply> documento_;
    Falha falha_ = Falha::Nenhuma;
    QString erro_;
};

// Sends one GET to the configured server and reads its reply. When the server cannot be reached or
// its reply is not JSON the operator is warned here. Never throws. Callable from any thread.
RespostaServidor ChamarServidor(const QString& metodo, const QList<Parametro>& params);

// The address ChamarServidor sends to, from a base address (exposed for tests).
QByteArray MontarEndereco(const QString& base, const QString& metodo, const QList<Parametro>& params);
