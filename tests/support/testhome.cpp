/*
 * Swaps three environment variables for the life of an object: the constructor records them before
 * writing, and the destructor puts each back or unsets it.
 */
#include "testhome.h"

#include <QDir>

#include <stdexcept>

namespace testsupport {

TestHome::TestHome() {
    if (!dir_.isValid())
        throw std::runtime_error("TestHome: cannot create a temporary folder");
    // The wasSet flag tells an unset variable from an empty one, since qgetenv gives an empty
    // array for both.
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DOCUMENTS_DIR"})
        saved_.append({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
    const QByteArray home = QFile::encodeName(dir_.path());
    qputenv("HOME", home);
    qputenv("XDG_CONFIG_HOME", home + "/.config");
    qunsetenv("XDG_DOCUMENTS_DIR");
}

TestHome::~TestHome() {
    for (const Saved& saved : saved_) {
        if (saved.wasSet)
            qputenv(saved.name, saved.value);
        else
            qunsetenv(saved.name);
    }
}

QString TestHome::path() const {
    return dir_.path();
}

QString TestHome::documentsPath() const {
    return QDir(dir_.path()).filePath(QStringLiteral("Documents"));
}

} // namespace testsupport
