#include "httpget.h"

#include "guithread.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>
#include <new>

namespace platform {

namespace {

// How long a transfer may go without noticing a shutdown request.
constexpr int shutdownPollMs = 50;

void initCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t appendToBody(char* data, size_t size, size_t count, void* body)
{
    static_cast<QByteArray*>(body)->append(data, qsizetype(size * count));
    return size * count;
}

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct MultiDeleter {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};

QString abortedText()
{
    return QString::fromUtf8(curl_easy_strerror(CURLE_ABORTED_BY_CALLBACK));
}

} // namespace

HttpResult httpGet(const QByteArray& url)
{
    initCurlOnce();
    HttpResult result;
    if (shutdownRequested()) {
        result.error = abortedText();
        return result;
    }

    std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
    if (!easy || !multi) {
        result.error = QString::fromUtf8(curl_easy_strerror(CURLE_FAILED_INIT));
        return result;
    }

    char errorBuffer[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(easy.get(), CURLOPT_URL, url.constData());
    curl_easy_setopt(easy.get(), CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy.get(), CURLOPT_NOSIGNAL, 1L); // we run on many threads
    curl_easy_setopt(easy.get(), CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(easy.get(), CURLOPT_WRITEFUNCTION, appendToBody);
    curl_easy_setopt(easy.get(), CURLOPT_WRITEDATA, &result.body);

    // A multi handle lets the wait be cut short by a shutdown; the easy interface cannot be interrupted.
    curl_multi_add_handle(multi.get(), easy.get());
    CURLcode code = CURLE_OK;
    bool aborted = false;
    for (;;) {
        int running = 0;
        const CURLMcode mcode = curl_multi_perform(multi.get(), &running);
        if (mcode != CURLM_OK) {
            result.error = QString::fromUtf8(curl_multi_strerror(mcode));
            curl_multi_remove_handle(multi.get(), easy.get());
            result.body.clear();
            return result;
        }
        if (running == 0)
            break;
        if (shutdownRequested()) {
            aborted = true;
            break;
        }
        curl_multi_poll(multi.get(), nullptr, 0, shutdownPollMs, nullptr);
    }
    if (!aborted) {
        int pending = 0;
        while (CURLMsg* message = curl_multi_info_read(multi.get(), &pending)) {
            if (message->msg == CURLMSG_DONE && message->easy_handle == easy.get())
                code = message->data.result;
        }
    }
    curl_multi_remove_handle(multi.get(), easy.get());

    if (aborted) {
        result.error = abortedText();
        result.body.clear();
    } else if (code != CURLE_OK) {
        result.error = QString::fromUtf8(errorBuffer[0] != '\0' ? errorBuffer : curl_easy_strerror(code));
        result.body.clear();
    } else {
        result.transferOk = true;
        curl_easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &result.status);
    }
    return result;
}

QByteArray escapePathSegment(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    if (utf8.isEmpty())
        return {}; // a length of 0 would make curl measure the text with strlen
    initCurlOnce();
    // The handle argument is ignored by current libcurl; escaping needs no transfer.
    char* escaped = curl_easy_escape(nullptr, utf8.constData(), int(utf8.size()));
    if (escaped == nullptr)
        throw std::bad_alloc();
    QByteArray out(escaped);
    curl_free(escaped);
    return out;
}

} // namespace platform
