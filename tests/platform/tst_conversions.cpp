/*
 * Checks the conversions between text, numbers and dates, and the number patterns, against the
 * default QLocale. In the table-driven tests a _data() function fills named rows and the function
 * of the same name runs once per row, comparing one call with the expected result. The default
 * locale is shared by the whole process, so it is set to Brazilian Portuguese before each run, and
 * the tests that need another one change it themselves. An invalid QVariant or QDate in a row
 * stands for text that must be refused.
 */
#include "conversions.h"
#include "displayformat.h"

#include <QLocale>
#include <QTest>

#include <cmath>

using namespace platform;

class TestConversions : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before each data row as well, so a row that switches to the American
    // locale does not affect the one after it.
    void init() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }

    void textCutAtByteLimit_data();
    void textCutAtByteLimit();
    void textToInteger_data();
    void textToInteger();
    void numberText_data();
    void numberText();
    void dateSerials();
    void todayWhereTheDeviceIs();
    void textToDate_data();
    void textToDate();
    void displayFormats_data();
    void displayFormats();
    void textsFollowLocale();
};

void TestConversions::textCutAtByteLimit_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stored");

    const QString emoji = QString::fromUtf8("\xF0\x9F\x93\xA6"); // 4 bytes, two UTF-16 units
    QTest::newRow("fits") << 5 << "abcde"
                          << "abcde";
    QTest::newRow("ascii cut") << 5 << "abcdef"
                               << "abcde";
    // abc and the two bytes of ã make 5, so at 4 the whole character goes and 3 bytes remain.
    QTest::newRow("2-byte char straddles") << 4 << QString::fromUtf8("abcã") << "abc";
    QTest::newRow("2-byte char fits") << 5 << QString::fromUtf8("abcãd") << QString::fromUtf8("abcã");
    QTest::newRow("3-byte char straddles") << 4 << QString::fromUtf8("ab€") << "ab";
    QTest::newRow("3-byte char fits") << 5 << QString::fromUtf8("ab€x") << QString::fromUtf8("ab€");
    // Three letters and the 4-byte emoji make 7; at 6 the emoji goes as a whole, with no half of
    // its surrogate pair left behind.
    QTest::newRow("emoji straddles") << 6 << "abc" + emoji << "abc";
    QTest::newRow("emoji fits") << 7 << "abc" + emoji + "d"
                                << "abc" + emoji;
    // A size of 0 means no limit, not an empty result.
    QTest::newRow("unlimited") << 0 << QString(6000, 'x') << QString(6000, 'x');
    const QString message = QString(499, 'a') + QString::fromUtf8("ã") + QString(99, 'b'); // 600 bytes
    // The ã occupies bytes 500 and 501, so a limit of 500 leaves the 499 letters before it.
    QTest::newRow("600 bytes into 500, char on the limit") << 500 << message << QString(499, 'a');
    QTest::newRow("600 bytes into 5000") << 5000 << message << message;
}

void TestConversions::textCutAtByteLimit() {
    QFETCH(int, size);
    QFETCH(QString, text);
    QFETCH(QString, stored);
    const QString cut = convert::cutUtf8(text, size);
    QCOMPARE(cut, stored);
    // The limit counts UTF-8 bytes, so the check encodes the result again instead of using
    // QString's length in UTF-16 units.
    QVERIFY(size == 0 || cut.toUtf8().size() <= size);
}

void TestConversions::textToInteger_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("value"); // invalid: not an integer

    QTest::newRow("leading zeros") << "000123" << QVariant(123);
    QTest::newRow("blanks and sign") << "  -45 " << QVariant(-45);
    QTest::newRow("plus sign") << "+7" << QVariant(7);
    // Written as a subtraction because 2147483648 does not fit an int, and the minus sign would be
    // applied to that wider value.
    QTest::newRow("lowest") << "-2147483648" << QVariant(-2147483647 - 1);
    QTest::newRow("highest") << "2147483647" << QVariant(2147483647);
    QTest::newRow("too big") << "2147483648" << QVariant();
    QTest::newRow("far too big") << "123456789012345678901234567890" << QVariant();
    QTest::newRow("decimal") << "1.0" << QVariant();
    QTest::newRow("letters") << "12a" << QVariant();
    QTest::newRow("inner blank") << "1 2" << QVariant();
    QTest::newRow("sign only") << "-" << QVariant();
    QTest::newRow("blanks only") << "  " << QVariant();
}

