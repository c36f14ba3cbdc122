#include "field.h"

#include "dataset.h"
#include "threadcheck.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>

#include <cmath>
#include <limits>

namespace platform {

namespace convert {

namespace {

const QDate serialEpoch(1899, 12, 30);

// What a value of the type is, as the operator reads it after "não é".
QString validValueOf(FieldType type) {
    switch (type) {
    case FieldType::Integer:
        return QStringLiteral("um número inteiro válido");
    case FieldType::Number:
        return QStringLiteral("um número válido");
    case FieldType::Date:
        return QStringLiteral("uma data válida");
    case FieldType::Text:
        break;
    }
    return QStringLiteral("um texto válido");
}

[[noreturn]] void fail(const FieldDef& def, const QString& shown) {
    QString message = QStringLiteral("\"%1\" não é %2").arg(shown, validValueOf(def.type));
    if (!def.name.isEmpty())
        message += QStringLiteral(" para a coluna %1").arg(def.name);
    throw DatasetError(message);
}

// About ±8000 years: beyond that the value is not a date at all.
bool isDateSerial(double serial) {
    return std::isfinite(serial) && std::fabs(serial) <= 3e6;
}

int integerInRange(const FieldDef& def, qint64 v) {
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        fail(def, QString::number(v));
    return int(v);
}

int parseInteger(const FieldDef& def, const QString& text) {
    const std::optional<int> value = integerFromText(text);
    if (!value)
        fail(def, text);
    return *value;
}

double parseNumber(const FieldDef& def, const QString& text) {
    bool ok = false;
    double v = QLocale().toDouble(text, &ok);
    if (!ok)
        v = QLocale::c().toDouble(text, &ok);
    if (!ok || !std::isfinite(v))
        fail(def, text);
    return v;
}

// Plain decimal form of up to 15 significant digits, no grouping, the locale's decimal point.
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

// Two-digit years fall within the 100 years around today, the way the device reads them.
QDate widenTwoDigitYear(const QDate& d) {
    const int base = QDate::currentDate().year() - 50;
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

QDate parseDate(const FieldDef& def, const QString& text) {
    const std::optional<QDate> d = dateFromText(text);
    if (!d)
        fail(def, text);
    return *d;
}

QVariant fromText(const FieldDef& def, const QString& s) {
    if (s.isEmpty())
        return {};
    switch (def.type) {
    case FieldType::Text:
        return cutUtf8(s, def.size);
    case FieldType::Integer:
        return parseInteger(def, s);
    case FieldType::Number:
        return parseNumber(def, s);
    case FieldType::Date:
        if (s.trimmed().isEmpty())
            return {};
        return parseDate(def, s);
    }
    return {};
}

QVariant fromInteger(const FieldDef& def, qint64 v) {
    switch (def.type) {
    case FieldType::Integer:
        return integerInRange(def, v);
    case FieldType::Number:
        return double(v);
    case FieldType::Text:
        return cutUtf8(QString::number(v), def.size);
    case FieldType::Date:
        if (!isDateSerial(double(v)))
            fail(def, QString::number(v));
        return dateFromSerial(double(v));
    }
    return {};
}

QVariant fromNumber(const FieldDef& def, double v) {
    if (!std::isfinite(v))
        fail(def, QString::number(v));
    switch (def.type) {
    case FieldType::Integer:
        if (v != std::trunc(v) || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            fail(def, numberText(v));
        return int(v);
    case FieldType::Number:
        return v;
    case FieldType::Text:
        return cutUtf8(numberText(v), def.size);
    case FieldType::Date:
        if (!isDateSerial(v))
            fail(def, numberText(v));
        return dateFromSerial(v);
    }
    return {};
}

QVariant fromDate(const FieldDef& def, const QDate& d) {
    if (!d.isValid())
        return {};
    switch (def.type) {
    case FieldType::Date:
        return d;
    case FieldType::Text:
        return cutUtf8(QLocale().toString(d, QLocale::ShortFormat), def.size);
    case FieldType::Integer:
    case FieldType::Number:
        return fromInteger(def, serialFromDate(d));
    }
    return {};
}

FieldDef readerOf(const FieldDef& source, FieldType as) {
    return FieldDef{source.name, as, 0};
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

QDate dateFromSerial(double serial) {
    if (!isDateSerial(serial))
        fail(FieldDef{QString(), FieldType::Date},
             std::isfinite(serial) ? numberText(serial) : QString::number(serial));
    return serialEpoch.addDays(qint64(std::trunc(serial)));
}

std::optional<QDate> dateFromText(const QString& text) {
    const QString t = text.trimmed();
    QDate d = parseDateOnly(t);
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

int serialFromDate(const QDate& d) {
    return int(serialEpoch.daysTo(d));
}

QVariant toStored(const FieldDef& def, const QVariant& v) {
    if (v.isNull())
        return {};
    switch (v.metaType().id()) {
    case QMetaType::QString:
        return fromText(def, v.toString());
    case QMetaType::QByteArray:
        return fromText(def, QString::fromUtf8(v.toByteArray()));
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return fromInteger(def, v.toLongLong());
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong u = v.toULongLong();
        if (u > qulonglong(std::numeric_limits<qint64>::max()))
            fail(def, QString::number(u));
        return fromInteger(def, qint64(u));
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return fromNumber(def, v.toDouble());
    case QMetaType::Bool:
        if (def.type == FieldType::Text)
            return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        if (def.type == FieldType::Date)
            fail(def, v.toString());
        return fromInteger(def, v.toBool() ? 1 : 0);
    case QMetaType::QDate:
        return fromDate(def, v.toDate());
    case QMetaType::QDateTime:
        return fromDate(def, v.toDateTime().date());
    default:
        break;
    }
    if (v.canConvert<QString>())
        return fromText(def, v.toString());
    throw DatasetError(QStringLiteral("Um valor do tipo %1 não pode ser gravado na coluna %2")
                           .arg(QString::fromLatin1(v.typeName()), def.name));
}

QString toText(const FieldDef& source, const QVariant& stored) {
    return toStored(readerOf(source, FieldType::Text), stored).toString();
}

int toInteger(const FieldDef& source, const QVariant& stored) {
    return toStored(readerOf(source, FieldType::Integer), stored).toInt();
}

double toNumber(const FieldDef& source, const QVariant& stored) {
    return toStored(readerOf(source, FieldType::Number), stored).toDouble();
}

QDate toDate(const FieldDef& source, const QVariant& stored) {
    return toStored(readerOf(source, FieldType::Date), stored).toDate();
}

} // namespace convert

#define GUI_THREAD_ONLY(operation)                                                                           \
    COLETOR_GUI_THREAD_ONLY(QStringLiteral("Table %1, column %2").arg(dataset_->name(), name()),             \
                            "Field::" operation)

Field::Field(const Dataset* dataset, int column, bool writable)
    : dataset_(dataset)
    , column_(column)
    , writable_(writable) {}

Dataset* Field::writableDataset() const {
    if (!writable_)
        throw DatasetError(QStringLiteral("A coluna %1 foi obtida somente para leitura").arg(name()));
    return const_cast<Dataset*>(dataset_);
}

QString Field::name() const {
    return dataset_->def(column_).name;
}
FieldType Field::type() const {
    return dataset_->def(column_).type;
}
int Field::size() const {
    return dataset_->def(column_).size;
}
bool Field::isNull() const {
    GUI_THREAD_ONLY("isNull");
    return dataset_->currentValue(column_).isNull();
}
QVariant Field::value() const {
    GUI_THREAD_ONLY("value");
    return dataset_->currentValue(column_);
}

void Field::setValue(const QVariant& v) {
    GUI_THREAD_ONLY("setValue");
    Dataset* ds = writableDataset();
    ds->setCurrentValue(column_, convert::toStored(ds->def(column_), v));
}

void Field::clear() {
    GUI_THREAD_ONLY("clear");
    setValue(QVariant());
}

QString Field::asString() const {
    GUI_THREAD_ONLY("asString");
    return convert::toText(dataset_->def(column_), value());
}
void Field::setAsString(const QString& s) {
    GUI_THREAD_ONLY("setAsString");
    setValue(s);
}
int Field::asInteger() const {
    GUI_THREAD_ONLY("asInteger");
    return convert::toInteger(dataset_->def(column_), value());
}
void Field::setAsInteger(int v) {
    GUI_THREAD_ONLY("setAsInteger");
    setValue(v);
}
double Field::asFloat() const {
    GUI_THREAD_ONLY("asFloat");
    return convert::toNumber(dataset_->def(column_), value());
}
void Field::setAsFloat(double v) {
    GUI_THREAD_ONLY("setAsFloat");
    setValue(v);
}
QDate Field::asDate() const {
    GUI_THREAD_ONLY("asDate");
    return convert::toDate(dataset_->def(column_), value());
}
void Field::setAsDate(const QDate& d) {
    GUI_THREAD_ONLY("setAsDate");
    setValue(d);
}

QString Field::displayText() const {
    GUI_THREAD_ONLY("displayText");
    return dataset_->displayText(column_, value());
}
QString Field::displayFormat() const {
    GUI_THREAD_ONLY("displayFormat");
    return dataset_->displayFormat(column_).pattern();
}
void Field::setDisplayFormat(const QString& pattern) {
    GUI_THREAD_ONLY("setDisplayFormat");
    writableDataset()->setDisplayFormat(column_, pattern);
}

} // namespace platform
