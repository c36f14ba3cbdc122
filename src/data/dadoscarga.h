#pragma once

#include "dataset.h"

// The shipping load being worked on: its header, orders, items, and the trucks it can be given.
class TDadosCarga {
public:
    TDadosCarga();

    platform::Dataset cdsCarga;
    platform::Dataset cdsPedido;
    platform::Dataset cdsPedidoItem;
    platform::Dataset cdsTransportadora;
};
