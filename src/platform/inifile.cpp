/*
 * Edits INI text as a list of lines: the file is split, the few lines concerned are changed, and
 * the lines are joined again. A read goes through load and decode, then findSection gives a line
 * range, findKey an index in it and keyValue the value. Both kinds of write check all their
 * entries before touching the disk and end in save; writeStrings edits the loaded lines, while
 * replace starts from none. The object holds just a path and a size limit, so each call works on
 * what the file contains at that moment.
 */
#include "inifile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSaveFile>
#include <QStringDecoder>

#include <optional>

namespace platform {

namespace {

const QByteArray utf8Bom("\xEF\xBB\xBF");

struct Line {
    QString text;      // without its line ending
    QByteArray ending; // "\r\n", "\n", or empty for a last line without one
};

// The file as lines, with what is needed to write it back unchanged.
struct IniText {
    bool bom = false;
    bool latin1 = false; // not valid UTF-8: an old ANSI file, kept in its own encoding
    QList<Line> lines;
};

IniText decode(const QByteArray& raw) {
    IniText ini;
    QByteArray bytes = raw;
    if (bytes.startsWith(utf8Bom)) {
        // The mark is cut off before decoding, so this flag is what lets encode put it back.
        ini.bom = true;
        bytes.remove(0, utf8Bom.size());
    }
    // Stateless makes a sequence cut short at the end of the bytes count as an error instead of
    // being held for a next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        // Latin-1 gives each byte exactly one character, so untouched lines encode back to the
        // same bytes. "S", 0xE3, "o" is not valid UTF-8 and is read as "São" here.
        ini.latin1 = true;
        text = QString::fromLatin1(bytes);
    }
    qsizetype start = 0;
    // A final line break adds no empty line after it: "a\n" is one line, and an empty file has
    // none.
    while (start < text.size()) {
        const qsizetype newline = text.indexOf(QLatin1Char('\n'), start);
        if (newline < 0) {
            ini.lines.append({text.mid(start), {}});
            break;
        }
        // The first test keeps newline - 1 from reaching before the current line, or before the
        // text when it starts with "\n". For "ab\r\n" newline is 3 and the line ends at 2; a "\r"
        // elsewhere stays part of the text.
        const bool crlf = newline > start && text[newline - 1] == QLatin1Char('\r');
        const qsizetype end = crlf ? newline - 1 : newline;
        ini.lines.append({text.mid(start, end - start), crlf ? QByteArray("\r\n") : QByteArray("\n")});
        start = newline + 1;
    }
    return ini;
}

QByteArray encode(const IniText& ini) {
    QByteArray out;
    if (ini.bom)
        out += utf8Bom;
    for (const Line& line : ini.lines) {
        out += ini.latin1 ? line.text.toLatin1() : line.text.toUtf8();
        out += line.ending;
    }
    return out;
}

// The name of a "[name]" line, if it is one.
std::optional<QString> sectionName(const QString& line) {
    const QString trimmed = line.trimmed();
    if (!trimmed.startsWith(QLatin1Char('[')))
        return std::nullopt;
    // A header without "]" still counts, and text after the first "]" is dropped: "[Main" and "[
    // Main ] x" both give "Main".
    const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
    return (close < 0 ? trimmed.mid(1) : trimmed.mid(1, close - 1)).trimmed();
}

struct KeyValue {
    QString key;
    QString value;
};

// Splits at the first "=", so "url = a=b" gives key "url" and value "a=b". Lines without "=",
// blank ones included, give nothing.
std::optional<KeyValue> keyValue(const QString& line) {
    const QString trimmed = line.trimmed();
    if (trimmed.startsWith(QLatin1Char(';')))
        return std::nullopt;
    const qsizetype equals = trimmed.indexOf(QLatin1Char('='));
    if (equals < 0)
        return std::nullopt;
    QString value = trimmed.mid(equals + 1).trimmed();
    // A lone quote is both first and last character, so the size test keeps it from being taken
    // for a pair. Quotes are removed after trimming, so blanks inside them survive: "' x '" gives
    // " x ".
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first)
            value = value.mid(1, value.size() - 2);
    }
    return KeyValue{trimmed.left(equals).trimmed(), value};
}

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Lines [begin, end) of the first section called `section`; begin is the header line.
struct SectionRange {
    qsizetype begin = -1;
    qsizetype end = -1;
};

