#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace bench {

// A warehouse server in the benchmark's own process, on 127.0.0.1 (any free port), for the label
// benchmarks: it answers "/datasnap/rest/TSMExpedicao/<method>/<segments...>" with what the given
// function makes of the method and the decoded path segments, and counts how often each label
// (a segment the function names) was asked for, so a run can prove none was lost or sent twice.
class ServidorDeLeituras {
public:
    struct Resposta {
        QByteArray corpo;
        QString etiqueta; // counted; empty for a call that is not a label read
    };
    using Responder = std::function<Resposta(const QString& metodo, const QStringList& segmentos)>;

    explicit ServidorDeLeituras(Responder responder);
    ~ServidorDeLeituras();

    QByteArray baseUrl() const; // "http://127.0.0.1:PORT"
    // How many times each label was asked for since the last esquecerContagem().
    QHash<QString, int> contagem() const;
    void esquecerContagem();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace bench
