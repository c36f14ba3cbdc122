// Start to main menu: the time from starting the program until its main menu has been painted, and
// the peak memory of that process, beside the same figures for a bare Qt window with the same kinds
// of widgets (bench_janelasimples). Each side runs as a fresh process, alternately, with an empty home
// folder; medians of the runs. Runs on the display it is given (scripts/bench gives it an Xvfb).
// Usage: bench_inicio [runs of each (15)]
#include "medidas.h"

#include <QCoreApplication>
#include <QDir>
#include <QList>
#include <QTemporaryDir>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

extern char** environ;

using namespace bench;

namespace {

struct Partida {
    double ms = -1;  // until the first paint; -1 when the process never said so
    long picoKb = 0; // the process's peak resident memory
};

Partida partir(const QString& programa) {
    int canal[2];
    if (::pipe(canal) != 0)
        return {};
    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    posix_spawn_file_actions_adddup2(&acoes, canal[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&acoes, canal[0]);
    const QByteArray caminho = programa.toLocal8Bit();
    char* argumentos[] = {const_cast<char*>(caminho.constData()), nullptr};

    Partida partida;
    const auto inicio = Relogio::now();
    pid_t pid = 0;
    const int erro = posix_spawn(&pid, caminho.constData(), &acoes, nullptr, argumentos, environ);
    posix_spawn_file_actions_destroy(&acoes);
    ::close(canal[1]);
    if (erro != 0) {
        ::close(canal[0]);
        return {};
    }
    char linha = 0;
    if (::read(canal[0], &linha, 1) == 1)
        partida.ms = msDesde(inicio);
    ::close(canal[0]);
    int estado = 0;
    rusage uso{};
    ::wait4(pid, &estado, 0, &uso);
    partida.picoKb = uso.ru_maxrss;
    if (!WIFEXITED(estado) || WEXITSTATUS(estado) != 0)
        partida.ms = -1;
    return partida;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int rodadas = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    QTemporaryDir casa;
    qputenv("HOME", casa.path().toUtf8());
    qunsetenv("XDG_DOCUMENTS_DIR");
    const QDir aqui(QCoreApplication::applicationDirPath());
    const QString programa = aqui.filePath(QStringLiteral("bench_menuprograma"));
    const QString janela = aqui.filePath(QStringLiteral("bench_janelasimples"));

    // One run of each first, unmeasured: the libraries then come from the page cache on both sides.
    partir(programa);
    partir(janela);
    QList<double> tempoPrograma, tempoJanela, memoriaPrograma, memoriaJanela;
    int falhas = 0;
    for (int i = 0; i < rodadas; ++i) {
        for (const bool doPrograma : {i % 2 == 0, i % 2 != 0}) {
            const Partida p = partir(doPrograma ? programa : janela);
            if (p.ms < 0) {
                ++falhas;
                continue;
            }
            (doPrograma ? tempoPrograma : tempoJanela) << p.ms;
            (doPrograma ? memoriaPrograma : memoriaJanela) << double(p.picoKb) / 1024.0;
        }
    }
    std::printf("start-up: %d runs of each, alternating (%s)\n", rodadas,
                qEnvironmentVariable("QT_QPA_PLATFORM",
                                     QStringLiteral("display %1").arg(qEnvironmentVariable("DISPLAY")))
                    .toLocal8Bit()
                    .constData());
    relatar("start to main menu shown", mediana(tempoPrograma), "bare Qt window", mediana(tempoJanela), "ms",
            "<= 1.5x");
    relatar("peak memory at main menu", mediana(memoriaPrograma), "bare Qt window", mediana(memoriaJanela),
            "MB", "<= 1.3x");
    if (falhas > 0)
        std::printf("  ! %d runs did not show their window\n", falhas);
    return falhas > 0 ? 1 : 0;
}
