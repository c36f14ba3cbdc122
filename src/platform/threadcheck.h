#pragma once

#include "guithread.h"

#include <QString>

namespace platform {

// Ends the program with a message naming what was touched (e.g. "table t") and the operation.
[[noreturn]] void touchedOffGuiThread(const QString& what, const char* operation);

} // namespace platform

// Tables are shared by views and handlers without any locking, so they belong to the GUI thread. In
// builds with thread checks a call from another thread stops the program at the call, where the fault
// is still easy to find; otherwise the check is not compiled at all. `what` is evaluated only when the
// check fails.
#ifdef COLETOR_THREAD_CHECKS
#define COLETOR_GUI_THREAD_ONLY(what, operation)                                                             \
    do {                                                                                                     \
        if (!::platform::isGuiThread())                                                                      \
            ::platform::touchedOffGuiThread(what, operation);                                                \
    } while (false)
#else
#define COLETOR_GUI_THREAD_ONLY(what, operation)                                                             \
    do {                                                                                                     \
    } while (false)
#endif
