/*
 * Checks an HTTP GET helper and a path-escaping helper over real local connections, then checks
 * the fake server those checks lean on. A test that needs a server starts its own, sets up the
 * replies before the request that uses them, calls httpGet and compares both the result and what
 * the server recorded. Requests that must overlap run on jthreads, and their results are read only
 * after a join.
 */
#include "httpget.h"

#include "fakeserver.h"
#include "rawhttprecorder.h"

#include <QTest>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

using platform::escapePathSegment;
using platform::httpGet;
using platform::HttpResult;
using testsupport::FakeServer;
using testsupport::ReplyGate;

class TestHttpGet : public QObject {
    Q_OBJECT

private slots:
    void completedTransfers_data();
    void completedTransfers();
    void transportFailures_data();
    void transportFailures();
    void escapedSegmentsArriveIntact();
    void pathIsSentAsGiven();
    void escapeTable_data();
    void escapeTable();
    void serverAnswersDelayedRequestsTogether();
    void serverQueuedAnswers();
    void serverHoldsAnAnswerUntilReleased();
    void serverEndCutsShortAHeldAnswer();
};

void TestHttpGet::completedTransfers_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");

    QTest::newRow("200") << 200 << QByteArray(R"({"result":[true]})");
    QTest::newRow("500 keeps its body") << 500 << QByteArray(R"({"error":"Falha no servidor"})");
    // An error status is still a finished transfer, so this row and the 500 row must come back
    // with transferOk set.
    QTest::newRow("404 empty") << 404 << QByteArray();
    // The explicit length 4 keeps the zero byte and what follows it; without it the literal would
    // end at the zero and the body would be just "a".
    QTest::newRow("binary body") << 200 << QByteArray("a\0b\xFF", 4);
}

void TestHttpGet::completedTransfers() {
    QFETCH(int, status);
    QFETCH(QByteArray, body);

    FakeServer server;
    server.reply("/datasnap/rest/TSMExpedicao/", status, body);
    // The reply was set for a prefix, and the request goes on past it with fsLogin/ana; the server
    // answers by prefix but records the full path.
    const HttpResult result = httpGet(server.baseUrl() + "/datasnap/rest/TSMExpedicao/fsLogin/ana");
    QVERIFY2(result.transferOk, qPrintable(result.error));
    QCOMPARE(result.status, long(status));
    QCOMPARE(result.body, body);
    QVERIFY(result.error.isEmpty());
    // Comparing the whole list also shows that one call made exactly one request.
    QCOMPARE(server.paths(), QStringList{"/datasnap/rest/TSMExpedicao/fsLogin/ana"});
}

void TestHttpGet::transportFailures_data() {
    QTest::addColumn<QByteArray>("url");

    int closedPort = 0;
    {
        // The server picks a port and gives it up at the end of the block, so the "refused" row
        // points at a port where nothing should be listening any more.
        FakeServer gone;
        closedPort = gone.port();
    }
    QTest::newRow("refused") << "http://127.0.0.1:" + QByteArray::number(closedPort) + "/datasnap/rest/x";
    QTest::newRow("no base address") << QByteArray("/datasnap/rest/TSMExpedicao/fsLogin");
    QTest::newRow("unknown scheme") << QByteArray("gopherx://127.0.0.1/x");
}

void TestHttpGet::transportFailures() {
    QFETCH(QByteArray, url);

    const HttpResult result = httpGet(url);
    QVERIFY(!result.transferOk);
    // No HTTP status was received, so it stays 0 and error carries the reason instead.
    QCOMPARE(result.status, 0L);
    QVERIFY(result.body.isEmpty());
    QVERIFY(!result.error.isEmpty());
}

