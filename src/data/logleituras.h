#pragma once

#include "dataset.h"

// The log of label operations (loads, returns, tunnel entry, transfer validation): the lines the
// error grids show by MensagemFormatada. Each line keeps the flow that wrote it, and the grids show one
// flow's lines: a reply that comes after the operator has moved to another flow's screen never lands
// in that screen's grid.
class LogLeituras {
public:
    enum class Fluxo { Carga, Devolucao, Tunnel, Transferencia };

    LogLeituras();

    platform::Dataset tabelaErros;

    void adiciona(Fluxo fluxo, const QString& mensagem, const QString& mensagemFormatada);
    // Writes the flow of a line being added to tabelaErros.
    void marca(Fluxo fluxo);
    // The grids show only that flow's lines from now on.
    void mostra(Fluxo fluxo);
};
