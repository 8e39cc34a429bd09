/*
 * Builds display texts from values and optional settings, filling in defaults for absent options
 * before formatting. Amounts, plain numbers and percentages go through formatOr, which retries
 * with a built-in pattern when the given one is rejected. Date texts go to date_pattern::format,
 * which has no failure result and so needs no retry.
 */
#include "core/extensions/formatting.h"

#include "core/extensions/date_pattern.h"
#include "core/extensions/number_pattern.h"
#include "core/languages/language.h"
#include "core/models/clock.h"

#include <cmath>
#include <limits>

namespace {

QString formatOr(double value, const QString &pattern, QStringView fallback)
{
    if (auto text = formatNumber(value, pattern))
        return *text;
    return formatNumber(value, fallback).value_or(QString());
}

} // namespace

namespace formatting {

QString currencyAmountText(std::optional<double> amount, const std::optional<QString> &currency_format,
    const std::optional<QString> &symbol, std::optional<bool> is_prefix_symbol)
{
    // The default pattern requires no integer digit, so an absent amount shows as ".00", while
    // 1234.5 gives "1,234.50".
    const QString number = formatOr(amount.value_or(0.0),
        currency_format.value_or(QString::fromUtf16(kCurrencyAmountPattern)), kCurrencyAmountPattern);
    const QString sym = symbol.value_or(QString());
    // An unset optional does not equal false, so it takes the leading-symbol form below.
    if (is_prefix_symbol == false)
        return number + QLatin1Char(' ') + sym;
    return QLatin1Char(' ') + sym + QLatin1Char(' ') + number;
}

QString currencyAmountText(std::optional<double> amount)
{
    return formatOr(amount.value_or(0.0), QString::fromUtf16(kCurrencyAmountPattern), kCurrencyAmountPattern);
}

QString currencyPatternText(const std::optional<QString> &currency_format, const std::optional<QString> &symbol,
    std::optional<bool> is_prefix_symbol)
{
    const QString pattern = currency_format.value_or(QString::fromUtf16(kCurrencyDisplayPattern));
    const QString sym = symbol.value_or(QString());
    // An unset optional does not equal true either, so here the symbol follows, unlike in
    // currencyAmountText.
    if (is_prefix_symbol == true)
        return sym + QLatin1Char(' ') + pattern;
    return pattern + QLatin1Char(' ') + sym;
}

QString numberText(double value, const std::optional<QString> &format, const std::optional<QString> &settingPattern)
{
    // An empty format counts as absent. An empty setting pattern is passed on, rejected for having
    // no digits, and replaced in formatOr.
    const QString pattern
        = format && !format->isEmpty() ? *format : settingPattern.value_or(QString::fromUtf16(kNumberPattern));
    return formatOr(value, pattern, kNumberPattern);
}

QString percentText(double percent)
{
    // The "%" in the pattern multiplies by 100 again, so 12.5 goes in as 0.125 and comes out as
    // "12.5 %".
    return formatOr(percent / 100, QString::fromUtf16(kPercentPattern), kPercentPattern);
}

QString dateTimeText(const DateTime &moment, const std::optional<QString> &settingPattern)
{
    const QString pattern
        = settingPattern.value_or(QString::fromUtf16(kSystemDatePattern)) + QString::fromUtf16(kDateTimeTimePart);
    return date_pattern::format(moment, pattern);
}

QString dateText(const DateTime &moment, const std::optional<QString> &settingPattern)
{
    return date_pattern::format(moment, settingPattern.value_or(QString::fromUtf16(date_pattern::kDefaultLongPattern)));
}

QString timeText(const DateTime &moment)
{
    return date_pattern::format(moment, kTimePattern);
}

QString systemDateText(const DateTime &moment)
{
    return date_pattern::format(moment, kSystemDatePattern);
}

DateTime dayOf(const DateTime &moment)
{
    // The text holds only the local date, so reading it back drops the time of day.
    if (const auto day = DateTime::parse(systemDateText(moment)))
        return *day;
    return clock_source::now();
}

QString timeChargeQuantityText(double quantity, std::optional<double> multiplier)
{
    const double span = std::floor(quantity * multiplier.value_or(0.0));
    // a span that cannot be a number of minutes shows as zero rather than overflowing
    constexpr double kLimit = double(std::numeric_limits<qint64>::max() / 2);
    // The limit is checked before the cast because converting an out-of-range double to qint64 is
    // undefined; it also keeps the negation below from overflowing.
    const qint64 minutesTotal = std::isfinite(span) && std::fabs(span) < kLimit ? qint64(span) : 0;
    // Splitting the magnitude keeps the sign out of both parts: -75 gives "-01:15", not a minus on
    // hours and minutes alike.
    const qint64 magnitude = minutesTotal < 0 ? -minutesTotal : minutesTotal;
    const QString hours = QString::number(magnitude / 60).rightJustified(2, QLatin1Char('0'));
    const QString minutes = QString::number(magnitude % 60).rightJustified(2, QLatin1Char('0'));
    return (minutesTotal < 0 ? QStringLiteral("-") : QString()) + hours + QLatin1Char(':') + minutes + QLatin1Char(' ')
        + translate(QStringLiteral("minute"));
}

QString couponCodeText(const std::optional<QString> &settingText, const std::optional<QString> &code)
{
    QString text = settingText.value_or(QString());
    return text.replace(QStringLiteral("[CODE]"), code.value_or(QString()));
}

QString serverAddressText(const QString &baseAddress)
{
    QString address = baseAddress;
    address.remove(QStringLiteral("http://"));
    address.remove(QStringLiteral("/api/"));
    return address;
}

} // namespace formatting
