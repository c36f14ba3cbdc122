#pragma once

#include "dataset.h"

// Column definitions of the working tables.
namespace Tabelas {
QList<platform::FieldDef> carga();
QList<platform::FieldDef> pedido();
QList<platform::FieldDef> pedidoItem();
QList<platform::FieldDef> erros();
QList<platform::FieldDef> transportadora();
QList<platform::FieldDef> errosPalete();
QList<platform::FieldDef> palete();
} // namespace Tabelas
