#pragma once

#include <QString>

class DadosDoColetor;

// The tunnel entry flow, from the main menu: boxes scanned as they enter the tunnel.
void abrirEntradaTunnel(DadosDoColetor& dados);

// The flow's caption: its button on the main menu and its reads in "Leituras Pendentes".
inline QString nomeEntradaTunnel() {
    return QStringLiteral("Entrada Tunnel");
}
