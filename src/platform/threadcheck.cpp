#include "threadcheck.h"

#include <QtGlobal>

namespace platform {

void touchedOffGuiThread(const QString& what, const char* operation) {
    qFatal("%s: %s called off the GUI thread; tables belong to the GUI thread (hand the work over with "
           "runOnGuiThread or Worker::Synchronize)",
           qUtf8Printable(what), operation);
}

} // namespace platform
