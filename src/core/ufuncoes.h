#pragma once

// What every screen and flow shares: settings, the server channel and its
// methods, the screen helpers and the operator's record.
#include "config.h"
#include "metodosservidor.h"
#include "permissoes.h"
#include "servidor.h"
#include "telas.h"
#include "texto.h"
