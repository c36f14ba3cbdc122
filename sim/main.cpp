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
    const QString source = QStringLiteral(COLETOR_SIM_SEED);
    if (QFileInfo::exists(source))
        return source;
    const QDir binaries(QCoreApplication::applicationDirPath());
    const QString besideBinary = binaries.filePath("seed.json");
    if (QFileInfo::exists(besideBinary))
        return besideBinary;
    return QDir::cleanPath(binaries.filePath("../share/coletor-sim/seed.json"));
}

} // namespace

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
    parser.addOption(portOption);
    parser.addOption(dataOption);
    parser.process(app);

    bool ok = false;
    const int port = parser.value(portOption).toInt(&ok);
    if (!ok) {
        std::fprintf(stderr, "coletor-sim: --port needs a number, got \"%s\"\n",
                     qPrintable(parser.value(portOption)));
        return 2;
    }
    const QString seed = parser.isSet(dataOption) ? parser.value(dataOption) : defaultSeedPath();

    try {
        sim::SimulatorServer server(sim::loadSeedFile(seed));
        const int bound = server.bind(port);
        std::fprintf(stderr, "coletor-sim: seed %s\n", qPrintable(QDir::toNativeSeparators(seed)));
        std::printf("listening on http://127.0.0.1:%d\n", bound);
        std::fflush(stdout);
        server.listen();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "coletor-sim: %s\n", e.what());
        return 1;
    }
    return 0;
}
