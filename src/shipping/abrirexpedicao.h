#pragma once

#include <QString>

class DadosDoColetor;

// The shipping flow, from the main menu: the load lookup, over the run's load and pallets.
void abrirExpedicao(DadosDoColetor& dados);

// The flow's caption: its button on the main menu and its reads in "Leituras Pendentes".
inline QString nomeExpedicao() {
    return QStringLiteral("Expedição");
}
