#include "conversions.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <ctime>
#include <limits>

namespace platform::convert {

namespace {

const QDate serialEpoch(1899, 12, 30);

// About ±8000 years: beyond that the value is not a date at all.
bool isDateSerial(double serial) {
    return std::isfinite(serial) && std::fabs(serial) <= 3e6;
}

// Two-digit years fall within the 100 years around today, the way the device reads them.
QDate widenTwoDigitYear(const QDate& d) {
    const int base = today().year() - 50;
    int year = d.year() % 100 + base / 100 * 100;
    if (year < base)
        year += 100;
    return QDate(year, d.month(), d.day());
}

QDate parseDateOnly(const QString& text) {
    const QLocale locale;
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    // Day and month may come with one digit or two, whatever the pattern shows.
    static const QRegularExpression twoDigitDay(QStringLiteral("(?<!d)dd(?!d)"));
    static const QRegularExpression twoDigitMonth(QStringLiteral("(?<!M)MM(?!M)"));
    static const QRegularExpression twoDigitYear(QStringLiteral("(?<!y)yy(?!y)"));
    QString relaxed = format;
    relaxed.replace(twoDigitDay, QStringLiteral("d")).replace(twoDigitMonth, QStringLiteral("M"));

    QDate d = locale.toDate(text, format);
    if (!d.isValid())
        d = locale.toDate(text, relaxed);
    if (!d.isValid() && relaxed.contains(twoDigitYear)) {
        d = locale.toDate(text, QString(relaxed).replace(twoDigitYear, QStringLiteral("yyyy")));
        if (!d.isValid()) {
            d = locale.toDate(text, relaxed);
            if (d.isValid())
                d = widenTwoDigitYear(d);
        }
    } else if (d.isValid() && format.contains(twoDigitYear)) {
        d = widenTwoDigitYear(d);
    }
    return d;
}

bool isTimeOfDay(const QString& text) {
    const QLocale locale;
    for (const QString& format :
         {locale.timeFormat(QLocale::ShortFormat), locale.timeFormat(QLocale::LongFormat),
          QStringLiteral("H:mm:ss"), QStringLiteral("H:mm"), QStringLiteral("H:mm:ss.zzz")}) {
        if (locale.toTime(text, format).isValid())
            return true;
    }
    return false;
}

} // namespace

QString cutUtf8(const QString& s, int maxBytes) {
    if (maxBytes <= 0 || s.size() * 3 <= maxBytes) // no UTF-16 unit takes more than 3 bytes
        return s;
    int bytes = 0;
    qsizetype i = 0;
    while (i < s.size()) {
        const char16_t c = s.at(i).unicode();
        int units = 1;
        int width = 3;
        if (c < 0x80)
            width = 1;
        else if (c < 0x800)
            width = 2;
        else if (QChar::isHighSurrogate(c) && i + 1 < s.size() &&
                 QChar::isLowSurrogate(s.at(i + 1).unicode())) {
            units = 2;
            width = 4;
        }
        if (bytes + width > maxBytes)
            break;
        bytes += width;
        i += units;
    }
    return s.left(i);
}

std::optional<int> integerFromText(const QString& text) {
    const QString t = text.trimmed();
    qsizetype i = 0;
    const bool negative = t.startsWith(QLatin1Char('-'));
    if (negative || t.startsWith(QLatin1Char('+')))
        i = 1;
    if (i == t.size())
        return std::nullopt;
    qint64 magnitude = 0;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        magnitude = magnitude * 10 + (c.unicode() - '0');
        if (magnitude > qint64(std::numeric_limits<int>::max()) + 1)
            return std::nullopt;
    }
    const qint64 value = negative ? -magnitude : magnitude;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(value);
}

QDate today() {
    const std::time_t agora = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&agora, &local) == nullptr)
        return QDate::currentDate();
    return QDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

QDate dateFromSerial(double serial) {
    if (!isDateSerial(serial))
        throw ConversionError(QStringLiteral("\"%1\" não é uma data válida")
                                  .arg(std::isfinite(serial) ? numberText(serial) : QString::number(serial)));
    return serialEpoch.addDays(qint64(std::trunc(serial)));
}

std::optional<QDate> dateFromText(const QString& text) {
    const QString t = text.trimmed();
    QDate d = parseDateOnly(t);
    // A time of day after the date is dropped.
    for (qsizetype blank = t.lastIndexOf(QLatin1Char(' ')); !d.isValid() && blank > 0;
         blank = t.lastIndexOf(QLatin1Char(' '), blank - 1)) {
        if (isTimeOfDay(t.mid(blank + 1).trimmed()))
            d = parseDateOnly(t.left(blank).trimmed());
    }
    if (d.isValid())
        return d;
    // Replies carry dates as day serials, sometimes written as text.
    static const QRegularExpression serial(QStringLiteral("^[+-]?\\d+([.,]\\d+)?$"));
    if (serial.match(t).hasMatch()) {
        bool ok = false;
        double n = QLocale().toDouble(t, &ok);
        if (!ok)
            n = QLocale::c().toDouble(t, &ok);
        if (ok && isDateSerial(n))
            return dateFromSerial(n);
    }
    return std::nullopt;
}

int serialFromDate(const QDate& d) {
    return int(serialEpoch.daysTo(d));
}

QString numberText(double v) {
    if (v == 0)
        return QStringLiteral("0");
    const QString scientific = QString::number(std::fabs(v), 'e', 14); // d.dddddddddddddde±x
    const qsizetype e = scientific.indexOf(QLatin1Char('e'));
    QString digits = scientific.left(e).remove(QLatin1Char('.'));
    const int exponent = scientific.mid(e + 1).toInt();
    while (digits.size() > 1 && digits.endsWith(QLatin1Char('0')))
        digits.chop(1);

    const int pointAt = exponent + 1; // digits before the decimal point
    QString text;
    if (pointAt <= 0)
        text = QStringLiteral("0.") + QString(-pointAt, QLatin1Char('0')) + digits;
    else if (pointAt >= digits.size())
        text = digits + QString(pointAt - digits.size(), QLatin1Char('0'));
    else
        text = digits.left(pointAt) + QLatin1Char('.') + digits.mid(pointAt);
    text.replace(QLatin1Char('.'), QLocale().decimalPoint());
    return v < 0 ? QLatin1Char('-') + text : text;
}

QString dateText(const QDate& d) {
    return d.isValid() ? QLocale().toString(d, QLocale::ShortFormat) : QString();
}

} // namespace platform::convert
