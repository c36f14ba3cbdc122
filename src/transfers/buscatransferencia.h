#pragma once

#include "telabuscadocumento.h"

class DadosTransferencia;

// The transfer's lookup: finds a stock transfer by its document number, loads it and opens its validation.
BuscaDocumento buscaTransferencia(DadosTransferencia& dados);
