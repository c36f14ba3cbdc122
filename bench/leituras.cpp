// What a label read costs, for every scanning flow (bench/fluxos.cpp), against a server in this process
// on loopback whose reply is ready at once:
// - the GUI thread's share of one read: Enter pressed in the scan box until the box is cleared and the
//   task queued, median and p99;
// - one read from Enter until the status line shows its outcome on screen (painted), median and p99,
//   each read after a pause, as a scanner reads,
//   beside one bare libcurl GET of the same call, alternating read and GET; with the label queue, also
//   beside that GET plus one line written and synced in the journal's folder, which the queue must do
//   before a read goes out;
// - a batch of labels typed as fast as the scan box takes them until every one is applied, beside the
//   fair baseline of the same labels typed into a bare box with the same GETs on as many threads as the
//   client's workers (bench/leitorsimples.h), alternating which goes first; checks that every label
//   reached the server exactly once and was applied; how often the screen was painted meanwhile, and how
//   much of it.
// Usage: bench_leituras [rounds (3)] [isolated reads per round (100)] [batch size (1000)]
//                       [labels the flow's data holds (as many as are read)]
#include "config.h"
#include "curlsimples.h"
#include "dadosdocoletor.h"
#include "digitacao.h"
#include "filaleituras.h"
#include "fluxodeleitura.h"
#include "framepacer.h"
#include "guithread.h"
#include "leitorsimples.h"
#include "medidas.h"
#include "pinturas.h"
#include "worker.h"

#include "acompanhamentoleituras.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTimer>

#include <unistd.h>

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
    QList<double> custoGui, ateATela, getSimples, getELinha;
    int falhas = 0;
};

// One journal line written and synced to the disk, as the label queue does before a read goes out: its
// time in ms, or -1 when the disk refused it.
double linhaSincronizada(QFile& arquivo) {
    static const QByteArray linha = QByteArray(120, 'x') + '\n';
    const auto inicio = Relogio::now();
    if (arquivo.write(linha) != linha.size() || !arquivo.flush() || ::fdatasync(arquivo.handle()) != 0)
        return -1;
    return msDesde(inicio);
}

// One read at a time: its GUI-thread cost and its time to the screen, each beside a bare GET (and, with
// a journal, a bare synced line in its folder).
void lerUmaAUma(FluxoDeLeitura& fluxo, const QByteArray& baseUrl, int leituras, QFile* diario, Isoladas& r) {
    fluxo.preparar(leituras);
    QLineEdit& caixa = fluxo.caixa();
    auto* linha = fluxo.tela().findChild<QLabel*>(QStringLiteral("lblStatus"));
    AcompanhamentoLeituras& acompanhamento = fluxo.acompanhamento();
    for (int i = 0; i < leituras; ++i) {
        auto inicio = Relogio::now();
        if (!getSimples(fluxo.urlDaLeitura(baseUrl, i)))
            ++r.falhas;
        const double get = msDesde(inicio);
        r.getSimples << get;
        if (diario) {
            const double sincronizada = linhaSincronizada(*diario);
            if (sincronizada < 0)
                ++r.falhas;
            r.getELinha << get + sincronizada;
        }

        // As a scanner reads, a few a second: each read finds the screen with its paints in hand (a read
        // right after another is a burst, paced to frames; the batch below measures that).
        QEventLoop pausa;
        QTimer::singleShot(platform::FramePacer::frameMs * platform::FramePacer::paintsInHand, &pausa,
                           &QEventLoop::quit);
        pausa.exec();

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
    QList<double> leitor, rajadaSimples, getsSimples;
    int pinturas = 0;
    double janelasPintadas = 0;
    int etiquetas = 0;
    int falhas = 0;
};

// `quantidade` labels typed one per turn of the event loop, as fast as the box takes them.
double lerEmRajada(FluxoDeLeitura& fluxo, ServidorDeLeituras& servidor, int quantidade, Lote& lote) {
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

    ContadorDePinturas pinturas(*fluxo.tela().window());
    const auto inicio = Relogio::now();
    scanner.start();
    const bool terminou =
        esperar(acompanhamento, [&] { return digitadas == quantidade && acompanhamento.pendentes() == 0; });
    const double ms = msDesde(inicio);
    lote.pinturas += pinturas.pinturas();
    lote.janelasPintadas += pinturas.janelasPintadas();
    lote.etiquetas += quantidade;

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
        ++lote.falhas;
    }
    return ms;
}

