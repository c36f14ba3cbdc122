// Feeds arbitrary bytes to the INI reader as the content of the configuration file, reads it the ways
// the program does, writes a key and reads it back. A crash, an exception other than IniError, or a
// written value that does not read back unchanged is a finding.
#include "inifile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using platform::IniError;
using platform::IniFile;

namespace {

[[noreturn]] void finding(const char* what, const QString& detail) {
    std::fprintf(stderr, "finding: %s: %s\n", what, qPrintable(detail.left(200)));
    std::abort();
}

// In memory where the machine offers it: every input is written, and a save is synced to disk.
const QString& configPath() {
    static QTemporaryDir folder(QDir(QStringLiteral("/dev/shm")).exists()
                                    ? QStringLiteral("/dev/shm/fuzz-ini-XXXXXX")
                                    : QDir::tempPath() + "/fuzz-ini-XXXXXX");
    static const QString path = QDir(folder.path()).filePath(QStringLiteral("config.ini"));
    return path;
}

void writeFile(const QByteArray& content) {
    QFile file(configPath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
        finding("cannot prepare the file", configPath());
}

void check(IniFile& ini) {
    const QString section = QStringLiteral("Brasquel");
    const QHash<QString, QString> before = ini.readSection(section);
    for (const char* key : {"URLServer", "Filial", "Usuario", "Sons", ""})
        (void)ini.readString(section, QString::fromLatin1(key), QStringLiteral("default"));
    (void)ini.readSection(QStringLiteral("Outra"));
    (void)ini.readSection(QString());

    // Written verbatim, read back the same; the section's other keys are left as they were.
    const QString value = QStringLiteral("http://10.0.0.5:8080/é");
    ini.writeString(section, QStringLiteral("URLServer"), value);
    const QString readBack = ini.readString(section, QStringLiteral("urlserver"));
    if (readBack != value)
        finding("written value reads back differently", readBack);
    QHash<QString, QString> after = ini.readSection(section);
    after.remove(QStringLiteral("urlserver"));
    QHash<QString, QString> expected = before;
    expected.remove(QStringLiteral("urlserver"));
    if (after != expected)
        finding("a write changed other keys of the section", {});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    writeFile(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    IniFile ini(configPath());
    ini.setMaxSize(1 << 20);

    // Too large a file is refused with IniError; nothing else may escape.
    try {
        check(ini);
    } catch (const IniError&) {
    }
    return 0;
}