// Both ends stay -1 when the section is absent; callers test begin for that.
SectionRange findSection(const QList<Line>& lines, const QString& section) {
    SectionRange range;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const std::optional<QString> name = sectionName(lines[i].text);
        if (!name)
            continue;
        // Any header closes the section, even one repeating its name, so keys under a second
        // "[Main]" are not seen.
        if (range.begin >= 0)
            return {range.begin, i};
        if (sameName(*name, section))
            range.begin = i;
    }
    if (range.begin >= 0)
        range.end = lines.size();
    return range;
}

// The scan starts after the header line. With a range of -1, -1 the loop does not run and the
// result is -1.
qsizetype findKey(const QList<Line>& lines, SectionRange range, const QString& key) {
    for (qsizetype i = range.begin + 1; i < range.end; ++i) {
        const std::optional<KeyValue> entry = keyValue(lines[i].text);
        if (entry && sameName(entry->key, key))
            return i;
    }
    return -1;
}

// "Não foi possível <action>", with the reason when there is one.
IniError failure(const QString& action, const QString& reason = {}) {
    QString text = QStringLiteral("Não foi possível %1").arg(action);
    if (!reason.isEmpty())
        text += QStringLiteral(": ") + reason;
    return IniError(text.toStdString());
}

bool hasLineBreak(const QString& text) {
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

} // namespace

IniFile::IniFile(const QString& path)
    : path_(path) {}

namespace {

// The file's lines; none when it cannot be opened (openError says why). Too large a file is refused
// before it is read.
std::optional<IniText> load(const QString& path, qint64 maxSize, QString* openError = nullptr) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (openError)
            *openError = file.errorString();
        return std::nullopt;
    }
    // A file of exactly maxSize bytes is still accepted. This throws even for readString, whose
    // default value covers absence and a failed open but not an oversized file.
    if (maxSize > 0 && file.size() > maxSize) {
        throw failure(
            QStringLiteral("ler %1").arg(path),
            QStringLiteral("o arquivo tem %1 bytes, mais que o limite de %2").arg(file.size()).arg(maxSize));
    }
    return decode(file.readAll());
}

} // namespace

QString IniFile::readString(const QString& section, const QString& key, const QString& defaultValue) const {
    const std::optional<IniText> ini = load(path_, maxSize_);
    if (!ini)
        return defaultValue;
    const SectionRange range = findSection(ini->lines, section);
    if (range.begin < 0)
        return defaultValue;
    const qsizetype index = findKey(ini->lines, range, key);
    if (index < 0)
        return defaultValue;
    // findKey returns just those lines that keyValue could split, so the optional holds a value
    // here.
    return keyValue(ini->lines[index].text)->value;
}

QHash<QString, QString> IniFile::readSection(const QString& section) const {
    QHash<QString, QString> values;
    const std::optional<IniText> ini = load(path_, maxSize_);
    if (!ini)
        return values;
    const SectionRange range = findSection(ini->lines, section);
    for (qsizetype i = range.begin + 1; range.begin >= 0 && i < range.end; ++i) {
        const std::optional<KeyValue> entry = keyValue(ini->lines[i].text);
        // Keys are lower-cased before the test, so "Port" and "port" are one entry and the earlier
        // line keeps its value.
        if (entry && !values.contains(entry->key.toLower()))
            values.insert(entry->key.toLower(), entry->value);
    }
    return values;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    writeStrings(section, {{key, value}});
}

