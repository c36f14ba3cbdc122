#include "curlsimples.h"

#include <curl/curl.h>

#include <atomic>
#include <thread>
#include <vector>

namespace bench {

namespace {

size_t guardar(char* dados, size_t tamanho, size_t n, void* destino) {
    static_cast<QByteArray*>(destino)->append(dados, qsizetype(tamanho * n));
    return tamanho * n;
}

} // namespace

bool getSimples(const QByteArray& url) {
    CURL* handle = curl_easy_init();
    QByteArray corpo;
    curl_easy_setopt(handle, CURLOPT_URL, url.constData());
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, guardar);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &corpo);
    long status = 0;
    const bool ok = curl_easy_perform(handle) == CURLE_OK &&
                    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK && status == 200;
    curl_easy_cleanup(handle);
    return ok;
}

int getsSimultaneos(const QList<QByteArray>& urls, int simultaneos) {
    std::atomic<qsizetype> proxima{0};
    std::atomic<int> certas{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < simultaneos; ++t)
        threads.emplace_back([&] {
            for (qsizetype i = proxima++; i < urls.size(); i = proxima++)
                certas += getSimples(urls.at(i)) ? 1 : 0;
        });
    for (std::thread& t : threads)
        t.join();
    return certas;
}

} // namespace bench
