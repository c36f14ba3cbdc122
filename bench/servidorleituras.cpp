#include "servidorleituras.h"

// The httplib target brings the switches Debian built its library with.
#include <httplib.h>
#include <sys/socket.h>

#include <QUrl>

#include <mutex>
#include <stdexcept>
#include <thread>

namespace bench {

namespace {

// As many server threads as the client has workers in flight, and more: the server must never be
// what the client waits for.
constexpr size_t threads = 32;
constexpr int backlog = 512;

// Debian's compiled httplib listens with a backlog of 5, which drops connections when several
// workers connect at once; listening again on the bound socket widens it.
class Servidor : public httplib::Server {
public:
    void alargarFila() { ::listen(svr_sock_, backlog); }
};

} // namespace

struct ServidorDeLeituras::Impl {
    Responder responder;
    Servidor http;
    int porta = 0;
    std::thread ouvinte;
    mutable std::mutex mutex;
    QHash<QString, int> contagem;
};

ServidorDeLeituras::ServidorDeLeituras(Responder responder)
    : d(std::make_unique<Impl>()) {
    d->responder = std::move(responder);
    d->http.new_task_queue = [] { return new httplib::ThreadPool(threads); };
    d->http.set_tcp_nodelay(true);
    d->http.Get(R"(/datasnap/rest/TSMExpedicao/([^/]+)(/.*)?)", [this](const httplib::Request& pedido,
                                                                       httplib::Response& resposta) {
        const QString metodo = QString::fromStdString(pedido.matches[1]);
        QStringList segmentos;
        const QStringList crus = QString::fromStdString(pedido.matches[2]).split(QLatin1Char('/'));
        for (qsizetype i = 1; i < crus.size(); ++i)
            segmentos << QUrl::fromPercentEncoding(crus[i].toUtf8());
        const Resposta r = d->responder(metodo, segmentos);
        if (!r.etiqueta.isEmpty()) {
            std::lock_guard trava(d->mutex);
            ++d->contagem[r.etiqueta];
        }
        resposta.set_content(r.corpo.toStdString(), "application/json");
    });
    d->porta = d->http.bind_to_any_port("127.0.0.1");
    if (d->porta <= 0)
        throw std::runtime_error("no port on 127.0.0.1");
    d->http.alargarFila();
    d->ouvinte = std::thread([this] { d->http.listen_after_bind(); });
    while (!d->http.is_running())
        std::this_thread::yield();
}

ServidorDeLeituras::~ServidorDeLeituras() {
    d->http.stop();
    d->ouvinte.join();
}

QByteArray ServidorDeLeituras::baseUrl() const {
    return "http://127.0.0.1:" + QByteArray::number(d->porta);
}

QHash<QString, int> ServidorDeLeituras::contagem() const {
    std::lock_guard trava(d->mutex);
    return d->contagem;
}

void ServidorDeLeituras::esquecerContagem() {
    std::lock_guard trava(d->mutex);
    d->contagem.clear();
}

} // namespace bench
