/*
 * Checks an INI reader and writer against real files in a temporary folder. Most tests write a
 * fixture byte for byte, go through IniFile, and compare the value read or the whole file left
 * behind. Two tables set out the syntax accepted on reading and the bytes kept on writing; the
 * other tests cover failures, a folder of sample files and the helper that redirects the home
 * folder. Qt Test calls init before each test and each data row, so none depends on a file left by
 * another.
 */
#include "inifile.h"

#include "testhome.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using platform::IniError;
using platform::IniFile;

class TestIniFile : public QObject {
    Q_OBJECT

private slots:
    void init();
    void read_data();
    void read();
    void readMissingFile();
    void write_data();
    void write();
    void writeCreatesFolderAndFile();
    void writeLeavesNoTemporaryFile();
    void writeFailures();
    void corpus_data();
    void corpus();
    void testHomeRedirectsDocuments();

private:
    QString writeFixture(const QByteArray& content);
    QByteArray contentOf(const QString& path);

    // Replaced by init, which removes the previous folder with its files. Qt Test runs a _data
    // function before init, so those functions must not use it.
    std::unique_ptr<QTemporaryDir> dir_;
};

void TestIniFile::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

// Writes the same config.ini on each call, so a second call in one test replaces the first
// fixture. The file is opened without text mode, which keeps the line endings as given, and it is
// closed before the path is returned.
QString TestIniFile::writeFixture(const QByteArray& content) {
    const QString path = dir_->filePath("config.ini");
    QFile file(path);
    // QVERIFY returns without a value and cannot be used in a function that returns one, so a
    // failed or short write stops the program instead.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write the fixture %s", qPrintable(path));
    return path;
}

QByteArray TestIniFile::contentOf(const QString& path) {
    QFile file(path);
    // The marker text differs from the content of an empty file, so a file that cannot be opened
    // is not mistaken for one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Reading Filial from section Brasquel with the default "DEF".
void TestIniFile::read_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain") << QByteArray("[Brasquel]\nFilial=12\n") << "12";
    QTest::newRow("names in other case") << QByteArray("[BRASQUEL]\nfilial=12\n") << "12";
    QTest::newRow("blanks around names and value")
        << QByteArray("  [ Brasquel ]  \n \t Filial \t=  12 \t\n") << "12";
    QTest::newRow("inner blanks kept") << QByteArray("[Brasquel]\nFilial=a  b\n") << "a  b";
    // Blanks are trimmed outside the quotes only, so this value keeps one blank on each side.
    QTest::newRow("double quotes") << QByteArray("[Brasquel]\nFilial=\" 12 \"\n") << " 12 ";
    QTest::newRow("single quotes") << QByteArray("[Brasquel]\nFilial='12'\n") << "12";
    QTest::newRow("unmatched quotes") << QByteArray("[Brasquel]\nFilial=\"12'\n") << "\"12'";
    QTest::newRow("one pair removed") << QByteArray("[Brasquel]\nFilial=\"\"12\"\"\n") << "\"12\"";
    // A single character cannot be both the opening and the closing quote, so it is kept as the
    // value.
    QTest::newRow("lone quote") << QByteArray("[Brasquel]\nFilial=\"\n") << "\"";
    QTest::newRow("comment line") << QByteArray("[Brasquel]\n;Filial=1\n  ; Filial=2\nFilial=3\n") << "3";
    // A semicolon starts a comment only as the first non-blank character of a line.
    QTest::newRow("semicolon inside value") << QByteArray("[Brasquel]\nFilial=b ;c\n") << "b ;c";
    // The line is split at its first equals sign; later ones belong to the value.
    QTest::newRow("equals inside value")
        << QByteArray("[Brasquel]\nFilial=http://h/?a=1\n") << "http://h/?a=1";
    // The key is present, so its empty value wins over the default.
    QTest::newRow("empty value") << QByteArray("[Brasquel]\nFilial=\n") << "";
    QTest::newRow("first duplicate key") << QByteArray("[Brasquel]\nFilial=1\nfilial=2\n") << "1";
    QTest::newRow("first duplicate section")
        << QByteArray("[Brasquel]\nFilial=1\n[Outra]\n[brasquel]\nFilial=2\n") << "1";
    QTest::newRow("key in another section")
        << QByteArray("[Outra]\nFilial=1\n[Brasquel]\nUsuario=x\n") << "DEF";
    // A key above the first header belongs to no section and is not found in the one that follows.
    QTest::newRow("key before any section") << QByteArray("Filial=1\n[Brasquel]\n") << "DEF";
    QTest::newRow("section name as prefix") << QByteArray("[Brasquel2]\nFilial=1\n") << "DEF";
    QTest::newRow("missing section") << QByteArray("[Outra]\nFilial=1\n") << "DEF";
    QTest::newRow("empty file") << QByteArray() << "DEF";
    QTest::newRow("crlf") << QByteArray("[Brasquel]\r\nFilial=12\r\nUsuario=x\r\n") << "12";
    // Left in place, the three mark bytes would become part of the first line and hide its section
    // header.
    QTest::newRow("bom") << QByteArray("\xEF\xBB\xBF[Brasquel]\nFilial=12\n") << "12";
    QTest::newRow("no final newline") << QByteArray("[Brasquel]\r\nFilial=12") << "12";
    QTest::newRow("utf-8 value") << QByteArray("[Brasquel]\nFilial=S\xC3\xA3o\n") << QString::fromUtf8("São");
    // The byte E3 followed by "o" is not valid UTF-8, so the file is read as ANSI, where E3 is ã.
    // The row above spells the same word as UTF-8 with C3 A3.
    QTest::newRow("ansi value") << QByteArray("[Brasquel]\nFilial=S\xE3o\n") << QString::fromUtf8("São");
}

