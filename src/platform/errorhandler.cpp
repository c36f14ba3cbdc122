/*
 * Ends exceptions in a warning box or a log line: guarded() passes whatever its handler throws to
 * handleException(), while logFailure() writes to the log without a box.
 */
#include "errorhandler.h"

#include "dialogs.h"

#include <QString>

#include <stdexcept>

namespace platform {

void handleException(std::exception_ptr e) {
    QString text;
    try {
        // Rethrowing a null exception_ptr is undefined, so null skips this and gets the generic
        // text below.
        if (e)
            std::rethrow_exception(e);
    } catch (const std::exception& error) {
        text = QString::fromUtf8(error.what());
    } catch (...) {
        text = QStringLiteral("Ocorreu um erro inesperado.");
    }
    if (text.isEmpty())
        text = QStringLiteral("Ocorreu um erro inesperado.");
    // Showing the box can throw as well; the text then goes to the log instead of escaping to the
    // caller.
    try {
        showWarning(text);
    } catch (const std::exception& error) {
        qWarning("Could not show an error message (%s): %s", error.what(), qUtf8Printable(text));
    } catch (...) {
        qWarning("Could not show an error message: %s", qUtf8Printable(text));
    }
}

void guarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (...) {
        handleException(std::current_exception());
    }
}

void logFailure(const char* what, const std::function<void()>& work) {
    try {
        work();
    } catch (const std::exception& error) {
        qWarning("%s: %s", what, error.what());
    } catch (...) {
        qWarning("%s: an exception of unknown type", what);
    }
}

} // namespace platform
