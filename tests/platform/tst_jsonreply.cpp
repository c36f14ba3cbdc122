/*
 * Checks the JSON reply parser and the nodes it hands out. Tables cover whole bodies with the
 * reason given for a bad one, typed reads of a single value, and paths into a sample reply;
 * separate tests cover held nodes and the wording of errors. A body is parsed into a JsonReply,
 * find or get walks a path to a JsonNode, and a typed read gives a value or throws JsonError. For
 * an absent step find returns a missing node while get throws, and a malformed path makes both
 * throw. The last test runs many paths and reads over a folder of sample files.
 */
#include "jsonreply.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <functional>

using platform::JsonError;
using platform::JsonNode;
using platform::JsonReply;

namespace {

// On a bad body this only logs the reason and returns null, because QVERIFY cannot be used in a
// function that returns a value. Callers must check the pointer before using it.
std::unique_ptr<JsonReply> parseOrFail(const QByteArray& body) {
    QString error;
    auto reply = JsonReply::parse(body, &error);
    if (!reply)
        qWarning("parse failed: %s", qUtf8Printable(error));
    return reply;
}

const QByteArray envelope = R"({"result":[{"type":"TRet","fields":{
    "Nome":"Jo\u00e3o","CodCarga":15,"Obs":null,"Vazio":{},
    "FItems":[{"fields":{"Cod":"A1","Qtd":2}},{"fields":{"Cod":"B2","Qtd":3}},null]}}]})";

} // namespace

class TestJsonReply : public QObject {
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void reads_data();
    void reads();
    void paths_data();
    void paths();
    void relativeReadsFromHeldNode();
    void errorTextsNameThePath();
    void corpusNeverCrashes();
};

// An invalid body's error says why, in the operator's language.
void TestJsonReply::parse_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("reason"); // empty: the body is valid

    // The reasons contain accented letters, so they are converted from UTF-8 rather than Latin-1.
    auto row = [](const char* name, const QByteArray& body, const char* reason) {
        QTest::newRow(name) << body << QString::fromUtf8(reason);
    };
    row("object", R"({"result":[true]})", "");
    row("array", "[]", "");
    row("lone number", " 42 ", "");
    row("lone text", R"("x")", "");
    row("lone null", "null", "");
    row("utf-8 bom", "\xEF\xBB\xBF{}", "");
    row("empty", "", "resposta vazia");
    // A body of blanks and line breaks counts as empty and gets the same reason as no bytes at
    // all.
    row("blank", " \r\n", "resposta vazia");
    row("truncated", R"({"result":[)", "lista sem fim");
    row("trailing garbage", "{} x", "há conteúdo depois do fim do documento");
    row("two values", "1 2", "valor inválido");
    // Must not be taken for a list: put between brackets, this text would read as the valid [1,2].
    row("two lone values in commas", "1,2", "valor inválido");
    row("html page", "<html><body>Erro</body></html>", "valor inválido");
    // The byte FF cannot occur anywhere in UTF-8, not even inside a quoted text.
    row("invalid utf-8", "[\"\xFF\"]", "texto em UTF-8 inválido");
    // Between brackets this would read as [1],[2], two lists side by side, and it must be refused
    // as it stands.
    row("bracket tricks", "1],[2", "valor inválido");
    row("unterminated text", R"({"a":"b)", "texto sem aspas de fechamento");
    row("missing colon", R"({"a" 1})", R"(falta ":" depois do nome)");
}

void TestJsonReply::parse() {
    QFETCH(QByteArray, body);
    QFETCH(QString, reason);

    const bool valid = reason.isEmpty();
    QString error;
    const auto reply = JsonReply::parse(body, &error);
    QCOMPARE(reply != nullptr, valid);
    // A valid body must leave the error text empty. For a bad one only the start is compared, so
    // the message may go on after the reason.
    if (valid)
        QVERIFY(error.isEmpty());
    else
        QVERIFY2(error.startsWith(QString::fromUtf8("JSON inválido: ") + reason), qPrintable(error));
    // The error pointer is optional: passing null must not break parsing, and a bad body must
    // still give no reply.
    QVERIFY(JsonReply::parse(body, nullptr) == nullptr || valid);
}

