#pragma once

#include "acompanhamentoleituras.h"

#include <QString>

// What the server decided about one label read, in its own words. A flow's reply reader gives it, the
// same for a read applied at once and for one sent again after a restart, whose screen is gone.
struct VereditoLeitura {
    AcompanhamentoLeituras::Desfecho desfecho = AcompanhamentoLeituras::Desfecho::Nenhum;
    QString mensagem; // the server's text, or the reader's when the reply holds none to quote
};
