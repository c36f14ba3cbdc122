#pragma once

#include "dataset.h"

// The log of label operations (loads, returns, tunnel entry, transfer validation): the lines the
// error grids show by MensagemFormatada.
class TLogLeituras {
public:
    TLogLeituras();

    platform::Dataset cdsErros;

    void Adiciona(const QString& mensagem, const QString& mensagemFormatada);
};
