/*
 * Sorts a sample to pick its percentile and prints figures in fixed-width columns, flushing after
 * each line.
 */
#include "medidas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace bench {

double percentil(QList<double> amostra, double p) {
    if (amostra.isEmpty())
        return 0;
    std::sort(amostra.begin(), amostra.end());
    // Ranks count from 1 and indexes from 0: the median of 11 values is at ceil(5.5) - 1 = 5, that
    // of 10 at 4, the lower middle one. For p = 0 this gives -1, which the clamp raises to 0.
    const auto posicao = qsizetype(std::ceil(p / 100.0 * double(amostra.size()))) - 1;
    return amostra.at(std::clamp<qsizetype>(posicao, 0, amostra.size() - 1));
}

void relatar(const char* figura, double valor, const char* baseline, double valorBaseline,
             const char* unidade, const char* meta) {
    std::printf("  %-34s %9.3f %-3s | %-26s %9.3f %-3s | ratio %5.2fx | goal %s\n", figura, valor, unidade,
                baseline, valorBaseline, unidade, valorBaseline > 0 ? valor / valorBaseline : 0.0, meta);
    std::fflush(stdout);
}

void relatar(const char* figura, double valor, const char* unidade, const char* meta) {
    std::printf("  %-34s %9.3f %-3s | %-26s %9s %-3s | %12s | goal %s\n", figura, valor, unidade, "", "", "",
                "", meta);
    std::fflush(stdout);
}

} // namespace bench
