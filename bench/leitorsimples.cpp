/*
 * Types labels into a bare edit box and times them until the last GET is answered. The GUI thread
 * queues a request at each Enter, worker threads take them from a queue guarded by a mutex, and
 * each result is posted back to the GUI thread, which alone touches the counters. The event loop
 * ends once every label is typed and every reply counted.
 */
#include "leitorsimples.h"

#include "curlsimples.h"
#include "digitacao.h"
#include "medidas.h"

#include <QEventLoop>
#include <QLineEdit>
#include <QTimer>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace bench {

namespace {

// The GETs handed over by the GUI thread, done by a fixed number of threads in the order given.
class Buscadores {
public:
    Buscadores(int threads, std::function<void(qsizetype, bool)> aoVoltar)
        : m_aoVoltar(std::move(aoVoltar)) {
        for (int t = 0; t < threads; ++t)
            m_threads.emplace_back([this] { trabalha(); });
    }
    ~Buscadores() {
        {
            // Set under the lock, so a thread that has just found nothing to do cannot miss the
            // wake-up before it sleeps.
            std::lock_guard trava(m_mutex);
            m_parar = true;
        }
        m_haTrabalho.notify_all();
        for (std::thread& t : m_threads)
            t.join();
    }
    void busca(qsizetype indice, QByteArray url) {
        {
            std::lock_guard trava(m_mutex);
            m_fila.emplace_back(indice, std::move(url));
        }
        m_haTrabalho.notify_one();
    }

private:
    void trabalha() {
        for (;;) {
            std::pair<qsizetype, QByteArray> trabalho;
            {
                std::unique_lock trava(m_mutex);
                m_haTrabalho.wait(trava, [this] { return m_parar || !m_fila.empty(); });
                // Stops only on an empty queue, so requests still waiting at shutdown are fetched
                // before the threads end.
                if (m_fila.empty())
                    return;
                trabalho = std::move(m_fila.front());
                m_fila.pop_front();
            }
            // Done without the lock, so the GETs run side by side; the callback runs on this
            // worker thread.
            m_aoVoltar(trabalho.first, getSimples(trabalho.second));
        }
    }

    std::function<void(qsizetype, bool)> m_aoVoltar;
    std::mutex m_mutex;
    std::condition_variable m_haTrabalho;
    std::deque<std::pair<qsizetype, QByteArray>> m_fila;
    bool m_parar = false;
    std::vector<std::thread> m_threads;
};

} // namespace

double rajadaSimples(const QStringList& etiquetas, const QList<QByteArray>& urls, int simultaneos,
                     int& falhas) {
    QLineEdit caixa;
    caixa.show();
    QEventLoop laco;
    qsizetype digitadas = 0;
    qsizetype voltaram = 0;
    auto terminou = [&] { return digitadas == urls.size() && voltaram == urls.size(); };
    // Declared after the loop and the counters its callback refers to, so its destructor joins the
    // threads before those go away.
    Buscadores buscadores(simultaneos, [&laco, &voltaram, &falhas, &terminou](qsizetype, bool certa) {
        QMetaObject::invokeMethod(
            &laco,
            [&, certa] {
                ++voltaram;
                falhas += certa ? 0 : 1;
                if (terminou())
                    laco.quit();
            },
            Qt::QueuedConnection);
    });
    QObject::connect(&caixa, &QLineEdit::returnPressed, &caixa, [&] {
        buscadores.busca(digitadas, urls.at(digitadas));
        ++digitadas;
        caixa.clear();
    });
    QTimer scanner;
    scanner.setInterval(0);
    QObject::connect(&scanner, &QTimer::timeout, &caixa, [&] {
        digitarEtiqueta(caixa, etiquetas.at(digitadas));
        if (digitadas == urls.size())
            scanner.stop();
    });

    const auto inicio = Relogio::now();
    scanner.start();
    // With no labels no reply would ever end the loop, so it is not entered.
    if (!urls.isEmpty())
        laco.exec();
    return msDesde(inicio);
}

} // namespace bench
