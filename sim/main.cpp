// coletor-sim: a stand-in for the warehouse server, for the demo and the end-to-end tests.

#include "seedloader.h"
#include "simulatorserver.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace {

// The seed beside the sources wins, so a hand edit needs no rebuild; the copy beside the binary
// serves a tree that has moved; an installed simulator finds its seed under share/.
QString defaultSeedPath() {
    // COLETOR_SIM_SEED has to expand to a string literal, because QStringLiteral builds its text
    // at compile time; the path is therefore fixed when the simulator is built.
    const QString source = QStringLiteral(COLETOR_SIM_SEED);
    if (QFileInfo::exists(source))
        return source;
    // applicationDirPath() needs a live QCoreApplication, so main() must construct app before it
    // calls this function.
    const QDir binaries(QCoreApplication::applicationDirPath());
    const QString besideBinary = binaries.filePath("seed.json");
    if (QFileInfo::exists(besideBinary))
        return besideBinary;
    // The last candidate is returned without an existence check: if it is missing too,
    // loadSeedFile() throws and the message shows this path.
    return QDir::cleanPath(binaries.filePath("../share/coletor-sim/seed.json"));
}

} // namespace

// The exit code tells a script what went wrong: 2 for a malformed option value, 1 for an exception
// while loading, binding or serving, 0 once listen() returns.
int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("coletor-sim");

    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Warehouse server simulator: serves /datasnap/rest/TSMExpedicao/ on 127.0.0.1.");
    parser.addHelpOption();
    const QCommandLineOption portOption("port", "Port to listen on; 0 picks a free one (default 8080).", "N",
                                        "8080");
    const QCommandLineOption dataOption("data", "Seed data file (default: sim/seed.json).", "FILE");
    const QCommandLineOption chaosOption(
        "chaos",
        "Random reply delays and failures: SEED,FAILRATE,MAXDELAYMS (e.g. 7,0.05,50: 5% of calls fail with "
        "500 or a dropped connection, each waits 0-50 ms).",
        "SEED,RATE,MS");
    parser.addOption(portOption);
    parser.addOption(dataOption);
    parser.addOption(chaosOption);
    // process() ends the program by itself for --help and for unknown options, so the code below
    // sees only options that parsed.
    parser.process(app);

    struct {
        unsigned seed = 0;
        double failRate = 0;
        int maxDelayMs = 0;
    } chaos;
    if (parser.isSet(chaosOption)) {
        const QStringList parts = parser.value(chaosOption).split(',');
        // All three flags start false, so a value with too few or too many parts fails the same
        // check as one with a bad number.
        bool seedOk = false, rateOk = false, delayOk = false;
        if (parts.size() == 3) {
            chaos.seed = parts[0].toUInt(&seedOk);
            chaos.failRate = parts[1].toDouble(&rateOk);
            chaos.maxDelayMs = parts[2].toInt(&delayOk);
        }
        if (!seedOk || !rateOk || !delayOk || chaos.failRate < 0 || chaos.failRate > 1 ||
            chaos.maxDelayMs < 0) {
            std::fprintf(stderr,
                         "coletor-sim: --chaos needs SEED,FAILRATE,MAXDELAYMS (e.g. 7,0.05,50), got \"%s\"\n",
                         qPrintable(parser.value(chaosOption)));
            return 2;
        }
    }

    bool ok = false;
    const int port = parser.value(portOption).toInt(&ok);
    if (!ok) {
        std::fprintf(stderr, "coletor-sim: --port needs a number, got \"%s\"\n",
                     qPrintable(parser.value(portOption)));
        return 2;
    }
    const QString seed = parser.isSet(dataOption) ? parser.value(dataOption) : defaultSeedPath();

    try {
        // The seed is loaded before the port is bound, so a faulty seed stops the program without
        // a port being taken.
        sim::SimulatorServer server(sim::loadSeedFile(seed));
        if (parser.isSet(chaosOption))
            server.setChaos(chaos.seed, chaos.failRate, chaos.maxDelayMs);
        // With --port 0 the bound port differs from the requested one, so the line printed below
        // uses this result.
        const int bound = server.bind(port);
        std::fprintf(stderr, "coletor-sim: seed %s\n", qPrintable(QDir::toNativeSeparators(seed)));
        std::printf("listening on http://127.0.0.1:%d\n", bound);
        // Output to a pipe is block-buffered; without the flush, a test waiting for the port could
        // see nothing while listen() runs.
        std::fflush(stdout);
        server.listen();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "coletor-sim: %s\n", e.what());
        return 1;
    }
    return 0;
}
