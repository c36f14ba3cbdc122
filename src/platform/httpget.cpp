/*
 * Performs one blocking GET through libcurl, under time and size limits, and gives up early when
 * the program shuts down. httpGet drives an easy handle through a multi handle in a loop that
 * keeps returning to check the shutdown flag and its clocks, then sorts the outcome into cut
 * short, failed or complete. The callbacks share one Transfer on httpGet's stack, where they
 * collect the body, restart the stall clock and mark a body over the limit. A failed call returns
 * its reason with the body emptied.
 */
#include "httpget.h"

#include "curllibrary.h"
#include "guithread.h"

#include <QElapsedTimer>

#include <memory>
#include <new>

namespace platform {

namespace {

// How long a transfer may go without noticing a shutdown request.
constexpr int shutdownPollMs = 50;

const CurlLibrary& curl() {
    return CurlLibrary::get();
}

// What the callbacks see of one transfer.
struct Transfer {
    Transfer(QByteArray* body, qint64 maxBytes)
        : body(body)
        , maxBytes(maxBytes) {}
    // Points into the HttpResult being built, which must outlive the transfer.
    QByteArray* body;
    qint64 maxBytes;
    bool tooLarge = false;
    QElapsedTimer sinceLastByte;
};

size_t appendToBody(char* data, size_t size, size_t count, void* userData) {
    auto* transfer = static_cast<Transfer*>(userData);
    const qint64 bytes = qint64(size * count);
    transfer->sinceLastByte.restart();
    // Tested before appending, so the body never grows past the limit, even when the server
    // declared no length. With a limit of 100 and 90 bytes held, 10 more are taken and 11 are
    // refused.
    if (transfer->body->size() + bytes > transfer->maxBytes) {
        // Returning less than given makes libcurl stop; nothing more is kept.
        transfer->tooLarge = true;
        transfer->body->clear();
        return 0;
    }
    transfer->body->append(data, bytes);
    return size * count;
}

// Headers count as a sign of life, so a server still sending them is not taken for stalled.
size_t headerArrived(char*, size_t size, size_t count, void* userData) {
    static_cast<Transfer*>(userData)->sinceLastByte.restart();
    return size * count;
}

// Codes not listed, a broken connection among them, count as Unreachable. httpGet tests tooLarge
// before calling this, because a stop from appendToBody arrives as a plain write error.
HttpFailure failureOf(CURLcode code) {
    switch (code) {
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
        return HttpFailure::BadAddress;
    case CURLE_OPERATION_TIMEDOUT:
        return HttpFailure::ConnectTimeout; // the only time limit libcurl itself is given
    case CURLE_FILESIZE_EXCEEDED:
        return HttpFailure::TooLarge;
    case CURLE_WEIRD_SERVER_REPLY:
        return HttpFailure::BadReply;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CLIENTCERT:
        return HttpFailure::Tls;
    default:
        return HttpFailure::Unreachable;
    }
}

bool isConnected(CURL* easy) {
    curl_off_t connectTime = 0;
    // libcurl reports 0 until the connection is made, and a failed query counts as not connected.
    return curl().easyGetinfo(easy, CURLINFO_CONNECT_TIME_T, &connectTime) == CURLE_OK && connectTime > 0;
}

bool wasRequestSent(CURL* easy) {
    long requestBytes = 0;
    return curl().easyGetinfo(easy, CURLINFO_REQUEST_SIZE, &requestBytes) == CURLE_OK && requestBytes > 0;
}

struct EasyDeleter {
    void operator()(CURL* easy) const { curl().easyCleanup(easy); }
};
struct MultiDeleter {
    void operator()(CURLM* multi) const { curl().multiCleanup(multi); }
};

QString abortedText() {
    // The code only lends its wording; the abort itself comes from the shutdown flag, not from a
    // callback.
    return QString::fromUtf8(curl().easyStrerror(CURLE_ABORTED_BY_CALLBACK));
}

} // namespace

HttpResult httpGet(const QByteArray& url, const HttpLimits& limits) {
    HttpResult result;
    if (!curl().error.isEmpty()) {
        result.failure = HttpFailure::Unreachable;
        result.error = curl().error;
        return result;
    }
    if (shutdownRequested()) {
        result.failure = HttpFailure::Aborted;
        result.error = abortedText();
        return result;
    }

    std::unique_ptr<CURL, EasyDeleter> easy(curl().easyInit());
    // Declared after easy and so destroyed before it. Each exit after multiAddHandle removes the
    // easy handle first, as libcurl requires before cleanup.
    std::unique_ptr<CURLM, MultiDeleter> multi(curl().multiInit());
    if (!easy || !multi) {
        result.failure = HttpFailure::Unreachable;
        result.error = QString::fromUtf8(curl().easyStrerror(CURLE_FAILED_INIT));
        return result;
    }

    QElapsedTimer sinceStart;
    // Started before the setup, so the total limit covers name lookup and connecting as well.
    sinceStart.start();
    char errorBuffer[CURL_ERROR_SIZE] = {};
    curl().easySetopt(easy.get(), CURLOPT_URL, url.constData());
    // Left alone, libcurl resolves "." and ".." segments, which would drop or shift a parameter.
    curl().easySetopt(easy.get(), CURLOPT_PATH_AS_IS, 1L);
    curl().easySetopt(easy.get(), CURLOPT_HTTPGET, 1L);
    curl().easySetopt(easy.get(), CURLOPT_NOSIGNAL, 1L); // we run on many threads
    curl().easySetopt(easy.get(), CURLOPT_ERRORBUFFER, errorBuffer);
    Transfer transfer(&result.body, limits.maxBytes);
    curl().easySetopt(easy.get(), CURLOPT_WRITEFUNCTION, appendToBody);
    curl().easySetopt(easy.get(), CURLOPT_WRITEDATA, &transfer);
    curl().easySetopt(easy.get(), CURLOPT_HEADERFUNCTION, headerArrived);
    curl().easySetopt(easy.get(), CURLOPT_HEADERDATA, &transfer);
    curl().easySetopt(easy.get(), CURLOPT_CONNECTTIMEOUT_MS, long(limits.connectTimeoutMs));
    // A declared length over the limit is refused before any of the body is read.
    curl().easySetopt(easy.get(), CURLOPT_MAXFILESIZE_LARGE, curl_off_t(limits.maxBytes));

    // A multi handle lets the wait be cut short by a shutdown; the easy interface cannot be interrupted.
    curl().multiAddHandle(multi.get(), easy.get());
    CURLcode code = CURLE_OK;
    bool aborted = false;
    bool stalled = false;
    bool pastDeadline = false;
    bool connected = false;
    for (;;) {
        int running = 0;
        const CURLMcode mcode = curl().multiPerform(multi.get(), &running);
        if (mcode != CURLM_OK) {
            result.failure = HttpFailure::Unreachable;
            result.error = QString::fromUtf8(curl().multiStrerror(mcode));
            curl().multiRemoveHandle(multi.get(), easy.get());
            result.body.clear();
            return result;
        }
        // Comes before the shutdown and time checks, so a transfer that finished in this very step
        // keeps its own result even if a limit has just passed.
        if (running == 0)
            break;
        if (shutdownRequested()) {
            aborted = true;
            break;
        }
        // The stall clock starts once connected: the connection has a limit of its own.
        if (!connected && isConnected(easy.get())) {
            connected = true;
            transfer.sinceLastByte.start();
        }
        if (connected && transfer.sinceLastByte.hasExpired(limits.stallTimeoutMs)) {
            stalled = true;
            break;
        }
        // Catches what the stall clock cannot: with the default limits, a server sending one byte
        // every 15 seconds never reaches the 20-second stall limit but is cut off after 60.
        if (sinceStart.hasExpired(limits.totalTimeoutMs)) {
            pastDeadline = true;
            break;
        }
        // Returns early when the socket has something to do, otherwise after the poll time, so a
        // silent server cannot delay the checks above for long.
        curl().multiPoll(multi.get(), nullptr, 0, shutdownPollMs, nullptr);
    }
    const bool cutShort = aborted || stalled || pastDeadline;
    if (!cutShort) {
        int pending = 0;
        // The transfer's own result comes only through this queue, and it must be read before
        // multiRemoveHandle, which discards the handle's messages.
        while (CURLMsg* message = curl().multiInfoRead(multi.get(), &pending)) {
            if (message->msg == CURLMSG_DONE && message->easy_handle == easy.get())
                code = message->data.result;
        }
    }
    // Asked for cut-short transfers too, since their request may already have gone out.
    result.requestSent = wasRequestSent(easy.get());
    curl().multiRemoveHandle(multi.get(), easy.get());

    if (cutShort) {
        result.failure = aborted   ? HttpFailure::Aborted
                         : stalled ? HttpFailure::Stalled
                                   : HttpFailure::Deadline;
        result.error =
            aborted ? abortedText() : QString::fromUtf8(curl().easyStrerror(CURLE_OPERATION_TIMEDOUT));
        result.body.clear();
    } else if (code != CURLE_OK) {
        // The size mark wins over the code, which would otherwise be reported as Unreachable.
        result.failure = transfer.tooLarge ? HttpFailure::TooLarge : failureOf(code);
        // A reply libcurl cannot take (HTTP/0.9, say) comes as an "unsupported protocol" too.
        if (result.failure == HttpFailure::BadAddress && result.requestSent)
            result.failure = HttpFailure::BadReply;
        // The buffer holds the more specific text but stays empty when libcurl wrote none, and
        // then the general text for the code is used.
        result.error = QString::fromUtf8(errorBuffer[0] != '\0' ? errorBuffer : curl().easyStrerror(code));
        result.body.clear();
    } else {
        result.transferOk = true;
        curl().easyGetinfo(easy.get(), CURLINFO_RESPONSE_CODE, &result.status);
    }
    return result;
}

QByteArray escapePathSegment(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    // ".." becomes "%2E%2E", while "a.b" has other characters and keeps its dot. Percent-encoding
    // alone would leave ".." unchanged, as dots are unreserved. Other text goes by its UTF-8
    // bytes: "é/1" gives "%C3%A9%2F1".
    if (!utf8.isEmpty() && utf8.count('.') == utf8.size())
        return QByteArray("%2E").repeated(utf8.size());
    // Everything but the unreserved characters (letters, digits, "-", ".", "_", "~"), as libcurl escapes.
    return utf8.toPercentEncoding();
}

} // namespace platform
