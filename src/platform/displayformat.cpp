/*
 * Splits a number pattern once, in the constructor, into surrounding text, a grouping flag and
 * digit counts. format() then rounds to the most decimals allowed, trims optional zeros, pads the
 * whole part and puts sign and text around it.
 */
#include "displayformat.h"

#include "conversions.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace platform {

namespace {
const QRegularExpression placeholder(QStringLiteral("[#0]"));
const QRegularExpression digit(QStringLiteral("\\d"));
const QRegularExpression nonZeroDigit(QStringLiteral("[1-9]"));
} // namespace

DisplayFormat::DisplayFormat(const QString& pattern)
    : pattern_(pattern) {
    // An empty pattern is accepted and leaves every count at zero.
    if (pattern.isEmpty())
        return;
    const qsizetype start = pattern.indexOf(placeholder);
    if (start < 0)
        throw ConversionError(
            QStringLiteral("O formato de exibição \"%1\" não indica onde ficam os dígitos (# ou 0)")
                .arg(pattern));
    qsizetype end = start;
    while (end < pattern.size() && QStringLiteral("#0,.").contains(pattern.at(end)))
        ++end;
    prefix_ = pattern.left(start);
    suffix_ = pattern.mid(end);

    // "#,##0.00 kg" gives the core "#,##0.00" and the suffix " kg": grouping on, one whole digit,
    // two decimals at least and at most.
    const QString core = pattern.mid(start, end - start);
    const qsizetype dot = core.indexOf(QLatin1Char('.'));
    const QString whole = dot < 0 ? core : core.left(dot);
    const QString decimals = dot < 0 ? QString() : core.mid(dot + 1);
    grouping_ = whole.contains(QLatin1Char(','));
    minWholeDigits_ = int(whole.count(QLatin1Char('0')));
    minDecimals_ = int(decimals.count(QLatin1Char('0')));
    maxDecimals_ = minDecimals_ + int(decimals.count(QLatin1Char('#')));
}

QString DisplayFormat::format(double value) const {
    QLocale locale;
    QLocale::NumberOptions options = locale.numberOptions();
    options.setFlag(QLocale::OmitGroupSeparator, !grouping_);
    locale.setNumberOptions(options);

    QString digits = locale.toString(std::fabs(value), 'f', maxDecimals_);
    const QString point = locale.decimalPoint();
    qsizetype pointAt = maxDecimals_ > 0 ? digits.lastIndexOf(point) : -1;

    if (pointAt >= 0) {
        qsizetype keep = digits.size();
        // With "0.0##", 2.5 arrives as "2.500" and is cut back to "2.5".
        while (keep - pointAt - point.size() > minDecimals_ && digits.at(keep - 1) == QLatin1Char('0'))
            --keep;
        // With no decimals left the separator goes too: "0.##" shows 3 as "3".
        if (keep - pointAt - point.size() == 0)
            keep = pointAt;
        digits.truncate(keep);
        if (keep == pointAt)
            pointAt = -1;
    }

    QString whole = pointAt >= 0 ? digits.left(pointAt) : digits;
    const QString rest = pointAt >= 0 ? digits.mid(pointAt) : QString();
    // "#.00" shows 0.5 without its leading zero.
    if (minWholeDigits_ == 0 && whole == QLatin1String("0"))
        whole.clear();
    // Group separators are not counted as digits, and padding adds none: "0,000" shows 12 as
    // "0012".
    const qsizetype shownDigits = whole.count(digit);
    if (shownDigits < minWholeDigits_)
        whole.prepend(QString(minWholeDigits_ - shownDigits, QLatin1Char('0')));
    digits = whole + rest;

    // Rounding may leave only zeros: "-0.00" is not a value anyone wants to read.
    const bool negative = value < 0 && digits.contains(nonZeroDigit);
    // The sign precedes the prefix, so "$0.00" shows -5 as "-$5.00" where the locale's sign is
    // "-".
    return (negative ? locale.negativeSign() : QString()) + prefix_ + digits + suffix_;
}

} // namespace platform
