#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

struct HttpResult {
    bool transferOk = false; // false: transport failure (refused, unresolved, broken, aborted)
    long status = 0;         // the response code, when transferOk
    QByteArray body;
    QString error;           // libcurl's own description of a transport failure
};

// One blocking GET on a fresh handle. Any status counts as a completed transfer (the body is kept); no
// headers, credentials or time-outs are added. Aborted promptly once shutdownRequested().
HttpResult httpGet(const QByteArray& url);

// The UTF-8 bytes of text percent-encoded as one URL path segment (everything outside the unreserved
// set of letters, digits and "-._~").
QByteArray escapePathSegment(const QString& text);

} // namespace platform
