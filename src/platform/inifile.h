#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

#include <stdexcept>

namespace platform {

// A write to the file failed, or the file is too large to read; the text says why.
class IniError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One INI file, read the way Windows reads a hand-edited one: section and key names case-insensitive,
// blanks around names and values ignored, one pair of matching outer quotes removed from a value,
// ";" at the start of a line makes a comment, the first of duplicate sections and keys wins, CRLF or
// LF, with or without a UTF-8 BOM. Every call opens and closes the file; nothing is cached.
class IniFile {
public:
    explicit IniFile(const QString& path);

    // A file larger than this is not read: reads and writeStrings throw IniError instead (0 = no limit).
    void setMaxSize(qint64 bytes) { maxSize_ = bytes; }

    // defaultValue when the file, the section or the key is absent (or the file cannot be read).
    QString readString(const QString& section, const QString& key, const QString& defaultValue = {}) const;
    // Every key of a section by its lower-cased name, the first of duplicates winning; empty when the
    // file or the section is absent.
    QHash<QString, QString> readSection(const QString& section) const;

    // Sets key=value verbatim, keeping every other line, the line-ending style and the BOM. Creates
    // the folder and the file when needed and replaces the file atomically. Throws IniError.
    void writeString(const QString& section, const QString& key, const QString& value);
    // Sets several keys in one write: either all of them are written or the file stays as it was.
    void writeStrings(const QString& section, const QList<QPair<QString, QString>>& entries);
    // Writes a new file holding only this section with these keys, in place of whatever was there (a file
    // too large to read included), atomically. Throws IniError.
    void replace(const QString& section, const QList<QPair<QString, QString>>& entries);

private:
    QString path_;
    qint64 maxSize_ = 0;
};

} // namespace platform
