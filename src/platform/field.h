#pragma once

#include "conversions.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>
#include <stdexcept>

namespace platform {

enum class FieldType { Integer, Text, Number, Date };

struct FieldDef {
    QString name;
    FieldType type;
    int size = 0; // Text: byte limit of the UTF-8 form (0 = unlimited)
};

// A table operation that cannot be done: unknown column, bad conversion, wrong state.
class DatasetError : public ConversionError {
public:
    using ConversionError::ConversionError;
};

class Dataset;

// A cheap handle on one column of the current record; valid while its Dataset lives.
// Reading with no current record gives the null value. Writing needs the dataset in Edit or
// Insert state. A handle obtained from a const Dataset is read-only: its writers throw.
class Field {
public:
    QString name() const;
    FieldType type() const;
    int size() const;

    bool isNull() const;
    QVariant value() const;           // null QVariant when empty
    void setValue(const QVariant& v); // converted to the column's type; null/invalid clears
    void clear();

    QString asString() const; // empty text for null
    void setAsString(const QString& s);
    int asInteger() const; // 0 for null
    void setAsInteger(int v);
    double asFloat() const; // 0 for null
    void setAsFloat(double v);
    QDate asDate() const; // invalid QDate for null
    void setAsDate(const QDate& d);

    QString displayText() const; // with the display format, if any; else asString()
    QString displayFormat() const;
    void setDisplayFormat(const QString& pattern); // "#,##0.00", "#,##0", "" = none

private:
    friend class Dataset;
    Field(const Dataset* dataset, int column, bool writable);
    Dataset* writableDataset() const;

    const Dataset* dataset_;
    int column_;
    bool writable_;
};

// Conversions between a column's stored value and the values callers give or ask for.
// Stored values are: Integer -> int, Number -> double, Text -> QString, Date -> QDate, empty -> QVariant().
// Everything follows the device's regional settings, i.e. QLocale().
namespace convert {

// The value a column of that definition stores for v (texts cut to the byte limit);
// throws DatasetError when v cannot be converted.
QVariant toStored(const FieldDef& def, const QVariant& v);

// A stored value of the column `source` read as another kind (null reads as empty text, 0, 0.0,
// invalid date); throws DatasetError when it does not convert.
QString toText(const FieldDef& source, const QVariant& stored);
int toInteger(const FieldDef& source, const QVariant& stored);
double toNumber(const FieldDef& source, const QVariant& stored);
QDate toDate(const FieldDef& source, const QVariant& stored);

} // namespace convert

} // namespace platform