void TestHttpGet::escapedSegmentsArriveIntact() {
    FakeServer server;
    server.reply("/m/", 200, "ok");
    // The slash inside the first text becomes %2F, so "a b/ã" stays one segment and "-5" stays the
    // second. An unescaped slash would turn two parameters into three.
    const QByteArray url = server.baseUrl() + "/m/" + escapePathSegment(QString::fromUtf8("a b/ã")) + "/" +
                           escapePathSegment("-5");
    QCOMPARE(httpGet(url).body, QByteArray("ok"));
    QCOMPARE(server.paths(), QStringList{"/m/a%20b%2F%C3%A3/-5"});
}

// Dots, doubled slashes and escaped dots reach the server untouched: libcurl would otherwise resolve
// them, and a parameter would vanish or shift.
void TestHttpGet::pathIsSentAsGiven() {
    // The raw request line is compared because it shows the path just as the client sent it.
    testsupport::RawHttpRecorder server;
    QVERIFY2(httpGet(server.baseUrl() + "/m/./x/../y//z/%2e/%2E%2E/").transferOk, "no reply");
    QCOMPARE(server.requestLines(), QList<QByteArray>{"GET /m/./x/../y//z/%2e/%2E%2E/ HTTP/1.1"});
}

void TestHttpGet::escapeTable_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("escaped");

    QTest::newRow("unreserved unchanged") << "AZaz09-._~" << QByteArray("AZaz09-._~");
    QTest::newRow("space") << "a b" << QByteArray("a%20b");
    QTest::newRow("slash") << "1/2" << QByteArray("1%2F2");
    // Each UTF-8 byte is escaped by itself: ã gives two groups and € gives three.
    QTest::newRow("non-ascii as utf-8") << QString::fromUtf8("ã€") << QByteArray("%C3%A3%E2%82%AC");
    QTest::newRow("reserved") << "?#%&+=:@" << QByteArray("%3F%23%25%26%2B%3D%3A%40");
    QTest::newRow("empty") << "" << QByteArray();
    // Only dots would read as "this folder" or "the folder above" to anything that resolves the path.
    QTest::newRow("dot") << "." << QByteArray("%2E");
    QTest::newRow("two dots") << ".." << QByteArray("%2E%2E");
    QTest::newRow("three dots") << "..." << QByteArray("%2E%2E%2E");
    // One character other than a dot is enough to leave the dots as they are.
    QTest::newRow("dots with more") << "..a" << QByteArray("..a");
}

void TestHttpGet::escapeTable() {
    QFETCH(QString, text);
    QFETCH(QByteArray, escaped);
    QCOMPARE(escapePathSegment(text), escaped);
}

// Replies delayed on the server must not hold up each other: ten slow requests all arrive at once.
void TestHttpGet::serverAnswersDelayedRequestsTogether() {
    FakeServer server;
    server.reply("/slow/", 200, "late", 3000);
    constexpr int requests = 10;
    // Sized before the threads start and not resized afterwards, so each client can write its own
    // slot without a lock.
    std::vector<HttpResult> results(requests);
    // Declared after server and results, so the threads are joined before either is destroyed.
    std::vector<std::jthread> clients; // joined on every way out
    for (int i = 0; i < requests; ++i) {
        // The index is captured by value because the loop goes on changing i while the threads
        // run.
        clients.emplace_back(
            [&, i] { results[size_t(i)] = httpGet(server.baseUrl() + "/slow/" + QByteArray::number(i)); });
    }
    // With a 3000 ms delay per reply, a server that took one request at a time would have seen
    // only the first by the 2000 ms limit. All ten must be counted before any reply is due.
    QTRY_COMPARE_WITH_TIMEOUT(server.requestCount(), requests, 2000);
    for (std::jthread& client : clients)
        client.join();
    for (const HttpResult& result : results) {
        QVERIFY2(result.transferOk, qPrintable(result.error));
        QCOMPARE(result.body, QByteArray("late"));
    }
}