void TestIniFile::read() {
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);

    const IniFile ini(writeFixture(content));
    QCOMPARE(ini.readString("Brasquel", "Filial", "DEF"), expected);
}

void TestIniFile::readMissingFile() {
    // Neither the folder nor the file exists; building the object must not fail, and reads fall
    // back to the default.
    const IniFile ini(dir_->filePath("absent/config.ini"));
    QCOMPARE(ini.readString("Brasquel", "Filial", "DEF"), "DEF");
    QCOMPARE(ini.readString("Brasquel", "Filial"), QString());
}

// Setting Filial=99 in section Brasquel: the whole file afterwards.
void TestIniFile::write_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");

    QTest::newRow("replace in place, keep the rest")
        << QByteArray(
               "; hand-edited\n[Outra]\nFilial=1\n\n[Brasquel]\nURLServer=http://a\nFilial=12\nUsuario=x\n")
        << QByteArray(
               "; hand-edited\n[Outra]\nFilial=1\n\n[Brasquel]\nURLServer=http://a\nFilial=99\nUsuario=x\n");
    // The whole line is rewritten as name=value, so the old indent, letter case and quotes go; the
    // second Filial line stays as it was.
    QTest::newRow("replace the first duplicate only")
        << QByteArray("[Brasquel]\n  filial = \"12\"\nFilial=13\n")
        << QByteArray("[Brasquel]\nFilial=99\nFilial=13\n");
    QTest::newRow("commented key is not replaced")
        << QByteArray("[Brasquel]\n;Filial=1\n") << QByteArray("[Brasquel]\n;Filial=1\nFilial=99\n");
    // The new key goes right after the last line with content, which keeps the blank line as the
    // gap between the sections.
    QTest::newRow("add at the end of the section, before the blank line")
        << QByteArray("[Brasquel]\nURLServer=http://a\n\n[Outra]\nk=v\n")
        << QByteArray("[Brasquel]\nURLServer=http://a\nFilial=99\n\n[Outra]\nk=v\n");
    QTest::newRow("add to the first of duplicate sections")
        << QByteArray("[Brasquel]\nA=1\n[Brasquel]\nB=2\n")
        << QByteArray("[Brasquel]\nA=1\nFilial=99\n[Brasquel]\nB=2\n");
    QTest::newRow("add the section at the end")
        << QByteArray("[Outra]\nk=v\n") << QByteArray("[Outra]\nk=v\n[Brasquel]\nFilial=99\n");
    // The last line has to be given its newline first, or the new key would be joined to it as
    // "A=1Filial=99".
    QTest::newRow("last line without newline")
        << QByteArray("[Brasquel]\nA=1") << QByteArray("[Brasquel]\nA=1\nFilial=99\n");
    QTest::newRow("crlf and bom kept")
        << QByteArray("\xEF\xBB\xBF[Brasquel]\r\nA=1\r\n[Outra]\r\nk=v\r\n")
        << QByteArray("\xEF\xBB\xBF[Brasquel]\r\nA=1\r\nFilial=99\r\n[Outra]\r\nk=v\r\n");
    // The line ending is taken from the rest of the file, since the last line has none of its own
    // to copy.
    QTest::newRow("crlf file, new section")
        << QByteArray("[Outra]\r\nk=v") << QByteArray("[Outra]\r\nk=v\r\n[Brasquel]\r\nFilial=99\r\n");
    // Turning the file into UTF-8 would change the E3 byte in Usuario, a line this write has no
    // business touching.
    QTest::newRow("ansi file stays ansi") << QByteArray("[Brasquel]\nUsuario=Jo\xE3o\nFilial=1\n")
                                          << QByteArray("[Brasquel]\nUsuario=Jo\xE3o\nFilial=99\n");
    QTest::newRow("empty file") << QByteArray() << QByteArray("[Brasquel]\nFilial=99\n");
}

