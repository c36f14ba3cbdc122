#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// How long and how much one GET may take.
struct HttpLimits {
    int connectTimeoutMs = 10000; // to have a connection
    int stallTimeoutMs = 20000;   // without a byte from the server, once connected
    qint64 maxBytes = 16 * 1024 * 1024; // of the body
};

// Why a transfer did not complete.
enum class HttpFailure {
    None,
    Unreachable,    // refused, no route, name not resolved, connection broken
    ConnectTimeout, // no connection within the limit
    Stalled,        // connected, then no byte within the limit
    TooLarge,       // the body passed the limit; what had come was dropped
    BadAddress,     // not a usable address
    Aborted,        // the program is ending
};

struct HttpResult {
    bool transferOk = false; // false: see failure
    HttpFailure failure = HttpFailure::None;
    long status = 0;         // the response code, when transferOk
    QByteArray body;
    QString error;           // libcurl's own description of a transport failure
};

// One blocking GET on a fresh handle, within the limits. Any status counts as a completed transfer
// (the body is kept); no headers or credentials are added. Aborted promptly once shutdownRequested().
HttpResult httpGet(const QByteArray& url, const HttpLimits& limits = {});

// The UTF-8 bytes of text percent-encoded as one URL path segment (everything outside the unreserved
// set of letters, digits and "-._~").
QByteArray escapePathSegment(const QString& text);

} // namespace platform