// diario: the journal's file when the label queue is installed; empty without it.
void medir(FluxoDeLeitura& fluxo, int rodadas, int leituras, int tamanhoDoLote, const QString& diario) {
    ServidorDeLeituras servidor([&fluxo](const QString& metodo, const QStringList& segmentos) {
        return fluxo.responder(metodo, segmentos);
    });
    gravarConfig({{Config::URLServer, QString::fromLatin1(servidor.baseUrl())},
                  {Config::Filial, QStringLiteral("01")}});
    // The bare synced line is written where the journal is, on the same disk.
    std::unique_ptr<QTemporaryFile> linhas;
    if (!diario.isEmpty()) {
        QDir().mkpath(QFileInfo(diario).path());
        linhas = std::make_unique<QTemporaryFile>(QFileInfo(diario).dir().filePath(QStringLiteral("linhas")));
        if (!linhas->open())
            std::abort();
    }

    std::printf("%s: %d rounds of %d single reads and of a batch of %d\n", fluxo.nome(), rodadas, leituras,
                tamanhoDoLote);
    Isoladas isoladas;
    Lote lote;
    QStringList etiquetas;
    QList<QByteArray> urls;
    for (int i = 0; i < tamanhoDoLote; ++i) {
        etiquetas << fluxo.etiqueta(i);
        urls << fluxo.urlDaLeitura(servidor.baseUrl(), i);
    }
    for (int rodada = 0; rodada < rodadas; ++rodada) {
        lerUmaAUma(fluxo, servidor.baseUrl(), leituras, linhas.get(), isoladas);
        // Alternate which side goes first, so neither always meets a warmer machine.
        auto baselines = [&] {
            lote.rajadaSimples << rajadaSimples(etiquetas, urls, platform::maxWorkersInFlight, lote.falhas);
            const auto inicio = Relogio::now();
            if (getsSimultaneos(urls, platform::maxWorkersInFlight) != tamanhoDoLote)
                ++lote.falhas;
            lote.getsSimples << msDesde(inicio);
        };
        if (rodada % 2 == 1)
            baselines();
        lote.leitor << lerEmRajada(fluxo, servidor, tamanhoDoLote, lote);
        if (rodada % 2 == 0)
            baselines();
    }

    relatar("scan GUI-thread cost, median", mediana(isoladas.custoGui), "ms", "<= 0.2 ms");
    relatar("scan GUI-thread cost, p99", percentil(isoladas.custoGui, 99), "ms", "<= 2 ms");
    relatar("scan -> screen, median", mediana(isoladas.ateATela), "bare GET, median",
            mediana(isoladas.getSimples), "ms", "<= 1 ms and <= 4x");
    relatar("scan -> screen, p99", percentil(isoladas.ateATela, 99), "bare GET, p99",
            percentil(isoladas.getSimples, 99), "ms", "<= 4x");
    if (!isoladas.getELinha.isEmpty())
        relatar("scan -> screen, median", mediana(isoladas.ateATela), "GET + synced line, median",
                mediana(isoladas.getELinha), "ms", "<= 4x");
    char nome[64];
    std::snprintf(nome, sizeof nome, "%d labels read, all applied", tamanhoDoLote);
    char base[64];
    std::snprintf(base, sizeof base, "bare box + GETs, %d at once", platform::maxWorkersInFlight);
    relatar(nome, mediana(lote.leitor), base, mediana(lote.rajadaSimples), "ms", "<= 2x");
    std::snprintf(base, sizeof base, "%d bare GETs alone", tamanhoDoLote);
    relatar(nome, mediana(lote.leitor), base, mediana(lote.getsSimples), "ms", "(the GETs' share)");
    const double porEtiqueta = lote.etiquetas > 0 ? 1.0 / lote.etiquetas : 0;
    relatar("batch: screen paints per label", lote.pinturas * porEtiqueta, "", "<= 1");
    relatar("batch: window painted per label", 100 * lote.janelasPintadas * porEtiqueta, "%",
            "a row and the line, not the window");
    if (isoladas.falhas + lote.falhas > 0)
        std::printf("  ! %d single reads and %d batches went wrong: the figures above do not count\n",
                    isoladas.falhas, lote.falhas);
}

int argumento(int argc, char* argv[], int i, int padrao) {
    return argc > i ? std::max(1, std::atoi(argv[i])) : padrao;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    platform::FramePacer::install(); // as the program does
    QTemporaryDir casa;
    qputenv("HOME", casa.path().toUtf8());
    qunsetenv("XDG_DOCUMENTS_DIR");
    const int rodadas = argumento(argc, argv, 1, 3);
    const int leituras = argumento(argc, argv, 2, 100);
    const int lote = argumento(argc, argv, 3, 1000);
    const int etiquetas = argc > 4 ? argumento(argc, argv, 4, 0) : 0;

    DadosDoColetor dados;
    dados.permissoes.usuario = QStringLiteral("op");
    // The program keeps every read in its journal until the server has answered it; without it the
    // figures show what that costs.
    FilaLeituras fila(FilaLeituras::diarioPadrao());
    if (etiquetas > 0)
        std::printf("The flow's data holds at least %d labels.\n", etiquetas);
    for (const bool comFila : {true, false}) {
        FilaLeituras::instala(comFila ? &fila : nullptr);
        std::printf("%s\n", comFila ? "With the label queue and its journal, as the program runs:"
                                    : "Without the label queue (each read sent once):");
        for (const auto& fluxo : criarFluxosDeLeitura(dados, etiquetas))
            medir(*fluxo, rodadas, leituras, lote, comFila ? FilaLeituras::diarioPadrao() : QString());
    }
    FilaLeituras::instala(nullptr);
    platform::shutdownBackgroundWork();
    return 0;
}
