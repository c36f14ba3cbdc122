// The soak: thousands of label reads spread over every flow, against the simulator in this process on
// loopback with random reply delays and a share of replies failing (status 500, or the connection
// dropped before or after the server applied the read), through the label queue as the program runs.
// Checks that every read ended in exactly one outcome told to the operator, that the server applied no
// read twice, and that memory after the last read is within 10% of memory after the first 1,000.
// Prints the figures and PASS/FAIL for each check; exits 1 on a failure. See bench/README.md.
#include "config.h"
#include "dadosdocoletor.h"
#include "desfechos.h"
#include "dialogs.h"
#include "filaleituras.h"
#include "fluxosoak.h"
#include "guithread.h"
#include "memoria.h"
#include "seedloader.h"
#include "semente.h"
#include "simulatorserver.h"
#include "worker.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <numeric>

#include <atomic>
#include <cstdio>

using namespace soak;

namespace {

// lerOpcoes overwrites every field, so the parser's default strings decide a run without options;
// keep them in step with these values.
struct Opcoes {
    int leituras = 10000;
    int tempoS = 900;
    unsigned semente = 1;
    double falhas = 0.05;
    int atrasoMs = 20;
    int janela = 16;
};

Opcoes lerOpcoes(const QApplication& app) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Label-read soak against the simulator with chaos."));
    parser.addHelpOption();
    const QCommandLineOption leituras(QStringLiteral("leituras"), QStringLiteral("Reads in all (10000)."),
                                      QStringLiteral("N"), QStringLiteral("10000"));
    const QCommandLineOption tempo(QStringLiteral("tempo"), QStringLiteral("Time cap in seconds (900)."),
                                   QStringLiteral("S"), QStringLiteral("900"));
    const QCommandLineOption semente(QStringLiteral("semente"), QStringLiteral("Chaos seed (1)."),
                                     QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption falhas(QStringLiteral("falhas"),
                                    QStringLiteral("Share of replies failing (0.05)."), QStringLiteral("F"),
                                    QStringLiteral("0.05"));
    const QCommandLineOption atraso(QStringLiteral("atraso"), QStringLiteral("Longest reply delay, ms (20)."),
                                    QStringLiteral("MS"), QStringLiteral("20"));
    const QCommandLineOption janela(QStringLiteral("janela"),
                                    QStringLiteral("Reads waiting at most before the next is read (16)."),
                                    QStringLiteral("N"), QStringLiteral("16"));
    parser.addOptions({leituras, tempo, semente, falhas, atraso, janela});
    // Ends the process itself on --help or an unknown option. Text that is not a number converts
    // to 0, which the limits below raise to 1 where 0 would make no sense.
    parser.process(app);
    Opcoes o;
    o.leituras = std::max(1, parser.value(leituras).toInt());
    o.tempoS = std::max(1, parser.value(tempo).toInt());
    o.semente = parser.value(semente).toUInt();
    o.falhas = parser.value(falhas).toDouble();
    o.atrasoMs = std::max(0, parser.value(atraso).toInt());
    // With a window of 0 the test pendentes() >= janela would hold on every turn and nothing would
    // be read.
    o.janela = std::max(1, parser.value(janela).toInt());
    return o;
}

// Message boxes are counted and dismissed at once: the soak has no operator to press OK.
class CaixasContadas : public platform::Dialogs {
public:
    int mostradas = 0;
    void message(const QString&) override { ++mostradas; }
    void warning(const QString&) override { ++mostradas; }
    void information(QWidget*, const QString&, const QString&) override { ++mostradas; }
    bool question(const QString&, const QString&) override {
        ++mostradas;
        return false;
    }
};

// Hands the result back so that main can print each check and fold it into the exit code in one
// statement.
bool relatar(const char* verificacao, bool passou) {
    std::printf("%s: %s\n", verificacao, passou ? "PASS" : "FAIL");
    return passou;
}

} // namespace

