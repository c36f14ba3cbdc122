#pragma once

#include "jsonreply.h"

#include <QtGlobal>

#include <memory>

namespace testsupport {

// A reply a test wrote by hand; a fixture that is not JSON is the test's own mistake.
inline std::unique_ptr<platform::JsonReply> json(const QByteArray& texto) {
    QString erro;
    auto resposta = platform::JsonReply::parse(texto, &erro);
    if (!resposta)
        qFatal("bad fixture: %s", qPrintable(erro));
    return resposta;
}

} // namespace testsupport
