// A login over a large journal: another operator's waiting reads (about 50 MB of them) stay on the disk,
// and the reads of the operator who logs in are looked for off the GUI thread.
// - the GUI thread's longest stall from the login until that operator's reads are back in the queue,
//   measured by a timer that ticks every millisecond, beside the longest stall of the same loop left idle
//   as long (the machine's own noise);
// - how long until those reads are back, beside reading the file once, line by line, without parsing;
// - how much the process's resident memory grew meanwhile, beside the size of the file.
// Usage: bench_diario [rounds (5)] [megabytes (50)]
#include "filaleituras.h"
#include "guithread.h"
#include "medidas.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <functional>

using namespace bench;

namespace {

constexpr int leiturasDoOperador = 20;

int argumento(int argc, char* argv[], int posicao, int padrao) {
    return argc > posicao ? std::atoi(argv[posicao]) : padrao;
}

RegistroLeitura leitura(qint64 numero, const QString& usuario) {
    RegistroLeitura r;
    r.numero = numero;
    r.quando = QDateTime::currentDateTimeUtc();
    r.usuario = usuario;
    r.filial = QStringLiteral("01");
    r.etiqueta = QStringLiteral("%1").arg(500000 + numero);
    r.pedido = {QStringLiteral("TSMExpedicao/SetEtqTransferida"),
                {r.filial, r.etiqueta, qint32(numero), QStringLiteral("7003"), usuario}};
    return r;
}

// Another operator's reads up to the size asked for, with the operator's own first and last.
void escreveDiario(const QString& caminho, qint64 bytes) {
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    qint64 numero = 0;
    for (int i = 0; i < leiturasDoOperador / 2; ++i)
        arquivo.write(ArquivoDiario::linhaDaLeitura(leitura(++numero, QStringLiteral("ana"))));
    while (arquivo.size() < bytes)
        arquivo.write(ArquivoDiario::linhaDaLeitura(leitura(++numero, QStringLiteral("bruno"))));
    for (int i = 0; i < leiturasDoOperador / 2; ++i)
        arquivo.write(ArquivoDiario::linhaDaLeitura(leitura(++numero, QStringLiteral("ana"))));
}

double leituraSimples(const QString& caminho) {
    const auto inicio = Relogio::now();
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        std::abort();
    qint64 linhas = 0;
    while (!arquivo.atEnd())
        linhas += arquivo.readLine().size() > 0;
    return linhas > 0 ? msDesde(inicio) : 0;
}

double residenteMb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (QByteArray linha = status.readLine(); !linha.isEmpty(); linha = status.readLine())
        if (linha.startsWith("VmRSS:"))
            return linha.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// Runs the event loop until pronto() or limiteMs, ticking every millisecond; the longest gap between
// ticks, in ms.
double maiorPausa(const std::function<bool()>& pronto, int limiteMs) {
    QEventLoop laco;
    QTimer tique;
    tique.setInterval(1);
    QElapsedTimer desde;
    desde.start();
    qint64 ultimo = 0;
    qint64 maior = 0;
    QObject::connect(&tique, &QTimer::timeout, &laco, [&] {
        const qint64 agora = desde.nsecsElapsed();
        maior = std::max(maior, agora - ultimo);
        ultimo = agora;
        if (pronto() || desde.elapsed() > limiteMs)
            laco.quit();
    });
    tique.start();
    laco.exec();
    return double(std::max(maior, desde.nsecsElapsed() - ultimo)) / 1e6;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTemporaryDir casa;
    qputenv("HOME", casa.path().toUtf8());
    qunsetenv("XDG_DOCUMENTS_DIR");
    const int rodadas = argumento(argc, argv, 1, 5);
    const qint64 megabytes = argumento(argc, argv, 2, 50);
    const QString caminho = casa.filePath(QStringLiteral("leituras.diario"));

    QList<double> pausaLogin, pausaOcioso, ateVoltarem, leitura, memoria;
    int faltaram = 0;
    for (int r = 0; r < rodadas; ++r) {
        escreveDiario(caminho, megabytes * 1024 * 1024);
        leitura << leituraSimples(caminho);

        const double antes = residenteMb();
        const auto inicio = Relogio::now();
        double tempo = 0;
        {
            // The program's start, then the login.
            FilaLeituras fila(caminho);
            fila.retoma(QStringLiteral("ana"));
            const double chamadas = msDesde(inicio);
            const auto voltaram = [&] { return fila.leituras().size() >= leiturasDoOperador; };
            pausaLogin << std::max(chamadas, maiorPausa(voltaram, 60000));
            tempo = msDesde(inicio);
            if (!voltaram())
                ++faltaram;
            memoria << residenteMb() - antes;
        }
        ateVoltarem << tempo;
        pausaOcioso << maiorPausa([] { return false; }, int(tempo));
    }

    std::printf("Login over a journal of %lld MB of another operator's reads (%d rounds, medians):\n",
                megabytes, rodadas);
    if (faltaram > 0)
        std::printf("! %d round(s) did not get the operator's %d reads back\n", faltaram, leiturasDoOperador);
    relatar("GUI thread's longest stall", mediana(pausaLogin), "same loop idle", mediana(pausaOcioso), "ms",
            "< 200 ms");
    relatar("operator's reads back after", mediana(ateVoltarem), "one bare read of the file",
            mediana(leitura), "ms", "none (off the GUI thread)");
    relatar("resident memory growth", mediana(memoria), "size of the file", double(megabytes), "MB",
            "well under the file");
    platform::shutdownBackgroundWork();
    return 0;
}