void TestIniFile::write() {
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);

    const QString path = writeFixture(before);
    IniFile ini(path);
    ini.writeString("Brasquel", "Filial", "99");
    // Compares all the bytes, so a change to any other line fails the row even when the key itself
    // reads back correctly.
    QCOMPARE(contentOf(path), after);
    QCOMPARE(ini.readString("Brasquel", "Filial"), "99");
}

void TestIniFile::writeCreatesFolderAndFile() {
    const QString path = dir_->filePath("Documents/Tervalo/config.ini");
    IniFile ini(path);
    ini.writeString("Brasquel", "URLServer", "http://10.0.0.5:8080");
    ini.writeString("Brasquel", "Filial", "");
    // Blanks, quotes, semicolon and equals sign go to the file exactly as given, with no quoting
    // added.
    ini.writeString("Brasquel", "Usuario", QString::fromUtf8(" \"João\" ;x=1 "));

    QCOMPARE(contentOf(path), QByteArray("[Brasquel]\nURLServer=http://10.0.0.5:8080\nFilial=\n"
                                         "Usuario= \"Jo\xC3\xA3o\" ;x=1 \n"));
    // Every read opens the file again, so each write is seen at once by another reader.
    QCOMPARE(IniFile(path).readString("Brasquel", "URLServer"), "http://10.0.0.5:8080");
    // An empty value that was written is not the same as an absent key, so the default is not
    // used.
    QCOMPARE(IniFile(path).readString("Brasquel", "Filial", "DEF"), "");
}

void TestIniFile::writeLeavesNoTemporaryFile() {
    const QString path = writeFixture("[Brasquel]\nFilial=1\n");
    IniFile ini(path);
    for (int i = 0; i < 3; ++i)
        ini.writeString("Brasquel", QStringLiteral("K%1").arg(i), QString(1000, QLatin1Char('x')));
    // Hidden entries are listed too, so a leftover temporary file shows up even under a hidden
    // name.
    QCOMPARE(QDir(dir_->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"config.ini"});
    QCOMPARE(ini.readString("Brasquel", "K2").size(), 1000);
    QCOMPARE(ini.readString("Brasquel", "Filial"), "1");
}

