#pragma once

#include <QString>

class DadosDoColetor;

// The transfer validation flow, from the main menu: the transfer lookup.
void abrirTransferencia(DadosDoColetor& dados);

// The flow's caption: its button on the main menu and its reads in "Leituras Pendentes".
inline QString nomeTransferencia() {
    return QStringLiteral("Transferência");
}
