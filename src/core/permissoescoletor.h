#pragma once

#include <QString>

#include <array>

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

// One of the operator's permissions: permissoes.*permissao is whether it is granted.
using Permissao = bool PermissoesColetor::*;

// A permission and the field of the server's login reply that grants it (with "S").
struct ChaveDePermissao {
    const char* campo;
    Permissao permissao;
};

// Every permission a login grants; a new one is a member above and a line here.
inline constexpr std::array chavesDePermissao{
    ChaveDePermissao{"RemoverEtiquetas", &PermissoesColetor::removerEtiquetas},
    ChaveDePermissao{"Expedicao", &PermissoesColetor::expedicao},
    ChaveDePermissao{"Paletizacao", &PermissoesColetor::paletizacao},
    ChaveDePermissao{"InserirPaleteEmPalete", &PermissoesColetor::inserirPaleteEmPalete},
    ChaveDePermissao{"ValidarTransferencia", &PermissoesColetor::validarTransferencia},
};
