#pragma once

#include "model.h"

#include <QByteArray>
#include <QString>

#include <stdexcept>

namespace sim {

// A seed file that cannot be used; the text says where and why.
class SeedError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

WarehouseData loadSeed(const QByteArray& json);
WarehouseData loadSeedFile(const QString& path);

} // namespace sim
