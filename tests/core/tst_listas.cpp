// How many entries a reply's list holds: FCount when given, else up to the trailing null slots.
#include "jsonreply.h"
#include "listas.h"

#include <QTest>

class TstListas : public QObject {
    Q_OBJECT

private slots:
    void tamanho_data() {
        QTest::addColumn<QByteArray>("lista"); // the list's "fields" object
        QTest::addColumn<int>("tamanho");      // -1: malformed
        // FCount wins over the array's length: four slots, of which two are counted, give 2.
        QTest::newRow("FCount") << QByteArray(R"({"FCount":2,"FItems":[{"a":1},{"a":2},null,null]})") << 2;
        QTest::newRow("FCount zero, só vagas") << QByteArray(R"({"FCount":0,"FItems":[null,null]})") << 0;
        // Only the nulls at the end are dropped: four slots less one trailing null give 3.
        QTest::newRow("sem FCount: até as vagas do fim")
            << QByteArray(R"({"FItems":[{"a":1},{"a":2},{"a":3},null]})") << 3;
        QTest::newRow("sem FCount, sem vagas") << QByteArray(R"({"FItems":[{"a":1}]})") << 1;
        QTest::newRow("vazia") << QByteArray(R"({"FItems":[]})") << 0;
        // The last null is a free slot, but the one at index 1 has an entry after it. Skipping it
        // or stopping there would hide a damaged list, so it is an error.
        QTest::newRow("nulo no meio, sem FCount")
            << QByteArray(R"({"FItems":[{"a":1},null,{"a":3},null]})") << -1;
        QTest::newRow("nulo entre os contados")
            << QByteArray(R"({"FCount":3,"FItems":[{"a":1},null,{"a":3}]})") << -1;
        // Five entries are announced and one is present; trusting the count would send a caller's
        // loop past the end.
        QTest::newRow("FCount além dos itens") << QByteArray(R"({"FCount":5,"FItems":[{"a":1}]})") << -1;
        QTest::newRow("FCount negativo") << QByteArray(R"({"FCount":-1,"FItems":[]})") << -1;
        QTest::newRow("sem FItems") << QByteArray(R"({"FCount":0})") << -1;
    }

    void tamanho() {
        QFETCH(QByteArray, lista);
        QFETCH(int, tamanho);
        QString erro;
        // The row's text becomes the value of L's "fields"; the tail closes L, the outer fields,
        // the result item, the array and the root.
        const auto resposta =
            platform::JsonReply::parse(R"({"result":[{"fields":{"L":{"fields":)" + lista + "}}}]}", &erro);
        // A typing mistake in a row's JSON stops here, so it cannot pass for the JsonError that
        // the -1 rows expect.
        QVERIFY2(resposta, qPrintable(erro));
        const platform::JsonNode campos = resposta->get(QStringLiteral("result[0].fields.L.fields"));
        if (tamanho < 0)
            QVERIFY_THROWS_EXCEPTION(platform::JsonError, tamanhoDaLista(campos));
        else
            QCOMPARE(tamanhoDaLista(campos), tamanho);
    }
};

QTEST_GUILESS_MAIN(TstListas)
#include "tst_listas.moc"
