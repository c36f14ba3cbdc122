/*
 * Converts between the values callers give or ask for and the form a column stores, and lets a
 * column handle read and write the dataset's current record through those conversions. toStored
 * sorts an incoming QVariant by its runtime type into a text, integer, number or date path, and
 * that path then switches on the column's type. Reading as another kind takes the same route, with
 * a temporary definition of the wanted type. Null passes through as an empty QVariant, and a value
 * that doesn't convert throws DatasetError. The handle keeps no value of its own, so each read
 * goes back to the dataset.
 */
#include "field.h"

#include "dataset.h"
#include "threadcheck.h"

#include <QDateTime>
#include <QLocale>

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
    // Both texts go in with one arg() call, so a "%2" typed by the operator inside shown is not
    // taken for the second placeholder.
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
    // Checked while still 64 bits wide: 2147483648 fails here instead of turning into a negative
    // int.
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
    // The regional reading comes first and the C form is only a fallback. With Brazilian settings
    // "1,5" is 1.5 at once, "1.5" fails on its grouping and is then read as 1.5, but "1.234" is a
    // valid grouped number and gives 1234.
    double v = QLocale().toDouble(text, &ok);
    if (!ok)
        v = QLocale::c().toDouble(text, &ok);
    // Qt parses "inf" and "nan" successfully, so ok alone does not keep them out.
    if (!ok || !std::isfinite(v))
        fail(def, text);
    return v;
}

// Plain decimal form of up to 15 significant digits, no grouping, the locale's decimal point.
QString numberText(double v) {
    if (v == 0)
        return QStringLiteral("0");
    // Rounding to 15 digits drops binary noise: 0.1 + 0.2 comes out as 3.00000000000000e-01 and
    // ends as 0.3.
    const QString scientific = QString::number(std::fabs(v), 'e', 14); // d.dddddddddddddde±x
    const qsizetype e = scientific.indexOf(QLatin1Char('e'));
    QString digits = scientific.left(e).remove(QLatin1Char('.'));
    const int exponent = scientific.mid(e + 1).toInt();
    while (digits.size() > 1 && digits.endsWith(QLatin1Char('0')))
        digits.chop(1);

    // 1234.5 has digits 12345 and exponent 3, so the point goes after 4 digits. 1500 has digits 15
    // and pointAt 4, so two zeros are added behind. 0.05 has digit 5 and pointAt -1, so one zero
    // goes between "0." and the 5.
    const int pointAt = exponent + 1; // digits before the decimal point
    QString text;
    if (pointAt <= 0)
        text = QStringLiteral("0.") + QString(-pointAt, QLatin1Char('0')) + digits;
    else if (pointAt >= digits.size())
        text = digits + QString(pointAt - digits.size(), QLatin1Char('0'));
    else
        text = digits.left(pointAt) + QLatin1Char('.') + digits.mid(pointAt);
    // parseNumber tries the locale first, so the text must carry the locale's point to read back
    // the same: where "." groups thousands, 1.234 left as it is would return as 1234.
    text.replace(QLatin1Char('.'), QLocale().decimalPoint());
    return v < 0 ? QLatin1Char('-') + text : text;
}

QDate parseDate(const FieldDef& def, const QString& text) {
    const std::optional<QDate> d = dateFromText(text);
    if (!d)
        fail(def, text);
    return *d;
}

QVariant fromText(const FieldDef& def, const QString& s) {
    // Empty text means no value for every column type, Text included.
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
        // Blanks alone count as no date, while a Text column keeps them and a Number column
        // rejects them.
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
        // Beyond 2^53 the double takes the nearest value it can hold: 9007199254740993 becomes
        // 9007199254740992.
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
    // Must come before numberText is used, which needs the exponent form that infinity and NaN
    // don't have.
    if (!std::isfinite(v))
        fail(def, QString::number(v));
    switch (def.type) {
    case FieldType::Integer:
        // A fraction is refused, not rounded: 3.0 is stored as 3, 3.5 throws. The range is tested
        // before the cast because converting an out-of-range double to int is undefined.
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
        // A date enters a numeric column as its day serial, and fromInteger makes it an int or a
        // double as the column requires.
        return fromInteger(def, serialFromDate(d));
    }
    return {};
}

// Size 0 lifts the byte limit, so reading a value as text is not cut to the column's size. The
// name is kept so that a failed read still names the source column.
FieldDef readerOf(const FieldDef& source, FieldType as) {
    return FieldDef{source.name, as, 0};
}

} // namespace

QVariant toStored(const FieldDef& def, const QVariant& v) {
    // A null string or an invalid date that gets past this test still ends as null, in fromText or
    // fromDate.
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
        // The upper half of the unsigned range has no qint64 equivalent and would become negative
        // in the cast below.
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
        // Without this case true would go on as day serial 1 and be stored as a real date.
        if (def.type == FieldType::Date)
            fail(def, v.toString());
        return fromInteger(def, v.toBool() ? 1 : 0);
    case QMetaType::QDate:
        return fromDate(def, v.toDate());
    case QMetaType::QDateTime:
        // The time of day is dropped.
        return fromDate(def, v.toDateTime().date());
    default:
        break;
    }
    // Types not listed above go through their text form and must then parse like typed text.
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

// Works only inside Field members, as it uses dataset_ and name(). The operation must be a string
// literal, because it is joined to "Field::" at compile time.
#define GUI_THREAD_ONLY(operation)                                                                           \
    COLETOR_GUI_THREAD_ONLY(QStringLiteral("Table %1, column %2").arg(dataset_->name(), name()),             \
                            "Field::" operation)

Field::Field(const Dataset* dataset, int column, bool writable)
    : dataset_(dataset)
    , column_(column)
    , writable_(writable) {}

// The writable_ test is what permits the const_cast, so writers must get their dataset here and
// not from dataset_.
Dataset* Field::writableDataset() const {
    if (!writable_)
        throw DatasetError(QStringLiteral("A coluna %1 foi obtida somente para leitura").arg(name()));
    return const_cast<Dataset*>(dataset_);
}

// This and the next two read only the column definition and have no thread check. The check itself
// calls name() for its message.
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
    // The conversion runs before setCurrentValue is entered, so a value that doesn't convert
    // throws and leaves the record as it was.
    ds->setCurrentValue(column_, convert::toStored(ds->def(column_), v));
}

void Field::clear() {
    GUI_THREAD_ONLY("clear");
    setValue(QVariant());
}

// Ignores the display format, unlike displayText: with Brazilian settings a stored 1234.5 reads
// "1234,5", without grouping.
QString Field::asString() const {
    GUI_THREAD_ONLY("asString");
    return convert::toText(dataset_->def(column_), value());
}
void Field::setAsString(const QString& s) {
    GUI_THREAD_ONLY("setAsString");
    setValue(s);
}
// Throws when the stored value is no whole number in int range, such as 2.5 in a Number column.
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
    // Changing the format counts as writing, so a read-only handle throws here too.
    writableDataset()->setDisplayFormat(column_, pattern);
}

} // namespace platform
