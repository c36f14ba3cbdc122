/*
 * Turns a request's raw target into a method name and its parameters in one pass over the bytes:
 * cut the query, match and drop the class path, split the rest at slashes, then decode each piece
 * as UTF-8.
 */
#include "requesttarget.h"

#include <QByteArray>

namespace sim {

namespace {

const QByteArray kClassPath = "/datasnap/rest/TSMExpedicao";

QString decoded(const QByteArray& segment) {
    return QString::fromUtf8(QByteArray::fromPercentEncoding(segment));
}

} // namespace

std::optional<MethodRequest> parseTarget(const std::string& target) {
    QByteArray path = QByteArray::fromStdString(target);
    const qsizetype query = path.indexOf('?');
    if (query >= 0)
        path.truncate(query);
    if (!path.startsWith(kClassPath))
        return std::nullopt;
    path.remove(0, kClassPath.size());
    if (!path.isEmpty() && !path.startsWith('/'))
        return std::nullopt; // another class whose name merely begins the same way
    MethodRequest request;
    if (path.isEmpty())
        return request;
    // mid(1) drops the leading slash. Empty segments are kept so that parameters hold their
    // positions: "/M/a//b" gives "a", "" and "b".
    const QList<QByteArray> segments = path.mid(1).split('/');
    request.method = decoded(segments.first());
    for (qsizetype i = 1; i < segments.size(); ++i)
        request.params << decoded(segments[i]);
    return request;
}

} // namespace sim
