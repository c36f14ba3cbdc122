// What a label read costs, for every scanning flow (bench/fluxos.cpp), against a server in this process
// on loopback whose reply is ready at once:
// - the GUI thread's share of one read: Enter pressed in the scan box until the box is cleared and the
//   task queued, median and p99;
// - one read from Enter until the status line shows its outcome on screen (painted), median and p99,
//   beside one bare libcurl GET of the same call, alternating read and GET;
// - a batch of labels typed as fast as the scan box takes them until every one is applied, beside the
//   same number of bare GETs (a new handle each) on as many threads as the client's workers; checks
//   that every label reached the server exactly once and was applied.
// Usage: bench_leituras [rounds (5)] [isolated reads per round (200)] [batch size (1000)]
#include "config.h"
#include "curlsimples.h"
#include "dadosdocoletor.h"
#include "digitacao.h"
#include "filaleituras.h"
#include "fluxodeleitura.h"
#include "guithread.h"
#include "medidas.h"
#include "worker.h"

#include "acompanhamentoleituras.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <functional>

using namespace bench;

namespace {

constexpr int limiteDeEsperaMs = 60000;

// Ends a wait when the status line has been painted after showing the outcome of one label.
class EsperaPintura : public QObject {
public:
    EsperaPintura(QWidget& linha, QEventLoop& laco, const bool& mostrada)
        : m_laco(laco)
        , m_mostrada(mostrada) {
        linha.installEventFilter(this);
    }
    Relogio::time_point pintadaEm;

protected:
    bool eventFilter(QObject*, QEvent* evento) override {
        if (evento->type() == QEvent::Paint && m_mostrada) {
            pintadaEm = Relogio::now();
            m_laco.quit();
        }
        return false;
    }

private:
    QEventLoop& m_laco;
    const bool& m_mostrada;
};

struct Isoladas {
    QList<double> custoGui, ateATela, getSimples;
    int falhas = 0;
};

// One read at a time: its GUI-thread cost and its time to the screen, each beside a bare GET.
void lerUmaAUma(FluxoDeLeitura& fluxo, const QByteArray& baseUrl, int leituras, Isoladas& r) {
    fluxo.preparar(leituras);
    QLineEdit& caixa = fluxo.caixa();
    auto* linha = fluxo.tela().findChild<QLabel*>(QStringLiteral("lblStatus"));
    AcompanhamentoLeituras& acompanhamento = fluxo.acompanhamento();
    for (int i = 0; i < leituras; ++i) {
        auto inicio = Relogio::now();
        if (!getSimples(fluxo.urlDaLeitura(baseUrl, i)))
            ++r.falhas;
        r.getSimples << msDesde(inicio);

        const QString etiqueta = fluxo.etiqueta(i);
        caixa.setText(etiqueta);
        QEventLoop laco;
        bool mostrada = false;
        EsperaPintura pintura(*linha, laco, mostrada);
        QObject::connect(&acompanhamento, &AcompanhamentoLeituras::mudou, &laco,
                         [&] { mostrada = mostrada || acompanhamento.ultimaMensagem().contains(etiqueta); });
        QTimer::singleShot(limiteDeEsperaMs, &laco, &QEventLoop::quit);

        inicio = Relogio::now();
        pressionarEnter(caixa);
        r.custoGui << msDesde(inicio);
        if (!caixa.text().isEmpty())
            ++r.falhas;
        laco.exec();
        if (!mostrada) {
            ++r.falhas;
            continue;
        }
        r.ateATela << std::chrono::duration<double, std::milli>(pintura.pintadaEm - inicio).count();
        // The next read starts with no other work in flight.
        if (!esperar(acompanhamento, [&] { return acompanhamento.pendentes() == 0; }))
            ++r.falhas;
    }
}

struct Lote {
    QList<double> leitor, getsSimples;
    int falhas = 0;
};

// `quantidade` labels typed one per turn of the event loop, as fast as the box takes them.
double lerEmRajada(FluxoDeLeitura& fluxo, ServidorDeLeituras& servidor, int quantidade, int& falhas) {
    fluxo.preparar(quantidade);
    servidor.esquecerContagem();
    QLineEdit& caixa = fluxo.caixa();
    AcompanhamentoLeituras& acompanhamento = fluxo.acompanhamento();
    int digitadas = 0;
    QTimer scanner;
    scanner.setInterval(0);
    QObject::connect(&scanner, &QTimer::timeout, [&] {
        digitarEtiqueta(caixa, fluxo.etiqueta(digitadas));
        if (++digitadas == quantidade)
            scanner.stop();
    });

    const auto inicio = Relogio::now();
    scanner.start();
    const bool terminou =
        esperar(acompanhamento, [&] { return digitadas == quantidade && acompanhamento.pendentes() == 0; });
    const double ms = msDesde(inicio);

    // Every label asked for exactly once, and every one applied.
    const QHash<QString, int> contagem = servidor.contagem();
    int certas = 0;
    for (int i = 0; i < quantidade; ++i)
        certas += contagem.value(fluxo.etiqueta(i)) == 1 ? 1 : 0;
    if (!terminou || certas != quantidade || contagem.size() != quantidade ||
        fluxo.aplicadas() != quantidade) {
        std::printf("  ! batch: %d of %d labels asked for once, %lld distinct, %d applied%s\n", certas,
                    quantidade, static_cast<long long>(contagem.size()), fluxo.aplicadas(),
                    terminou ? "" : ", timed out");
        ++falhas;
    }
    return ms;
}

void medir(FluxoDeLeitura& fluxo, int rodadas, int leituras, int lote) {
    ServidorDeLeituras servidor([&fluxo](const QString& metodo, const QStringList& segmentos) {
        return fluxo.responder(metodo, segmentos);
    });
    gravarConfig({{Config::URLServer, QString::fromLatin1(servidor.baseUrl())},
                  {Config::Filial, QStringLiteral("01")}});

    std::printf("%s: %d rounds of %d single reads and of a batch of %d\n", fluxo.nome(), rodadas, leituras,
                lote);
    Isoladas isoladas;
    Lote rajadas;
    QList<QByteArray> urls;
    for (int i = 0; i < lote; ++i)
        urls << fluxo.urlDaLeitura(servidor.baseUrl(), i);
    for (int rodada = 0; rodada < rodadas; ++rodada) {
        lerUmaAUma(fluxo, servidor.baseUrl(), leituras, isoladas);
        // Alternate which side goes first, so neither always meets a warmer machine.
        auto getsSimples = [&] {
            const auto inicio = Relogio::now();
            if (getsSimultaneos(urls, platform::maxWorkersInFlight) != lote)
                ++rajadas.falhas;
            rajadas.getsSimples << msDesde(inicio);
        };
        if (rodada % 2 == 1)
            getsSimples();
        rajadas.leitor << lerEmRajada(fluxo, servidor, lote, rajadas.falhas);
        if (rodada % 2 == 0)
            getsSimples();
    }

    relatar("scan GUI-thread cost, median", mediana(isoladas.custoGui), "ms", "<= 0.2 ms");
    relatar("scan GUI-thread cost, p99", percentil(isoladas.custoGui, 99), "ms", "<= 2 ms");
    relatar("scan -> screen, median", mediana(isoladas.ateATela), "bare GET, median",
            mediana(isoladas.getSimples), "ms", "<= 1 ms and <= 4x");
    relatar("scan -> screen, p99", percentil(isoladas.ateATela, 99), "bare GET, p99",
            percentil(isoladas.getSimples, 99), "ms", "<= 4x");
    char nome[64];
    std::snprintf(nome, sizeof nome, "%d labels read, all applied", lote);
    char base[64];
    std::snprintf(base, sizeof base, "%d bare GETs, %d at once", lote, platform::maxWorkersInFlight);
    relatar(nome, mediana(rajadas.leitor), base, mediana(rajadas.getsSimples), "ms", "<= 2x");
    if (isoladas.falhas + rajadas.falhas > 0)
        std::printf("  ! %d single reads and %d batches went wrong: the figures above do not count\n",
                    isoladas.falhas, rajadas.falhas);
}

int argumento(int argc, char* argv[], int i, int padrao) {
    return argc > i ? std::max(1, std::atoi(argv[i])) : padrao;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QTemporaryDir casa;
    qputenv("HOME", casa.path().toUtf8());
    qunsetenv("XDG_DOCUMENTS_DIR");
    const int rodadas = argumento(argc, argv, 1, 5);
    const int leituras = argumento(argc, argv, 2, 200);
    const int lote = argumento(argc, argv, 3, 1000);

    DadosDoColetor dados;
    dados.permissoes.usuario = QStringLiteral("op");
    // The program keeps every read in its journal until the server has answered it; without it the
    // figures show what that costs.
    FilaLeituras fila(FilaLeituras::diarioPadrao());
    for (const bool comFila : {true, false}) {
        FilaLeituras::instala(comFila ? &fila : nullptr);
        std::printf("%s\n", comFila ? "With the label queue and its journal, as the program runs:"
                                    : "Without the label queue (each read sent once):");
        for (const auto& fluxo : criarFluxosDeLeitura(dados))
            medir(*fluxo, rodadas, leituras, lote);
    }
    FilaLeituras::instala(nullptr);
    platform::shutdownBackgroundWork();
    return 0;
}
