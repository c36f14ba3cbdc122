#pragma once

#include <QString>

// The logged-in operator: name as typed and what the server allows.
// Empty until the first accepted login; replaced whole by each accepted login.
struct PermissoesColetor {
    QString usuario;
    bool removerEtiquetas = false;
    bool expedicao = false;
    bool paletizacao = false;
    bool inserirPaleteEmPalete = false;
    bool validarTransferencia = false;
};
