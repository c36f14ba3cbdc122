#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <string>

namespace sim {

struct MethodRequest {
    QString method;
    QStringList params;
};

// The method and parameters of a raw request target under /datasnap/rest/TSMExpedicao/, or nothing
// for any other target. Each segment is percent-decoded after the split, so "a%2Fb" stays one
// parameter; a query string is ignored.
std::optional<MethodRequest> parseTarget(const std::string& target);

} // namespace sim
