/*
 * Reads resident memory from Linux's /proc status text: "VmRSS:   5120 kB" loses its prefix, is
 * trimmed and split, and yields 5120.
 */
#include "memoria.h"

#include <QFile>

namespace soak {

long memoriaResidenteKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (QByteArray linha = status.readLine(); !linha.isEmpty(); linha = status.readLine())
        if (linha.startsWith("VmRSS:"))
            return linha.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

} // namespace soak