// Each read of the value at "v" in {"v": <json>}; an invalid expected QVariant means JsonError.
void TestJsonReply::reads_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("read");
    QTest::addColumn<QVariant>("expected");

    // A default QVariant is invalid, which no successful read in the table returns, so it can
    // stand for "throws". An empty QString is still a valid QVariant and remains an ordinary
    // expected value.
    const QVariant error;
    auto row = [](const char* name, const char* json, const char* read, QVariant expected) {
        QTest::newRow(name) << QByteArray(json) << QString::fromLatin1(read) << expected;
    };
    row("text: string", R"("abc")", "text", QString("abc"));
    row("text: empty string", R"("")", "text", QString(""));
    row("text: whole number", "15", "text", QString("15"));
    // A whole number reads the same however it was written, so 15.0 loses its fraction and matches
    // the row above.
    row("text: whole double", "15.0", "text", QString("15"));
    row("text: fraction", "1.5", "text", QString("1.5"));
    row("text: negative", "-0.25", "text", QString("-0.25"));
    // Large numbers are written out digit by digit, never with an exponent.
    row("text: 1e20 in full", "1e20", "text", QString("100000000000000000000"));
    // This is 2^53 + 1, which a double cannot hold: going through one would give 9007199254740992.
    // Whole numbers must therefore keep their own digits.
    row("text: beyond double precision", "9007199254740993", "text", QString("9007199254740993"));
    row("text: minus zero", "-0.0", "text", QString("0"));
    row("text: true", "true", "text", QString("true"));
    row("text: false", "false", "text", QString("false"));
    // A null is an error for a text read, not an empty text.
    row("text: null", "null", "text", error);
    row("text: object", "{}", "text", error);
    row("text: array", "[1]", "text", error);

    row("integer: number", "42", "integer", 42);
    row("integer: whole double", "42.0", "integer", 42);
    // Digits inside a text are accepted as an integer, with the same range as a real number.
    row("integer: text", R"("42")", "integer", 42);
    row("integer: negative text", R"("-5")", "integer", -5);
    row("integer: int max", "2147483647", "integer", 2147483647);
    // 2147483648 does not fit an int literal, so the minimum is formed as a long long and then
    // narrowed.
    row("integer: int min", "-2147483648", "integer", int(-2147483648LL));
    row("integer: over int max", "2147483648", "integer", error);
    row("integer: text over int max", R"("2147483648")", "integer", error);
    row("integer: fraction", "1.5", "integer", error);
    // The number is whole but far above 2147483647, so the range check must refuse it.
    row("integer: 1e12", "1e12", "integer", error);
    row("integer: word", R"("abc")", "integer", error);
    row("integer: decimal text", R"("1.5")", "integer", error);
    row("integer: empty text", R"("")", "integer", error);
    row("integer: null", "null", "integer", error);
    row("integer: boolean", "true", "integer", error);

    row("number: integer", "12", "number", 12.0);
    row("number: fraction", "12.5", "number", 12.5);
    row("number: text", R"("12.5")", "number", 12.5);
    // Only the dot is a decimal separator, whatever the language of the messages.
    row("number: comma text", R"("12,5")", "number", error);
    row("number: word", R"("abc")", "number", error);
    // Qt's own text conversion reads "inf" as infinity, but here it must be an error.
    row("number: infinite text", R"("inf")", "number", error);
    row("number: null", "null", "number", error);
    row("number: boolean", "false", "number", error);

    row("boolean: true", "true", "boolean", true);
    row("boolean: false", "false", "boolean", false);
    // Unlike the numeric reads, a boolean read converts nothing: "true" as text and the number 1
    // are both errors.
    row("boolean: text", R"("true")", "boolean", error);
    row("boolean: number", "1", "boolean", error);
    row("boolean: null", "null", "boolean", error);

    row("value: text", R"("x")", "value", QString("x"));
    row("value: whole number", "7", "value", 7);
    row("value: fraction", "1.5", "value", 1.5);
    // 3000000000 is above the largest int, 2147483647, so the value comes back as a double; the 7
    // above fits and comes back as an int.
    row("value: beyond int", "3000000000", "value", 3000000000.0);
    row("value: boolean", "true", "value", true);
    row("value: object", R"({"a":1})", "value", error);
    row("value: array", "[]", "value", error);

    row("count: array", "[1,2,3]", "count", 3);
    row("count: empty", "[]", "count", 0);
    // A null takes up a slot in the list, so this counts four entries, not three.
    row("count: nulls count too", R"([{"a":1},{"a":2},null,{"a":3}])", "count", 4);
    row("count: leading null", "[null,1]", "count", 2);
    // The count belongs to the node itself; a list inside an object does not make the object
    // countable.
    row("count: object", R"({"FItems":[]})", "count", error);
    row("count: text", R"("abc")", "count", error);
    row("count: null", "null", "count", error);
}

