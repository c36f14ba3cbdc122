// How long reading a large reply takes, resolving every path from the root against reading each
// entry's fields from a node held for its prefix. Reports medians and their ratio.
#include "jsonreply.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int Entries = 10000;
const char* const Fields[] = {"CodTransf", "BNI_IDMOV", "Emb_Codigo", "CodItem", "NomeItem", "Verificado"};

// Each entry's two numbers come from its index, so the first holds 90000 and 500000 and the last
// 99999 and 509999. The string appended at the end closes, innermost first, the arrays and objects
// the opening string left open, so the two must change together.
QByteArray largeReply() {
    QByteArray body = R"({"result":[{"fields":{"ListaEtiquetas":{"fields":{"FItems":[)";
    for (int i = 0; i < Entries; ++i) {
        if (i > 0)
            body += ',';
        body +=
            QStringLiteral(R"({"fields":{"CodTransf":"7001","BNI_IDMOV":%1,"Emb_Codigo":%2,)"
                           R"("CodItem":"1005","NomeItem":"ASA DE FRANGO CONGELADA","Verificado":"Não"}})")
                .arg(90000 + i)
                .arg(500000 + i)
                .toUtf8();
    }
    return body + "]}}}}]}";
}

// Sorts the run times and takes the middle one, index 4 of the default 9, so a stray slow run does
// not shift the figure. An even count gives the upper of the two middle times; repeats must be at
// least 1.
double medianMs(const std::function<void()>& run, int repeats = 9) {
    std::vector<double> times;
    for (int r = 0; r < repeats; ++r) {
        QElapsedTimer timer;
        timer.start();
        run();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main() {
    QString error;
    const auto reply = platform::JsonReply::parse(largeReply(), &error);
    if (!reply) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const QString list = QStringLiteral("result[0].fields.ListaEtiquetas.fields.FItems");
    // Summing the text lengths gives the reads a visible result, so the compiler cannot drop the
    // timed loops.
    qsizetype sink = 0;

    const double fromRoot = medianMs([&] {
        for (int i = 0; i < Entries; ++i)
            for (const char* field : Fields)
                sink += reply->get(list + QStringLiteral("[%1].fields.").arg(i) + QLatin1String(field))
                            .asText()
                            .size();
    });
    const double fromPrefix = medianMs([&] {
        for (int i = 0; i < Entries; ++i) {
            // The path to the entry is resolved once here, and the six reads below start from it.
            const platform::JsonNode entry = reply->get(list + QStringLiteral("[%1].fields").arg(i));
            for (const char* field : Fields)
                sink += entry.get(QLatin1String(field)).asText().size();
        }
    });

    // 60,000, the reads in one run of one side; sink adds up both sides over all their repeats.
    const int reads = Entries * int(std::size(Fields));
    std::printf("%d field reads (sink %lld)\n", reads, static_cast<long long>(sink));
    std::printf("median, every path from the root: %8.2f ms\n", fromRoot);
    std::printf("median, fields of a held entry:   %8.2f ms\n", fromPrefix);
    std::printf("ratio root/held: %.1fx\n", fromRoot / fromPrefix);
    return 0;
}
