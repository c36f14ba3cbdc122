#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// How long and how much one GET may take.
struct HttpLimits {
    int connectTimeoutMs = 10000;       // to have a connection
    int stallTimeoutMs = 20000;         // without a byte from the server, once connected
    int totalTimeoutMs = 60000;         // for the whole call: a server that trickles bytes cannot hold it
    qint64 maxBytes = 16 * 1024 * 1024; // of the body
};

// Why a transfer did not complete.
enum class HttpFailure {
    None,
    Unreachable,    // refused, no route, name not resolved; or the connection broke (see requestSent)
    ConnectTimeout, // no connection within the limit
    Tls,            // the secure connection could not be made: the certificate refused, the handshake failed
    Stalled,        // connected, then no byte within the limit
    Deadline,       // the whole call passed its limit
    BadReply,       // what came back is not an HTTP reply
    TooLarge,       // the body passed the limit; what had come was dropped
    BadAddress,     // not a usable address
    Aborted,        // the program is ending
};

struct HttpResult {
    bool transferOk = false; // false: see failure
    HttpFailure failure = HttpFailure::None;
    // Whether the request went out to the server: a failed call may then have been acted on there.
    bool requestSent = false;
    long status = 0; // the response code, when transferOk
    QByteArray body;
    QString error; // libcurl's own description of a transport failure
};

// One blocking GET on a fresh handle, within the limits. Any status counts as a completed transfer
// (the body is kept); no headers or credentials are added. The path is sent exactly as given, never
// folded or resolved. Aborted promptly once shutdownRequested().
HttpResult httpGet(const QByteArray& url, const HttpLimits& limits = {});

// The UTF-8 bytes of text percent-encoded as one URL path segment (everything outside the unreserved
// set of letters, digits and "-._~"). A segment of only dots has its dots encoded too, so that nothing
// on the way reads it as "this folder" or "the folder above".
QByteArray escapePathSegment(const QString& text);

} // namespace platform