void TestJsonReply::reads() {
    QFETCH(QByteArray, json);
    QFETCH(QString, read);
    QFETCH(QVariant, expected);

    // The value is wrapped in an object so that a row can hold any kind of JSON and still be
    // reached by the name "v".
    const auto reply = parseOrFail("{\"v\":" + json + "}");
    QVERIFY(reply);
    const JsonNode node = reply->get("v");
    // Lets a row name its read as text. The lambdas run only when called, so a read that throws
    // does so inside the check that expects it.
    const QHash<QString, std::function<QVariant()>> reads{
        {"text", [&] { return QVariant(node.asText()); }},
        {"integer", [&] { return QVariant(node.asInteger()); }},
        {"number", [&] { return QVariant(node.asNumber()); }},
        {"boolean", [&] { return QVariant(node.asBoolean()); }},
        {"value", [&] { return node.asValue(); }},
        {"count", [&] { return QVariant(node.count()); }},
    };
    // A loader's reads of a field by its name: the same values and the same errors.
    const JsonNode root = reply->root();
    // Only these three reads have a form that takes a name, so rows for the others skip the second
    // comparison.
    const QHash<QString, std::function<QVariant()>> fieldReads{
        {"text", [&] { return QVariant(root.textOf("v")); }},
        {"integer", [&] { return QVariant(root.integerOf("v")); }},
        {"number", [&] { return QVariant(root.numberOf("v")); }},
    };
    // Looking up an unknown name in the const hash would give an empty function, and calling that
    // throws something other than JsonError. This catches a misspelt row first.
    QVERIFY(reads.contains(read));
    if (!expected.isValid()) {
        QVERIFY_THROWS_EXCEPTION(JsonError, reads[read]());
        if (fieldReads.contains(read))
            QVERIFY_THROWS_EXCEPTION(JsonError, fieldReads[read]());
        return;
    }
    const QVariant actual = reads[read]();
    // QVariant treats an int 7 and a double 7.0 as equal, so the type is compared separately.
    QCOMPARE(actual.metaType(), expected.metaType());
    QCOMPARE(actual, expected);
    if (fieldReads.contains(read)) {
        const QVariant byName = fieldReads[read]();
        QCOMPARE(byName.metaType(), expected.metaType());
        QCOMPARE(byName, expected);
    }
}

// Each path against the envelope: the text found, "missing", or "malformed".
void TestJsonReply::paths_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");

    QTest::newRow("field") << "result[0].fields.Nome" << QString::fromUtf8("João");
    QTest::newRow("list entry") << "result[0].fields.FItems[1].fields.Cod"
                                << "B2";
    QTest::newRow("index then field") << "result[0].type"
                                      << "TRet";
    QTest::newRow("absent key") << "result[0].fields.Nada"
                                << "missing";
    QTest::newRow("absent top") << "nope"
                                << "missing";
    QTest::newRow("index out of range") << "result[1]"
                                        << "missing";
    // Twenty nines overflow even a 64-bit integer. The path is still well formed, so the entry is
    // merely missing, and the index must not wrap round to a small one.
    QTest::newRow("huge index") << "result[99999999999999999999]"
                                << "missing";
    // FItems[2] is the null at the end of the list; walking on through a null finds nothing and is
    // not an error for find.
    QTest::newRow("null entry") << "result[0].fields.FItems[2].fields.Cod"
                                << "missing";
    QTest::newRow("name on a text") << "result[0].fields.Nome.x"
                                    << "missing";
    QTest::newRow("name on an array") << "result.x"
                                      << "missing";
    QTest::newRow("index on an object") << "result[0].fields[0]"
                                        << "missing";
    QTest::newRow("name on null") << "result[0].fields.Obs.x"
                                  << "missing";
    QTest::newRow("open bracket") << "result["
                                  << "malformed";
    QTest::newRow("word index") << "result[x]"
                                << "malformed";
    // Malformed rather than missing: an index is made of digits only, so the minus sign breaks the
    // path syntax.
    QTest::newRow("negative index") << "result[-1]"
                                    << "malformed";
    QTest::newRow("empty index") << "result[]"
                                 << "malformed";
    QTest::newRow("double dot") << "result..fields"
                                << "malformed";
    QTest::newRow("leading dot") << ".result"
                                 << "malformed";
    QTest::newRow("trailing dot") << "result[0]."
                                  << "malformed";
    QTest::newRow("stray close") << "result]"
                                 << "malformed";
    QTest::newRow("text after index") << "result[0]fields"
                                      << "malformed";
    // The whole path is checked even when its first step is absent, so a typing mistake shows up
    // whatever the reply contains.
    QTest::newRow("malformed after missing step") << "nope.a["
                                                  << "malformed";
}