void TestConversions::textToInteger() {
    QFETCH(QString, text);
    QFETCH(QVariant, value);
    const std::optional<int> read = convert::integerFromText(text);
    QCOMPARE(read.has_value(), value.isValid());
    // On a refused row both sides are empty and there is nothing to dereference.
    if (read)
        QCOMPARE(*read, value.toInt());
}

void TestConversions::numberText_data() {
    QTest::addColumn<double>("number");
    QTest::addColumn<QString>("text");

    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("decimal comma") << 12.5 << "12,5";
    QTest::newRow("no grouping") << 1234.5 << "1234,5";
    QTest::newRow("negative") << -0.25 << "-0,25";
    QTest::newRow("whole") << 10.0 << "10";
    // 0.1 + 0.2 is 0.30000000000000004 as a double; rounding to 15 significant digits gives 0,3.
    QTest::newRow("binary noise hidden") << 0.1 + 0.2 << "0,3";
    QTest::newRow("15 significant digits") << 1.0 / 3 << "0,333333333333333";
    // Large and small values are written out in full, with no exponent.
    QTest::newRow("large plain") << 1e17 << "100000000000000000";
    QTest::newRow("small plain") << 0.00012 << "0,00012";
}

void TestConversions::numberText() {
    QFETCH(double, number);
    QFETCH(QString, text);
    QCOMPARE(convert::numberText(number), text);
}

// Far on either side of UTC (POSIX zones, no time zone files needed): at any hour the date differs from
// UTC's in at least one of them.
void TestConversions::todayWhereTheDeviceIs() {
    // Whether TZ was set is kept apart from its value, so that an unset variable is removed again
    // rather than left empty.
    const bool tinhaZona = qEnvironmentVariableIsSet("TZ");
    const QByteArray zona = qgetenv("TZ");
    // POSIX offsets count westwards: LINT-14 is 14 hours ahead of UTC and BIT+12 is 12 hours
    // behind.
    for (const char* longe : {"LINT-14", "BIT+12"}) {
        qputenv("TZ", longe);
        const QDate antes = QDate::currentDate(); // which has the C library read the zone again
        const QDate hoje = convert::today();
        // Midnight may pass between the calls, so the date read before or the one read after is
        // accepted.
        QVERIFY2(hoje == antes || hoje == QDate::currentDate(), longe);
    }
    if (tinhaZona)
        qputenv("TZ", zona);
    else
        qunsetenv("TZ");
    // Called for its side effect, so that later tests run in the restored zone.
    QDate::currentDate();
}

void TestConversions::dateSerials() {
    // The time of day is dropped.
    QCOMPARE(convert::dateFromSerial(45000.75), QDate(2023, 3, 15));
    // Serial 1 is 1899-12-31, so day 0 is 1899-12-30, and negative serials count back from there.
    QCOMPARE(convert::dateFromSerial(1), QDate(1899, 12, 31));
    QCOMPARE(convert::dateFromSerial(-1), QDate(1899, 12, 29));
    QCOMPARE(convert::serialFromDate(QDate(2023, 3, 15)), 45000);
    QCOMPARE(convert::dateText(QDate(2023, 3, 15)), QStringLiteral("15/03/2023"));
    QCOMPARE(convert::dateText(QDate()), QString());
    // What is no date says so, with the value.
    for (double serial : {1e7, -5e6, std::nan(""), HUGE_VAL}) {
        QString message;
        try {
            convert::dateFromSerial(serial);
        } catch (const ConversionError& e) {
            message = QString::fromUtf8(e.what());
        }
        // If nothing is thrown the message stays empty and this check fails.
        QVERIFY2(message.endsWith(QStringLiteral("\" não é uma data válida")), qPrintable(message));
    }
}

