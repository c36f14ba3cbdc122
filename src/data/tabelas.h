#pragma once

#include "dataset.h"

// Column definitions of the working tables.
namespace Tabelas {
QList<platform::FieldDef> erros();
QList<platform::FieldDef> transferencia();
QList<platform::FieldDef> transferenciaItens();
} // namespace Tabelas
