#pragma once

#include <QString>

// The logged-in operator: name as typed and what the server allows.
// Empty until the first accepted login; replaced whole by each accepted login.
struct TPermissoesColetor {
    QString Usuario;
    bool RemoverEtiquetas = false;
    bool Expedicao = false;
    bool Paletizacao = false;
    bool InserirPaleteEmPalete = false;
    bool ValidarTransferencia = false;
};