void TestConversions::textToDate_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date"); // invalid: no date

    const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    const QDate marco15(2023, 3, 15);
    QTest::newRow("short form") << brasil << "15/03/2023" << marco15;
    QTest::newRow("one-digit month") << brasil << "15/3/2023" << marco15;
    QTest::newRow("blanks around") << brasil << " 15/03/2023 " << marco15;
    QTest::newRow("time of day dropped") << brasil << "15/03/2023 10:20:30" << marco15;
    QTest::newRow("short time dropped") << brasil << "15/03/2023 10:20" << marco15;
    QTest::newRow("serial as text") << brasil << "45000" << marco15;
    // A serial given as text follows the locale too: the comma is the decimal sign, and the
    // fraction is dropped.
    QTest::newRow("serial with a fraction") << brasil << "45000,75" << marco15;
    QTest::newRow("another form") << brasil << "2023-03-15" << QDate();
    QTest::newRow("trailing junk") << brasil << "15/03/2023 lixo" << QDate();
    QTest::newRow("a word") << brasil << "ontem" << QDate();
    QTest::newRow("blank") << brasil << "  " << QDate();
    QTest::newRow("serial beyond any date") << brasil << "9999999" << QDate();
    const QLocale eua(QLocale::English, QLocale::UnitedStates);
    // A two-digit year is read near today, not in the 1900s.
    QTest::newRow("two-digit year") << eua << "3/15/23" << marco15;
    QTest::newRow("four-digit year where the form has two") << eua << "3/15/2023" << marco15;
}

void TestConversions::textToDate() {
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QFETCH(QDate, date);
    QLocale::setDefault(locale);
    const std::optional<QDate> read = convert::dateFromText(text);
    QCOMPARE(read.has_value(), date.isValid());
    if (read)
        QCOMPARE(*read, date);
}

void TestConversions::displayFormats_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("shown");

    QTest::newRow("two decimals") << "#,##0.00" << 1234.5 << "1.234,50";
    QTest::newRow("no decimals") << "#,##0" << 1200.0 << "1.200";
    QTest::newRow("no decimals, rounded") << "#,##0" << 1234567.5 << "1.234.568";
    QTest::newRow("three decimals") << "#,##0.000" << 0.5 << "0,500";
    QTest::newRow("no grouping") << "0.00" << 1234.5 << "1234,50";
    QTest::newRow("small") << "#,##0.00" << 7.0 << "7,00";
    // 0.125 is exact in binary, so this is a true half; rounding to even would give 0,12.
    QTest::newRow("half rounds up") << "#,##0.00" << 0.125 << "0,13";
    QTest::newRow("negative") << "#,##0.00" << -1234.5 << "-1.234,50";
    // The sign goes with the digits: -0.001 must not show as -0,00.
    QTest::newRow("negative rounds to zero") << "#,##0.00" << -0.001 << "0,00";
    QTest::newRow("optional decimals") << "0.##" << 2.5 << "2,5";
    QTest::newRow("optional decimals unused") << "0.##" << 2.0 << "2";
    QTest::newRow("with text") << "#,##0.00 kg" << 1000.0 << "1.000,00 kg";
}

void TestConversions::displayFormats() {
    QFETCH(QString, pattern);
    QFETCH(double, value);
    QFETCH(QString, shown);
    QCOMPARE(DisplayFormat(pattern).format(value), shown);
}

void TestConversions::textsFollowLocale() {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(DisplayFormat(QStringLiteral("#,##0")).format(1200), QStringLiteral("1,200"));
    QCOMPARE(DisplayFormat(QStringLiteral("#,##0.00")).format(1234.5), QStringLiteral("1,234.50"));
    // numberText follows the locale's decimal sign but adds no thousands separator, unlike the
    // #,##0 patterns above.
    QCOMPARE(convert::numberText(1234.5), QStringLiteral("1234.5"));
    QCOMPARE(convert::dateText(QDate(2023, 3, 15)), QStringLiteral("3/15/23"));
}

QTEST_GUILESS_MAIN(TestConversions)
#include "tst_conversions.moc"
