#pragma once

#include <QString>

namespace platform {

// A number display pattern such as "#,##0.00": '0' is a digit always shown, '#' a digit shown when
// needed, ',' in the whole part turns digit grouping on, '.' marks the decimals; text before and after
// the digits is kept as written. Separators are those of QLocale() when the value is formatted.
class DisplayFormat {
public:
    DisplayFormat() = default;                      // no format
    explicit DisplayFormat(const QString& pattern); // throws ConversionError for a pattern with no digit

    QString pattern() const { return pattern_; }
    bool isEmpty() const { return pattern_.isEmpty(); }

    QString format(double value) const;

private:
    QString pattern_;
    QString prefix_;
    QString suffix_;
    bool grouping_ = false;
    int minWholeDigits_ = 0;
    int minDecimals_ = 0;
    int maxDecimals_ = 0;
};

} // namespace platform
