#pragma once

#include <QDate>
#include <QString>

#include <optional>

// Conversions the tables' loaders share.
namespace platform::convert {

// Optional blanks around, optional sign, decimal digits in 32-bit range: nothing else reads as an
// integer. No value otherwise.
std::optional<int> integerFromText(const QString& text);

// The longest prefix of s whose UTF-8 form fits in maxBytes, never splitting a character.
QString cutUtf8(const QString& s, int maxBytes);

// A date as the product's regional settings write it (short format; a time of day after it is dropped),
// or a day serial written as text. No value for anything else, blank text included.
std::optional<QDate> dateFromText(const QString& text);

// Day serials count days from 1899-12-30; the fraction (time of day) is dropped.
QDate dateFromSerial(double serial);
int serialFromDate(const QDate& d);

} // namespace platform::convert