void TestJsonReply::paths() {
    QFETCH(QString, path);
    QFETCH(QString, expected);

    const auto reply = parseOrFail(envelope);
    QVERIFY(reply);
    if (expected == "malformed") {
        QVERIFY_THROWS_EXCEPTION(JsonError, reply->find(path));
        QVERIFY_THROWS_EXCEPTION(JsonError, reply->get(path));
    } else if (expected == "missing") {
        // Here the two lookups differ: find reports the gap through the node, while get throws.
        QVERIFY(reply->find(path).isMissing());
        QVERIFY_THROWS_EXCEPTION(JsonError, reply->get(path));
    } else {
        QVERIFY(!reply->find(path).isMissing());
        QCOMPARE(reply->get(path).asText(), expected);
    }
}

void TestJsonReply::relativeReadsFromHeldNode() {
    auto reply = parseOrFail(envelope);
    QVERIFY(reply);
    const JsonNode list = reply->get("result[0].fields.FItems");
    QCOMPARE(list.count(), 3); // the trailing null slot is an entry too
    const JsonNode item = reply->get("result[0].fields.FItems[1].fields");
    QCOMPARE(item.get("Cod").asText(), "B2");
    // A path may start with an index when the node it is read from is a list.
    QCOMPARE(list.get("[0].fields.Qtd").asInteger(), 2);
    QVERIFY(item.find("Nada").isMissing());
    // A null that is present is found by get and answers isNull; an absent name, as in the check
    // above, is missing instead.
    QVERIFY(reply->get("result[0].fields.Obs").isNull());
    // An empty path leads back to the node itself.
    QCOMPARE(item.find("").get("Qtd").asInteger(), 3);

    // A held node keeps its part of the document alive.
    reply.reset();
    QCOMPARE(item.get("Qtd").asInteger(), 3);
}

void TestJsonReply::errorTextsNameThePath() {
    const auto reply = parseOrFail(envelope);
    QVERIFY(reply);
    const JsonNode item = reply->get("result[0].fields.FItems[0].fields");
    // Returns the message of a JsonError, or an empty text when nothing was thrown, so a read that
    // wrongly succeeds fails the comparison.
    auto messageOf = [](const std::function<void()>& read) {
        try {
            read();
        } catch (const JsonError& e) {
            return QString::fromUtf8(e.what());
        }
        return QString();
    };

    // The read is relative to item, yet the message gives the path from the root of the reply,
    // because a node remembers how it was reached.
    QCOMPARE(
        messageOf([&] { item.get("Preco"); }),
        QString::fromUtf8("Campo \"result[0].fields.FItems[0].fields.Preco\" não encontrado na resposta"));
    QCOMPARE(messageOf([&] { item.get("Preco[x]"); }),
             QString::fromUtf8("Caminho \"result[0].fields.FItems[0].fields.Preco[x]\" malformado"));
    // Each get adds its step to the path. The chain leaves out the inner "fields", so Preco is
    // looked for directly in FItems[0] and the message has to say so.
    const QString chained =
        messageOf([&] { reply->get("result[0]").get("fields").get("FItems[0]").get("Preco"); });
    QVERIFY2(chained.contains("\"result[0].fields.FItems[0].Preco\""), qPrintable(chained));
    // A step taken with at(1) appears in the path as [1], just as if it had been written in the
    // path text.
    const QString byIndex =
        messageOf([&] { reply->get("result[0].fields.FItems").at(1).get("fields").get("Preco"); });
    QVERIFY2(byIndex.contains("\"result[0].fields.FItems[1].fields.Preco\""), qPrintable(byIndex));
    // Reading by name must fail with the same words as get followed by the typed read, both for an
    // absent name and for a value of the wrong kind.
    QCOMPARE(messageOf([&] { item.textOf("Preco"); }), messageOf([&] { item.get("Preco"); }));
    QCOMPARE(messageOf([&] { item.integerOf("Cod"); }), messageOf([&] { item.get("Cod").asInteger(); }));
    // A path read by name walks as get does.
    QCOMPARE(reply->root().textOf("result[0].fields.FItems[1].fields.Cod"), QStringLiteral("B2"));
    // find itself does not throw here; the read on the missing node does, and its message still
    // names the path that was looked for.
    const QString missingRead = messageOf([&] { item.find("Preco").asText(); });
    QVERIFY2(missingRead.contains("result[0].fields.FItems[0].fields.Preco"), qPrintable(missingRead));
    // Cod holds "A1", and the message quotes that value beside its path.
    const QString wrongKind = messageOf([&] { item.get("Cod").asInteger(); });
    QCOMPARE(wrongKind,
             QString::fromUtf8(
                 "Valor de \"result[0].fields.FItems[0].fields.Cod\" não é um número inteiro: \"A1\""));
    const QString nullText = messageOf([&] { reply->get("result[0].fields.Obs").asText(); });
    QVERIFY2(nullText.contains("result[0].fields.Obs") && nullText.contains("nulo"), qPrintable(nullText));
}

