#pragma once

#include <QString>

class DadosDoColetor;

// The returns flow, from the main menu: labels returned against a return document.
void abrirDevolucoes(DadosDoColetor& dados);

// The flow's caption: its button on the main menu and its reads in "Leituras Pendentes".
inline QString nomeDevolucoes() {
    return QStringLiteral("Devoluções Nota");
}
