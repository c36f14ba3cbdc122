#include "curllibrary.h"

#include <QLibrary>

#include <mutex>

namespace platform {

namespace {

CurlLibrary load() {
    CurlLibrary curl;
    // The soname of the ABI we are built against; never unloaded.
    static QLibrary library(QStringLiteral("curl"), 4);
    if (!library.load()) {
        curl.error = library.errorString();
        return curl;
    }
    bool complete = true;
    const auto resolve = [&complete](auto& function, const char* name) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(library.resolve(name));
        complete = complete && function != nullptr;
    };
    resolve(curl.globalInit, "curl_global_init");
    resolve(curl.easyInit, "curl_easy_init");
    resolve(curl.easySetopt, "curl_easy_setopt");
    resolve(curl.easyGetinfo, "curl_easy_getinfo");
    resolve(curl.easyCleanup, "curl_easy_cleanup");
    resolve(curl.easyStrerror, "curl_easy_strerror");
    resolve(curl.multiInit, "curl_multi_init");
    resolve(curl.multiAddHandle, "curl_multi_add_handle");
    resolve(curl.multiRemoveHandle, "curl_multi_remove_handle");
    resolve(curl.multiPerform, "curl_multi_perform");
    resolve(curl.multiPoll, "curl_multi_poll");
    resolve(curl.multiInfoRead, "curl_multi_info_read");
    resolve(curl.multiStrerror, "curl_multi_strerror");
    resolve(curl.multiCleanup, "curl_multi_cleanup");
    if (!complete)
        curl.error = QStringLiteral("%1 não tem as funções esperadas").arg(library.fileName());
    else if (curl.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK)
        curl.error = QStringLiteral("%1 não pôde ser iniciada").arg(library.fileName());
    return curl;
}

} // namespace

const CurlLibrary& CurlLibrary::get() {
    static std::once_flag once;
    static CurlLibrary curl;
    std::call_once(once, [] { curl = load(); });
    return curl;
}

} // namespace platform
