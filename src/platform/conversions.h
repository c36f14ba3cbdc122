#pragma once

#include <QDate>
#include <QString>

#include <optional>
#include <stdexcept>

namespace platform {

// A value that cannot be what it was meant to be; the text says which value and what it is not.
class ConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    explicit ConversionError(const QString& text)
        : std::runtime_error(text.toStdString()) {}
};

} // namespace platform

// Conversions the tables and their loaders share. Texts follow the device's regional settings (QLocale()).
namespace platform::convert {

// Optional blanks around, optional sign, decimal digits in 32-bit range: nothing else reads as an
// integer. No value otherwise.
std::optional<int> integerFromText(const QString& text);

// The longest prefix of s whose UTF-8 form fits in maxBytes, never splitting a character.
QString cutUtf8(const QString& s, int maxBytes);

// A date as the regional settings write it (short form; a time of day after it is dropped), or a day
// serial written as text. No value for anything else, blank text included.
std::optional<QDate> dateFromText(const QString& text);

// Today's date where the device is. QDate::currentDate() reads the time zone's file on every call; this
// takes the zone as the C library last read it, which Qt has it read again on each local time it converts.
QDate today();

// Day serials count days from 1899-12-30; the fraction (time of day) is dropped. A value that is no
// date at all (not finite, or beyond about 8000 years) throws ConversionError.
QDate dateFromSerial(double serial);
int serialFromDate(const QDate& d);

// A number as a table shows it without a display format: plain decimals, up to 15 significant digits,
// no grouping, the locale's decimal point ("12,5", "0,333333333333333", "100000000000000000").
QString numberText(double v);
// A date as a table shows it: the locale's short form ("15/03/2023"); empty for an invalid date.
QString dateText(const QDate& d);

} // namespace platform::convert
