#pragma once

#include <curl/curl.h>

#include <QString>

namespace platform {

// libcurl, loaded the first time a call is made, the way Qt loads its TLS library: its own
// dependencies (TLS, Kerberos, LDAP, ...) cost several megabytes that a program showing its first
// screen need not hold. Loaded once for the whole program; thread-safe.
struct CurlLibrary {
    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_setopt) easySetopt = nullptr;
    decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&curl_easy_strerror) easyStrerror = nullptr;
    decltype(&curl_multi_init) multiInit = nullptr;
    decltype(&curl_multi_add_handle) multiAddHandle = nullptr;
    decltype(&curl_multi_remove_handle) multiRemoveHandle = nullptr;
    decltype(&curl_multi_perform) multiPerform = nullptr;
    decltype(&curl_multi_poll) multiPoll = nullptr;
    decltype(&curl_multi_info_read) multiInfoRead = nullptr;
    decltype(&curl_multi_strerror) multiStrerror = nullptr;
    decltype(&curl_multi_cleanup) multiCleanup = nullptr;

    // Why the library could not be used; empty when every function was found and it was initialised.
    QString error;

    // Loads and initialises the library on the first call.
    static const CurlLibrary& get();
};

} // namespace platform