// Starts the simulator, writes the configuration that points to it, prepares the flows, turns
// chaos on, reads the labels from a timer, then compares what the operator was told with what the
// server applied. Returns 0 when the checks pass, 1 when one fails and 2 when a flow cannot be
// prepared.
int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const Opcoes opcoes = lerOpcoes(app);
    // Declared early so that the directory outlives the queue, whose journal lies in it; it is
    // removed when main returns. HOME has to change before gravarConfig, so that files placed
    // under HOME do not land in the user's own.
    QTemporaryDir casa;
    qputenv("HOME", casa.path().toUtf8());
    qunsetenv("XDG_DOCUMENTS_DIR");
    CaixasContadas caixas;
    // Installed before a screen exists, so boxes raised while the flows prepare are counted too.
    platform::installDialogs(&caixas);

    const int fluxosN = 5;
    // Rounded up so that the last round is seeded as well: 10000 reads need 2000 labels per flow,
    // 10001 need 2001.
    const int porFluxo = (opcoes.leituras + fluxosN - 1) / fluxosN;
    // Atomic, so the log callback can count from whichever thread the server runs it on.
    std::atomic<long> linhasDoServidor{0};
    sim::SimulatorServer servidor(sim::loadSeed(semente(porFluxo)),
                                  [&](const std::string&) { ++linhasDoServidor; });
    // Port 0 asks for a free port; the real number is known only after start, so the configuration
    // is written next.
    servidor.start(0);
    gravarConfig({{Config::URLServer, QStringLiteral("http://127.0.0.1:%1").arg(servidor.port())},
                  {Config::Filial, QStringLiteral("01")},
                  {Config::Sons, QStringLiteral("N")}});

    int codigo = 0;
    {
        // This block ends the life of the screens, queue and data while the server and the dialogs
        // object still exist. Inside it, the flows and the count are declared after the data they
        // point into, so they are destroyed before it.
        DadosDoColetor dados;
        dados.permissoes.usuario = Rotulos::Operador;
        FilaLeituras fila(QDir(casa.path()).filePath(QStringLiteral("diario-leituras")));
        FilaLeituras::instala(&fila);
        fila.retoma(Rotulos::Operador);

        auto fluxos = criarFluxosDoSoak(dados);
        ContagemDeDesfechos contagem;
        for (auto& fluxo : fluxos) {
            try {
                // Runs without chaos, so a failure here means the setup is wrong and not that a
                // reply was dropped on purpose.
                fluxo->preparar();
            } catch (const std::exception& erro) {
                std::fprintf(stderr, "soak: %s flow could not start: %s\n", fluxo->nome(), erro.what());
                return 2;
            }
            contagem.acompanhar(fluxo->acompanhamento());
        }
        // Outcomes told during preparation; printed with the figures, not used by a check.
        const int outcomesBeforeChaos = contagem.total() + contagem.semEtiqueta();
        servidor.setChaos(opcoes.semente, opcoes.falhas, opcoes.atrasoMs);
        std::printf("soak: %d reads over %d flows (%d each), chaos seed %u, %.1f%% of replies failing, "
                    "delays 0-%d ms, "
                    "at most %d waiting, cap %d s\n",
                    opcoes.leituras, fluxosN, porFluxo, opcoes.semente, opcoes.falhas * 100, opcoes.atrasoMs,
                    opcoes.janela, opcoes.tempoS);
        std::fflush(stdout);

        // Every label to be read, round the flows, laid out before the run so that the soak's own
        // bookkeeping does not count in the memory figures.
        QStringList etiquetas;
        QHash<QString, const char*> fluxoDaEtiqueta;
        etiquetas.reserve(opcoes.leituras);
        fluxoDaEtiqueta.reserve(opcoes.leituras);
        // Read n goes to flow n % 5 with label n / 5: n = 7 is label 1 of the transfer flow,
        // 600002. The timer below repeats this arithmetic, so both must change together.
        for (int n = 0; n < opcoes.leituras; ++n) {
            const FluxoDoSoak& fluxo = *fluxos[size_t(n % fluxosN)];
            etiquetas << fluxo.etiqueta(n / fluxosN);
            fluxoDaEtiqueta.insert(etiquetas.last(), fluxo.nome());
        }
        contagem.reservar(etiquetas);

        // The operator: one label per turn of the event loop while few reads wait, round the flows.
        QStringList lidas;
        lidas.reserve(opcoes.leituras);
        long memoriaApos1000 = 0;
        int errosAoLer = 0;
        QEventLoop laco;
        QTimer operador;
        // A zero interval fires once per pass of the event loop, which leaves room for replies to
        // be handled between reads.
        operador.setInterval(0);
        QElapsedTimer relogio;
        relogio.start();
        QObject::connect(&operador, &QTimer::timeout, [&] {
            // Sampled once, when 1,000 outcomes have been told, or as many as there are reads in a
            // shorter run. Zero means not sampled yet, so a failed measurement is tried again on
            // the next turn.
            if (memoriaApos1000 == 0 && contagem.total() >= std::min(1000, opcoes.leituras))
                memoriaApos1000 = memoriaResidenteKb();
            if (lidas.size() < opcoes.leituras) {
                // With the window full this turn reads nothing; the next timeout tries again once
                // replies have come in.
                if (contagem.pendentes() >= opcoes.janela)
                    return;
                FluxoDoSoak& fluxo = *fluxos[size_t(lidas.size() % fluxosN)];
                const int i = int(lidas.size() / fluxosN);
                // Recorded before the read, so a label whose read throws still counts as read and
                // shows up as missing its outcome. Flow and index are worked out above because
                // this line changes lidas.size().
                lidas << etiquetas[lidas.size()];
                // Exceptions are caught here because Qt does not support throwing out of a slot
                // through its event loop.
                try {
                    fluxo.ler(i);
                } catch (const std::exception& erro) {
                    ++errosAoLer;
                    std::fprintf(stderr, "soak: reading %s: %s\n", qPrintable(lidas.last()), erro.what());
                }
                if (lidas.size() % 1000 == 0) {
                    std::printf("  %6lld read, %6d told, %3d waiting, %5.1f s\n",
                                static_cast<long long>(lidas.size()), contagem.total(), contagem.pendentes(),
                                relogio.elapsed() / 1000.0);
                    std::fflush(stdout);
                }
            } else if (contagem.pendentes() == 0 && fila.aguardando() == 0) {
                // After the last read the loop keeps turning until the trackings and the queue are
                // both empty, so late replies are still counted.
                laco.quit();
            }
        });
        bool esgotado = false;
        // Passing laco as context ties the callback to the loop's lifetime. Quitting here leaves
        // reads unfinished, and esgotado makes the first check fail.
        QTimer::singleShot(opcoes.tempoS * 1000, &laco, [&] {
            esgotado = true;
            laco.quit();
        });
        operador.start();
        laco.exec();
        operador.stop();
        const double segundos = relogio.elapsed() / 1000.0;
        // Measured before the result tables below are built, as their memory would otherwise count
        // against the limit.
        const long memoriaFinal = memoriaResidenteKb();
        const auto caos = servidor.chaosCounts();
        servidor.setChaos(0, 0, 0);

        // Outcomes, by flow and kind.
        struct PorFluxo {
            int aceitas = 0, recusadas = 0, falhas = 0;
        };
        // Hides the outer int porFluxo, the labels per flow, until the end of this block.
        QHash<QString, PorFluxo> porFluxo;
        int semDesfecho = 0, duplicadas = 0, estranhas = 0;
        const auto& desfechos = contagem.porEtiqueta();
        for (const QString& etiqueta : lidas) {
            const auto it = desfechos.constFind(etiqueta);
            const ContagemDeDesfechos::PorDesfecho n =
                it == desfechos.cend() ? ContagemDeDesfechos::PorDesfecho{} : *it;
            // Adds up the kinds, so a label told failed once and accepted once gives 2 and counts
            // as doubled, just like one accepted twice.
            const int vezes = std::accumulate(n.cbegin(), n.cend(), 0);
            if (vezes == 0)
                ++semDesfecho;
            else if (vezes > 1)
                ++duplicadas;
            PorFluxo& f = porFluxo[QString::fromLatin1(fluxoDaEtiqueta.value(etiqueta))];
            f.aceitas += n[size_t(ContagemDeDesfechos::Desfecho::Aceita)];
            // A resent read counts as refused in the figures, and below an outcome of kind Nenhum
            // counts as failed.
            f.recusadas += n[size_t(ContagemDeDesfechos::Desfecho::Recusada)] +
                           n[size_t(ContagemDeDesfechos::Desfecho::Reenviada)];
            f.falhas += n[size_t(ContagemDeDesfechos::Desfecho::Falhou)] +
                        n[size_t(ContagemDeDesfechos::Desfecho::Nenhum)];
        }
        const QSet<QString> jaLidas(lidas.cbegin(), lidas.cend());
        // Looks for outcomes of labels never read. reservar put every planned label in the table
        // with zeros, so the sum must be above 0 before an entry counts as stray.
        for (auto it = desfechos.cbegin(); it != desfechos.cend(); ++it) {
            const auto& n = *it;
            if (std::accumulate(n.cbegin(), n.cend(), 0) > 0 && !jaLidas.contains(it.key()))
                ++estranhas;
        }

        // The server's side: what each read changed, and whether the operator heard it accepted.
        const auto aplicadas = servidor.appliedChanges();
        int aplicadasDuasVezes = 0, aceitasNaoAplicadas = 0, aplicadasNaoAceitas = 0;
        QHash<QString, int> vezesAplicada;
        for (const auto& [chave, vezes] : aplicadas) {
            // Keys have the form "Method label"; section from field 1 keeps what follows the first
            // space, so "Method 70000003" gives 70000003.
            const QString etiqueta = chave.section(QLatin1Char(' '), 1);
            vezesAplicada[etiqueta] += vezes;
            // Judged per method and label, while vezesAplicada adds the methods together: one
            // change by each of two methods is not a repeat.
            if (vezes > 1)
                ++aplicadasDuasVezes;
        }
        for (const QString& etiqueta : lidas) {
            const bool aceita = desfechos.value(etiqueta)[size_t(ContagemDeDesfechos::Desfecho::Aceita)] > 0;
            const int vezes = vezesAplicada.value(etiqueta);
            if (aceita && vezes == 0)
                ++aceitasNaoAplicadas;
            // Only reported, never a failure: the server may have applied a read whose reply was
            // lost.
            if (!aceita && vezes > 0)
                ++aplicadasNaoAceitas;
        }

        std::printf("\nfigures (%.1f s, %lld server log lines):\n", segundos,
                    static_cast<long long>(linhasDoServidor.load()));
        std::printf("  calls with chaos: %d answered, %d status 500, %d dropped before the call, %d dropped "
                    "after it\n",
                    caos[0], caos[1], caos[2], caos[3]);
        for (const auto& fluxo : fluxos) {
            const PorFluxo f = porFluxo.value(QString::fromLatin1(fluxo->nome()));
            std::printf("  %-9s accepted %5d, refused %5d, failed %5d\n", fluxo->nome(), f.aceitas,
                        f.recusadas, f.falhas);
        }
        std::printf("  reads %lld; outcomes told %d (of them before the chaos %d); outcomes of no label %d; "
                    "message boxes %d; reads that threw %d\n",
                    static_cast<long long>(lidas.size()), contagem.total(), outcomesBeforeChaos,
                    contagem.semEtiqueta(), caixas.mostradas, errosAoLer);
        std::printf(
            "  applied at the server: %lld labels; told accepted but not applied %d; applied but not told "
            "accepted %d (a reply lost after the server applied it, sent again and refused as a repeat)\n",
            static_cast<long long>(aplicadas.size()), aceitasNaoAplicadas, aplicadasNaoAceitas);
        std::printf("  memory (RSS) after the first 1,000 reads %ld kB, after the last %ld kB (%+.1f%%)\n\n",
                    memoriaApos1000, memoriaFinal,
                    memoriaApos1000 > 0 ? 100.0 * (memoriaFinal - memoriaApos1000) / memoriaApos1000 : 0.0);

        // The checks are joined with &=, which does not short-circuit, so later ones still run and
        // print after one has failed.
        bool tudo = true;
        if (esgotado)
            std::printf("! the time cap of %d s passed with %lld of %d read and %d waiting\n", opcoes.tempoS,
                        static_cast<long long>(lidas.size()), opcoes.leituras, contagem.pendentes());
        tudo &= relatar("all reads made within the time cap",
                        !esgotado && lidas.size() == opcoes.leituras && errosAoLer == 0);
        std::printf("  missing %d, doubled %d, stray %d, still waiting %d, still queued %d\n", semDesfecho,
                    duplicadas, estranhas, contagem.pendentes(), fila.aguardando());
        tudo &= relatar("every read ended in exactly one outcome told to the operator",
                        semDesfecho == 0 && duplicadas == 0 && estranhas == 0 && contagem.pendentes() == 0 &&
                            fila.aguardando() == 0);
        std::printf("  labels applied more than once %d; told accepted but never applied %d\n",
                    aplicadasDuasVezes, aceitasNaoAplicadas);
        tudo &= relatar("nothing applied twice at the server, nothing told accepted that was not applied",
                        aplicadasDuasVezes == 0 && aceitasNaoAplicadas == 0);
        // The test above 0 keeps an unreadable or never taken first sample from passing as 0 <= 0.
        // From 50000 kB the limit is 55000 kB; shrinking memory passes.
        tudo &= relatar("memory after the last read within 10% of memory after the first 1,000",
                        memoriaApos1000 > 0 && memoriaFinal <= memoriaApos1000 * 1.10);
        codigo = tudo ? 0 : 1;

        // Called while the queue, screens and data still exist, since they are destroyed at the
        // end of this block.
        platform::shutdownBackgroundWork();
        FilaLeituras::instala(nullptr);
    }
    // Comes after the block, so a box raised while the screens are destroyed still reaches the
    // counter.
    platform::installDialogs(nullptr);
    return codigo;
}
