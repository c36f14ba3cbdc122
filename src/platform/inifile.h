#pragma once

#include <QString>

#include <stdexcept>

namespace platform {

// A write to the file failed; the text says why.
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

    // defaultValue when the file, the section or the key is absent (or the file cannot be read).
    QString readString(const QString& section, const QString& key, const QString& defaultValue = {}) const;

    // Sets key=value verbatim, keeping every other line, the line-ending style and the BOM. Creates
    // the folder and the file when needed and replaces the file atomically. Throws IniError.
    void writeString(const QString& section, const QString& key, const QString& value);

private:
    QString path_;
};

} // namespace platform
