#pragma once

#include "servidor.h"

#include <functional>

// Applies a server's reply for an operation of a data class. A failed request, or a reply that cannot
// be applied, is told in one box naming the action (acao); false then.
bool pedirAoServidor(const QString& acao, const RespostaServidor& resposta,
                     const std::function<void(const platform::JsonReply&)>& aplicar = {});
