// What a misbehaving server costs the client: a 50 MB reply that is not JSON, and a server that
// accepts the connection and never answers. Reports the time of each call and the peak memory of
// the process, beside the same figures for a normal 1 KB reply in the same run.
#include "config.h"
#include "servidor.h"

// The httplib target brings the switches Debian built its library with.
#include <httplib.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

namespace {

long peakKb() {
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss;
}

void medir(const char* nome, const QString& metodo) {
    const long antes = peakKb();
    QElapsedTimer relogio;
    relogio.start();
    const RespostaServidor resposta = chamarServidor(metodo, {});
    const qint64 ms = relogio.elapsed();
    std::printf("%-28s %8lld ms   peak memory %7ld KB (+%ld)   %s\n", nome, static_cast<long long>(ms),
                peakKb(), peakKb() - antes, resposta ? "reply" : qPrintable(resposta.detalhe().left(70)));
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTemporaryDir casa;
    qputenv("HOME", casa.path().toUtf8());
    qunsetenv("XDG_DOCUMENTS_DIR");

    std::atomic<bool> parar{false};
    httplib::Server servidor;
    servidor.set_tcp_nodelay(true);
    servidor.Get("/datasnap/rest/TSMExpedicao/Normal", [](const httplib::Request&, httplib::Response& r) {
        r.set_content(R"({"result":[{"fields":{"X":")" + std::string(1000, 'x') + "\"}}]}",
                      "application/json");
    });
    // Produced as it is sent, so the server's own memory stays out of the figures.
    constexpr size_t enorme = 50 * 1024 * 1024;
    static const std::string bloco(64 * 1024, '<');
    servidor.Get("/datasnap/rest/TSMExpedicao/Enorme", [](const httplib::Request&, httplib::Response& r) {
        r.set_content_provider(
            enorme, "text/html", [](size_t offset, size_t length, httplib::DataSink& sink) {
                sink.write(bloco.data(), std::min(length, std::min(bloco.size(), enorme - offset)));
                return true;
            });
    });
    servidor.Get("/datasnap/rest/TSMExpedicao/EnormeSemTamanho",
                 [](const httplib::Request&, httplib::Response& r) {
                     auto enviado = std::make_shared<size_t>(0);
                     r.set_chunked_content_provider("text/html", [enviado](size_t, httplib::DataSink& sink) {
                         if (*enviado >= enorme) {
                             sink.done();
                             return true;
                         }
                         *enviado += bloco.size();
                         return sink.write(bloco.data(), bloco.size());
                     });
                 });
    servidor.Get("/datasnap/rest/TSMExpedicao/Mudo", [&](const httplib::Request&, httplib::Response&) {
        while (!parar)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    });
    const int porta = servidor.bind_to_any_port("127.0.0.1");
    std::thread ouvinte([&] { servidor.listen_after_bind(); });
    gravarConfig(Config::URLServer, QStringLiteral("http://127.0.0.1:%1").arg(porta));

    medir("normal reply (baseline)", QStringLiteral("TSMExpedicao/Normal"));
    medir("50 MB reply, declared length", QStringLiteral("TSMExpedicao/Enorme"));
    medir("50 MB reply, chunked", QStringLiteral("TSMExpedicao/EnormeSemTamanho"));
    medir("silent server", QStringLiteral("TSMExpedicao/Mudo"));

    parar = true;
    servidor.stop();
    ouvinte.join();
    return 0;
}
