#pragma once

// What the benchmarks share: a clock, the statistics of a sample, and the report line that puts a
// figure beside its baseline from the same run.

#include <QList>

#include <chrono>

namespace bench {

using Relogio = std::chrono::steady_clock;

inline double msDesde(Relogio::time_point inicio) {
    return std::chrono::duration<double, std::milli>(Relogio::now() - inicio).count();
}

// The value below which p percent of the sample lies (nearest rank); 0 for an empty sample.
double percentil(QList<double> amostra, double p);
inline double mediana(const QList<double>& amostra) {
    return percentil(amostra, 50);
}

// "figure  value unit | baseline  value unit | ratio | goal", one line, aligned with the others.
void relatar(const char* figura, double valor, const char* baseline, double valorBaseline,
             const char* unidade, const char* meta);
// A figure that has a goal of its own but no baseline.
void relatar(const char* figura, double valor, const char* unidade, const char* meta);

} // namespace bench
