// Feeds arbitrary bytes to the journal reader as the content of the journal of label reads: summarises
// it, looks for each operator's waiting reads, rewrites it without what is done, and reads it again. A
// crash, an exception, a rewritten file that still holds damage or done marks, or an operator whose
// waiting reads change with the rewrite is a finding.
#include "arquivodiario.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

[[noreturn]] void finding(const char* what, const QString& detail = {}) {
    std::fprintf(stderr, "finding: %s: %s\n", what, qPrintable(detail.left(200)));
    std::abort();
}

// In memory where the machine offers it: every input is written, and a rewrite is synced to disk.
const QString& journalPath() {
    static QTemporaryDir folder(QDir(QStringLiteral("/dev/shm")).exists()
                                    ? QStringLiteral("/dev/shm/fuzz-diario-XXXXXX")
                                    : QDir::tempPath() + "/fuzz-diario-XXXXXX");
    static const QString path = QDir(folder.path()).filePath(QStringLiteral("leituras.diario"));
    return path;
}

void writeFile(const QByteArray& content) {
    QFile file(journalPath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
        finding("cannot prepare the file", journalPath());
}

// What each operator has waiting, as the address each read would be sent to.
QList<QByteArray> waiting(const ArquivoDiario& journal, const QString& user) {
    QString error;
    const auto reads = journal.aguardando(user, std::numeric_limits<qint64>::max(), error);
    if (!reads)
        finding("a journal file could not be read", error);
    QList<QByteArray> shown;
    for (const RegistroLeitura& read : *reads) {
        shown << QByteArray::number(read.numero) + ' ' + read.etiqueta.toUtf8() + ' ' +
                     montarEndereco(QStringLiteral("http://h"), read.pedido.metodo, read.pedido.params);
        // A read written again reads back the same.
        const QByteArray line = ArquivoDiario::linhaDaLeitura(read);
        if (!line.endsWith('\n') || line.count('\n') != 1)
            finding("a read's line is not one line", QString::fromUtf8(line));
    }
    return shown;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    writeFile(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    const ArquivoDiario journal(journalPath());
    const QStringList users{QStringLiteral("ana"), QStringLiteral("bruno"), QString()};

    QString error;
    const auto before = journal.resume(error);
    if (!before)
        finding("the summary failed", error);
    QList<QList<QByteArray>> waitingBefore;
    for (const QString& user : users)
        waitingBefore << waiting(journal, user);

    const auto rewritten = journal.compacta(error);
    if (!rewritten)
        finding("the rewrite failed", error);
    const auto after = journal.resume(error);
    if (!after)
        finding("the summary after the rewrite failed", error);
    if (after->danificadas != 0 || after->concluidas != 0 || !after->terminaEmQuebra)
        finding("the rewritten file still holds damage, done marks or a cut line");
    if (after->leituras != rewritten->leituras || after->leituras > before->leituras ||
        after->maiorNumero > before->maiorNumero)
        finding("the rewrite does not hold what it says");
    for (qsizetype i = 0; i < users.size(); ++i) {
        if (waiting(journal, users[i]) != waitingBefore[i])
            finding("the rewrite changed an operator's waiting reads", users[i]);
    }
    return 0;
}