namespace {

// A line break or a stray "=" / "]" would be read back as something else. Checked for every entry
// before anything is written.
void checkEntries(const QString& path, const QString& section,
                  const QList<QPair<QString, QString>>& entries) {
    // The section is tested inside the loop, so the error can name the key being written.
    for (const auto& [key, value] : entries) {
        if (hasLineBreak(section) || hasLineBreak(key) || hasLineBreak(value) ||
            key.contains(QLatin1Char('=')) || section.contains(QLatin1Char(']'))) {
            throw failure(QStringLiteral("gravar \"%1\" em %2").arg(key, path),
                          QStringLiteral("nome ou valor inválido"));
        }
    }
}

void save(const QString& path, const QByteArray& bytes) {
    // mkpath also succeeds when the folder is already there.
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        throw failure(QStringLiteral("criar a pasta %1").arg(folder));

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw failure(QStringLiteral("gravar %1").arg(path), file.errorString());
    // QSaveFile writes to a temporary file and commit renames it over the target. Leaving by the
    // exception without a commit discards the temporary file, so the previous contents remain.
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw failure(QStringLiteral("gravar %1").arg(path), file.errorString());
}

} // namespace

void IniFile::replace(const QString& section, const QList<QPair<QString, QString>>& entries) {
    checkEntries(path_, section, entries);
    // A fresh IniText means UTF-8 without a BOM, and every line ends in LF, whatever the old file
    // used.
    IniText ini;
    ini.lines.append({QLatin1Char('[') + section + QLatin1Char(']'), "\n"});
    for (const auto& [key, value] : entries)
        ini.lines.append({key + QLatin1Char('=') + value, "\n"});
    save(path_, encode(ini));
}

void IniFile::writeStrings(const QString& section, const QList<QPair<QString, QString>>& entries) {
    checkEntries(path_, section, entries);

    IniText ini;
    // A file that exists but cannot be opened is an error here. Treating it as empty, as the reads
    // do, would overwrite it with the new keys alone.
    if (QFile::exists(path_)) {
        QString error;
        const std::optional<IniText> loaded = load(path_, maxSize_, &error);
        if (!loaded)
            throw failure(QStringLiteral("ler %1").arg(path_), error);
        ini = *loaded;
    }

    // New lines follow the file's own style; a new file uses LF.
    const QByteArray ending = ini.lines.isEmpty() || ini.lines.front().ending.isEmpty()
                                  ? QByteArray("\n")
                                  : ini.lines.front().ending;
    // Inserting moves every later line down by one, so indexes taken before the call are stale
    // after it. Adding "y=2" to "[A]\nx=1" first ends the last line, giving "[A]\nx=1\ny=2\n".
    auto insertLine = [&](qsizetype at, const QString& text) {
        // The line before the new one needs an ending if it was the last line without one.
        if (at > 0 && ini.lines[at - 1].ending.isEmpty())
            ini.lines[at - 1].ending = ending;
        ini.lines.insert(at, {text, ending});
    };

    for (const auto& [key, value] : entries) {
        const QString entry = key + QLatin1Char('=') + value;
        // Searched again for each entry, because an earlier one may have moved the lines or
        // created the section. A key given twice therefore finds its own first line and the later
        // value stays.
        const SectionRange range = findSection(ini.lines, section);
        if (range.begin < 0) {
            insertLine(ini.lines.size(), QLatin1Char('[') + section + QLatin1Char(']'));
            insertLine(ini.lines.size(), entry);
        } else if (const qsizetype index = findKey(ini.lines, range, key); index >= 0) {
            // The whole text is replaced, so old spacing and quotes go, while the line keeps its
            // own ending.
            ini.lines[index].text = entry;
        } else {
            // After the section's last non-blank line, so a blank separator stays before the next section.
            qsizetype at = range.end;
            // For "[A]", "x=1", "", "[B]" the range is 0 to 3; at steps from 3 to 2 and the new
            // key lands right after "x=1". The bound at the header keeps a section of blank lines
            // from sending the key above it.
            while (at - 1 > range.begin && ini.lines[at - 1].text.trimmed().isEmpty())
                --at;
            insertLine(at, entry);
        }
    }

    save(path_, encode(ini));
}

} // namespace platform