void TestHttpGet::serverQueuedAnswers() {
    FakeServer server;
    // The prefixes go in from short to long, so a lookup that stopped at the first match would
    // answer "prefix" to /a/b/c and /a/b/x as well.
    server.reply("/a", 200, "prefix");
    server.reply("/a/b", 200, "longer prefix");
    server.reply("/a/b/c", 200, "exact");
    // Queued replies are used once each and in order, ahead of the standing one: /q gives 500,
    // then "second", then the standing reply from there on.
    server.enqueueReply("/q", 500, "first");
    server.enqueueReply("/q", 200, "second");
    server.reply("/q", 200, "standing");
    server.reply("/q", 200, "standing replaced");

    QCOMPARE(httpGet(server.baseUrl() + "/a/b/c").body, QByteArray("exact"));
    QCOMPARE(httpGet(server.baseUrl() + "/a/b/x").body, QByteArray("longer prefix"));
    QCOMPARE(httpGet(server.baseUrl() + "/a/x").body, QByteArray("prefix"));
    QCOMPARE(httpGet(server.baseUrl() + "/b").status, 404L);
    QCOMPARE(httpGet(server.baseUrl() + "/q").status, 500L);
    QCOMPARE(httpGet(server.baseUrl() + "/q").body, QByteArray("second"));
    QCOMPARE(httpGet(server.baseUrl() + "/q").body, QByteArray("standing replaced"));
    // The request answered with 404 is counted too.
    QCOMPARE(server.requestCount(), 7);
    server.clearRequests();
    QCOMPARE(server.paths(), QStringList());
}

// A held answer waits for its release while other requests are answered; it is used once.
void TestHttpGet::serverHoldsAnAnswerUntilReleased() {
    FakeServer server;
    server.reply("/free", 200, "free");
    server.reply("/held", 200, "standing");
    ReplyGate gate = server.holdReply("/held", 200, "held");
    QVERIFY(!gate.arrived());

    // Atomic because this thread reads it while the client may be writing it; held is a plain
    // object and may be read only after the join.
    std::atomic<bool> answered{false};
    HttpResult held;
    std::jthread client([&] {
        held = httpGet(server.baseUrl() + "/held");
        answered = true;
    });
    // Without this wait the gate could be asked before the request had reached the server.
    QVERIFY(server.waitForRequests(1));
    QVERIFY(gate.arrived());
    QCOMPARE(httpGet(server.baseUrl() + "/free").body, QByteArray("free"));
    QVERIFY(!answered);

    gate.release();
    client.join();
    QVERIFY2(held.transferOk, qPrintable(held.error));
    QCOMPARE(held.body, QByteArray("held"));
    QCOMPARE(httpGet(server.baseUrl() + "/held").body, QByteArray("standing"));
    // Released before its request comes, the answer goes at once.
    server.holdReply("/held", 200, "released early").release();
    QCOMPARE(httpGet(server.baseUrl() + "/held").body, QByteArray("released early"));
    // A request is recorded when it arrives, not when it is answered, so the held one comes before
    // /free.
    QCOMPARE(server.paths(), QStringList({"/held", "/free", "/held", "/held"}));
}

// A test that ends with an answer still held must not wait for a release that never comes, and the
// client must not take the dropped answer for a reply.
void TestHttpGet::serverEndCutsShortAHeldAnswer() {
    HttpResult result;
    // Declared outside the block so that the server is destroyed while the client still waits, and
    // after result so that result outlives the thread.
    std::jthread client;
    {
        FakeServer server;
        server.holdReply("/held", 200, "never sent");
        // The address is built on this thread and moved into the lambda, so the client never
        // touches the server object that is about to go away.
        client = std::jthread([&result, url = server.baseUrl() + "/held"] { result = httpGet(url); });
        // The request must have arrived first; otherwise a refused connection could make the
        // checks below pass without any held answer being dropped.
        QVERIFY(server.waitForRequests(1));
    }
    client.join();
    QVERIFY(!result.transferOk);
    QVERIFY(result.body.isEmpty());
}

// The class is declared in a .cpp file, so the moc output has to be included after it for its
// slots to be found.
QTEST_GUILESS_MAIN(TestHttpGet)
#include "tst_httpget.moc"
