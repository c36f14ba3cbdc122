#pragma once

#include "telabuscadocumento.h"

class DadosCarga;
class DadosPaletes;

// The load's lookup: finds a shipping load by its number, imports it, offers a truck when it has none,
// and opens its orders.
BuscaDocumento buscaCarga(DadosCarga& carga, DadosPaletes& paletes);