void TestIniFile::writeFailures() {
    // A folder that cannot be created: its parent is a regular file.
    const QString blocker = writeFixture("[Brasquel]\nFilial=1\n");
    // Uses the fixture file as if it were a folder, so Tervalo cannot be created below it.
    IniFile underFile(blocker + "/Tervalo/config.ini");
    QVERIFY_THROWS_EXCEPTION(IniError, underFile.writeString("Brasquel", "Filial", "2"));

    // The target is a folder.
    QVERIFY(QDir(dir_->path()).mkdir("folder.ini"));
    IniFile folder(dir_->filePath("folder.ini"));
    QVERIFY_THROWS_EXCEPTION(IniError, folder.writeString("Brasquel", "Filial", "2"));

    // A line break would add a line of its own; the file stays as it was.
    IniFile ini(blocker);
    // Written as it is, this value would end the Filial line and start a section named Outra.
    QVERIFY_THROWS_EXCEPTION(IniError, ini.writeString("Brasquel", "Filial", "2\n[Outra]"));
    QCOMPARE(contentOf(blocker), QByteArray("[Brasquel]\nFilial=1\n"));

    // The exception macro does not hand over the exception, so the message is checked with a plain
    // try. QFAIL returns from the test if nothing was thrown.
    try {
        underFile.writeString("Brasquel", "Filial", "2");
        QFAIL("no IniError");
    } catch (const IniError& e) {
        const QString message = QString::fromUtf8(e.what());
        QVERIFY2(message.startsWith(QString::fromUtf8("Não foi possível criar a pasta ")) &&
                     message.contains("Tervalo"),
                 e.what());
    }
}

// Hand-edited and odd files (the fuzzer's seeds, and every input it ever found at fault): reading
// never fails, and a key written reads back as written with the section's other keys untouched.
void TestIniFile::corpus_data() {
    QTest::addColumn<QString>("file");
    const QDir corpus(QStringLiteral(INI_CORPUS_DIR));
    const QFileInfoList files = corpus.entryInfoList(QDir::Files, QDir::Name);
    // An empty or wrong folder must fail here; without rows the corpus test would check nothing.
    QVERIFY2(!files.isEmpty(), INI_CORPUS_DIR);
    for (const QFileInfo& info : files)
        QTest::newRow(qPrintable(info.fileName())) << info.filePath();
}

void TestIniFile::corpus() {
    QFETCH(QString, file);
    QFile source(file);
    QVERIFY(source.open(QIODevice::ReadOnly));
    // Works on a copy in the temporary folder, so the write below never changes the sample file.
    IniFile ini(writeFixture(source.readAll()));

    // Taken before the write, to be compared with the same section afterwards.
    QHash<QString, QString> others = ini.readSection("Brasquel");
    (void)ini.readString("Brasquel", "Filial");
    (void)ini.readSection("Outra");

    // The é makes the value depend on the encoding, so it must read back correctly from both UTF-8
    // and ANSI samples.
    const QString value = QString::fromUtf8("http://10.0.0.5:8080/é");
    ini.writeString("Brasquel", "URLServer", value);
    QCOMPARE(ini.readString("Brasquel", "urlserver"), value);
    QHash<QString, QString> after = ini.readSection("Brasquel");
    // Section keys come back in lower case. The written key is taken out of both maps because the
    // sample may have had no URLServer, or another value for it.
    after.remove("urlserver");
    others.remove("urlserver");
    QCOMPARE(after, others);
}

void TestIniFile::testHomeRedirectsDocuments() {
    // Read before the redirect, so that the last check can tell whether the end of the block put
    // the real home back.
    const QString realHome = QDir::homePath();
    {
        testsupport::TestHome home;
        QVERIFY(home.path() != realHome);
        QCOMPARE(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), home.documentsPath());
        QVERIFY(home.documentsPath().startsWith(home.path()));
    }
    QCOMPARE(QDir::homePath(), realHome);
}

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
