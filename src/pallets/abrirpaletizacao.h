#pragma once

#include <QString>

class DadosDoColetor;

// The palletizing flow, from the main menu: the pallet search, over the run's pallets.
void abrirPaletizacao(DadosDoColetor& dados);

// The flow's caption: its button on the main menu and its reads in "Leituras Pendentes".
inline QString nomePaletizacao() {
    return QStringLiteral("Paletização");
}
