#pragma once

#include "jsonreply.h"

// How many entries a list of a reply holds, given the list's "fields" node: its FCount where the reply
// carries one, else the entries of FItems before the trailing null slots (a server sends the list's
// spare capacity as nulls). Throws platform::JsonError when the list is malformed: FItems missing, an
// FCount beyond FItems, or a null among the counted entries.
int tamanhoDaLista(const platform::JsonNode& campos);
