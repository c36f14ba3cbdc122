#pragma once

#include <QByteArray>

namespace soak {

// The simulator's seed for a soak of `porFluxo` fresh labels on every flow (see fluxossoak.cpp for the
// labels each flow reads).
QByteArray semente(int porFluxo);

} // namespace soak