// Files named ok-* must parse and bad-* must not; every read of every path on a parsed file must give
// a value or a JsonError, nothing else.
void TestJsonReply::corpusNeverCrashes() {
    const QDir corpus(QStringLiteral(JSON_CORPUS_DIR));
    const QFileInfoList files = corpus.entryInfoList(QDir::Files, QDir::Name);
    QVERIFY2(!files.isEmpty(), JSON_CORPUS_DIR);

    // A mix of paths that fit the usual reply shape, paths that fit other shapes, and ones that
    // step into the wrong kind of value.
    QStringList paths{"",
                      "result",
                      "result[0]",
                      "result[1]",
                      "result[0].fields",
                      "result[0].fields.FItems",
                      "result[0].fields.FItems[0].fields.X",
                      "result[0].fields.FItems[1].fields.X",
                      "result[0].fields.X",
                      "result[0][0]",
                      "[0]",
                      "[0].fields",
                      "error",
                      "a",
                      "a.FItems",
                      "a[0]",
                      "fields.FItems",
                      QString::fromUtf8("ã.b")};
    // Starts with one name and adds 999 more, which makes a path of 1000 steps.
    QString deep = "a";
    for (int level = 1; level < 1000; ++level)
        deep += ".a";
    // The second path goes one step further, to 1001, so both sides of that depth are tried.
    paths << deep << deep + ".a";
    for (int i = 0; i < 12; ++i)
        paths << QStringLiteral("result[%1]").arg(i) << QStringLiteral("a[%1]").arg(i);

    // The results are dropped on purpose, since this test looks only at how a read ends. Each
    // entry takes the node as an argument, so the same list serves all files and paths.
    const QList<std::function<void(const JsonNode&)>> reads{
        [](const JsonNode& n) { n.asText(); },   [](const JsonNode& n) { n.asInteger(); },
        [](const JsonNode& n) { n.asNumber(); }, [](const JsonNode& n) { n.asBoolean(); },
        [](const JsonNode& n) { n.asValue(); },  [](const JsonNode& n) { n.count(); },
        [](const JsonNode& n) { n.isNull(); },
    };

    for (const QFileInfo& info : files) {
        QFile file(info.filePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray body = file.readAll();
        QString error;
        const auto reply = JsonReply::parse(body, &error);
        const bool shouldParse = info.fileName().startsWith("ok-");
        QVERIFY2((reply != nullptr) == shouldParse, qPrintable(info.fileName() + ": " + error));
        if (!reply) {
            // A refused body must come with a reason, since that text is all the caller gets.
            QVERIFY2(!error.isEmpty(), qPrintable(info.fileName()));
            continue;
        }
        for (const QString& path : paths) {
            for (const auto& read : reads) {
                // Only JsonError is caught, so an exception of another type leaves the loop and
                // fails the test.
                try {
                    read(reply->find(path));
                    read(reply->get(path));
                } catch (const JsonError&) {
                }
            }
        }
        // Checks the value as well for this one file: following "a" a thousand times must arrive
        // at the number 1, so depth alone must not cut the walk short.
        if (info.fileName() == "ok-deep-1000.json")
            QCOMPARE(reply->get(deep).asInteger(), 1);
    }
}

QTEST_GUILESS_MAIN(TestJsonReply)
#include "tst_jsonreply.moc"
