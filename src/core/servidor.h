#pragma once

#include "jsonreply.h"

#include <QChar>
#include <QList>
#include <QString>

#include <memory>
#include <variant>

// One request parameter: the server reads them by position only.
using Parametro = std::variant<QString, qint32, QChar>;

// Sends one GET to the configured server and hands back the parsed reply.
// When the server cannot be reached or its reply is not JSON the operator has
// already been warned and no reply is returned. Other failures (the settings
// cannot be read) are thrown to the caller. Callable from any thread.
std::unique_ptr<platform::JsonReply> ChamarServidor(const QString& metodo, const QList<Parametro>& params);

// The address ChamarServidor sends to, from a base address (exposed for tests).
QByteArray MontarEndereco(const QString& base, const QString& metodo, const QList<Parametro>& params);
