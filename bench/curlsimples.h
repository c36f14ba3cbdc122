#pragma once

#include <QByteArray>
#include <QList>

namespace bench {

// The baseline of the label benchmarks: one GET on a fresh libcurl handle with nothing around it (no
// time limits, no size limit, no abort check, no JSON). True when a 200 came back.
bool getSimples(const QByteArray& url);

// Every URL once, by `simultaneos` threads that each take the next one: the bare form of the
// client's worker pool. Returns how many came back with 200.
int getsSimultaneos(const QList<QByteArray>& urls, int simultaneos);

} // namespace bench
