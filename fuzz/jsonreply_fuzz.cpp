// Feeds arbitrary bytes to the reply reader: the part before the first NUL byte is the reply body,
// every NUL-separated part after it a path to read. Every node the document holds is also reached by
// the path a loader would write for it, and read in every kind. A read may refuse with JsonError;
// anything else escaping, a crash, or a wrong answer to a well-formed path is a finding.
#include "jsonreply.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using platform::JsonError;
using platform::JsonNode;
using platform::JsonReply;

namespace {

// Stops the run with a message: libFuzzer saves the input that led here.
[[noreturn]] void finding(const char* what, const QString& detail) {
    std::fprintf(stderr, "finding: %s: %s\n", what, qPrintable(detail.left(200)));
    std::abort();
}

template <typename Read> void tryRead(Read read) {
    try {
        read();
    } catch (const JsonError& error) {
        if (error.what()[0] == '\0')
            finding("JsonError without a text", {});
    }
}

void readEveryKind(const JsonNode& node) {
    (void)node.isMissing();
    (void)node.isNull();
    (void)node.path();
    tryRead([&] { (void)node.asText(); });
    tryRead([&] { (void)node.asInteger(); });
    tryRead([&] { (void)node.asNumber(); });
    tryRead([&] { (void)node.asBoolean(); });
    tryRead([&] { (void)node.asValue(); });
    tryRead([&] { (void)node.count(); });
    for (int index : {-1, 0, 1, 1 << 30})
        (void)node.at(index).isMissing();
}

void readPath(const JsonReply& reply, const QString& path) {
    tryRead([&] { readEveryKind(reply.find(path)); });
    tryRead([&] { readEveryKind(reply.get(path)); });
}

bool plainName(const QString& key) {
    return !key.isEmpty() && !key.contains(QLatin1Char('.')) && !key.contains(QLatin1Char('[')) &&
           !key.contains(QLatin1Char(']'));
}

// Walks the document as QJsonDocument sees it and reads each node through the reply by the path a
// loader would write. A path made only of plain names and indexes must find its node.
// Every read kind is tried on the first nodes only: a refused read throws, and a throw under
// AddressSanitizer clears the whole stack's shadow, so thousands per input would leave the fuzzer
// little time for anything else.
// A node is looked up from the root, so a deep document costs the square of its depth: deeper nodes
// than this are left to the paths given with the input.
constexpr int nodesWalked = 1024;
constexpr int nodesReadEveryWay = 16;
constexpr int depthWalked = 48;

void walk(const JsonReply& reply, const QJsonValue& value, const QString& path, bool plain, int& budget,
          int depth = 0) {
    if (--budget < 0 || depth > depthWalked)
        return;
    if (!path.isEmpty()) {
        const JsonNode found = [&] {
            try {
                return reply.find(path);
            } catch (const JsonError&) {
                if (plain)
                    finding("well-formed path refused", path);
                return JsonNode();
            }
        }();
        if (plain && found.isMissing())
            finding("well-formed path not found", path);
        if (budget > nodesWalked - nodesReadEveryWay)
            readEveryKind(found);
    }
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end() && budget > 0; ++it) {
            const QString key = it.key();
            walk(reply, it.value(), path.isEmpty() ? key : path + QLatin1Char('.') + key,
                 plain && plainName(key), budget, depth + 1);
        }
    } else if (value.isArray()) {
        const QJsonArray array = value.toArray();
        for (qsizetype i = 0; i < array.size() && budget > 0; ++i)
            walk(reply, array.at(i), path + QStringLiteral("[%1]").arg(i), plain, budget, depth + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const QList<QByteArray> parts = input.split('\0');
    const QByteArray body(parts.front()); // a deep copy: the reply may keep pieces of it

    QString error;
    const std::unique_ptr<JsonReply> reply = JsonReply::parse(body, &error);
    if (!reply) {
        if (error.isEmpty())
            finding("refused without a reason", QString::fromUtf8(body.left(80)));
        return 0;
    }

    // The paths the loaders read most, and malformed ones.
    static const QStringList fixedPaths{"result[0].fields.FItems[0].fields.X",
                                        "result[0].fields.FCount",
                                        "error",
                                        "[0][0]",
                                        "a.b[2147483648]",
                                        "a..b",
                                        "a[",
                                        ".a"};
    for (const QString& path : fixedPaths)
        tryRead([&] { readEveryKind(reply->find(path)); });
    for (qsizetype i = 1; i < parts.size(); ++i)
        readPath(*reply, QString::fromUtf8(parts[i]));

    // The root as a JSON document sees it: parse() takes a lone value too, which Qt's document does not.
    const QJsonDocument document = QJsonDocument::fromJson(body);
    int budget = nodesWalked;
    if (document.isObject())
        walk(*reply, document.object(), {}, true, budget);
    else if (document.isArray())
        walk(*reply, document.array(), {}, true, budget);
    return 0;
}
