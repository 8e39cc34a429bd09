#pragma once

#include "core/models/date_time.h"

#include <QString>
#include <optional>

// The texts of amounts, quantities, percentages, dates and coupon codes. Everything here is pure: the
// callers pass in the currency fields and server settings they looked up, so each App helper is one call.
namespace formatting {

inline constexpr char16_t kCurrencyAmountPattern[] = u"#,###.00##"; // amount in a currency without a pattern
inline constexpr char16_t kCurrencyDisplayPattern[] = u"#,##0.00"; // pattern text of a currency without one
inline constexpr char16_t kNoCurrencyDisplayPattern[] = u"#,##0.00##"; // pattern text when no currency matches
inline constexpr char16_t kNumberPattern[] = u"#,###,##0.####"; // plain numbers without setting 52
inline constexpr char16_t kPercentPattern[] = u"#,###,##0.#### %";
inline constexpr char16_t kSystemDatePattern[] = u"yyyy-MM-dd";
inline constexpr char16_t kTimePattern[] = u"hh:mm a";
inline constexpr char16_t kDateTimeTimePart[] = u" hh:mm:ss a";

// An amount in a currency: "<number> <symbol>" when the symbol follows, " <symbol> <number>" when it
// leads or is not said (so the text then begins with a blank). An absent amount is 0, an absent symbol "".
// A pattern the formatter rejects falls back to the default amount pattern.
QString currencyAmountText(std::optional<double> amount, const std::optional<QString> &currency_format,
    const std::optional<QString> &symbol, std::optional<bool> is_prefix_symbol);

// The same when no currency matched: the number alone in the default amount pattern.
QString currencyAmountText(std::optional<double> amount);

// The display pattern kept beside an amount: "<symbol> <pattern>" only when is_prefix_symbol is true,
// else "<pattern> <symbol>".
QString currencyPatternText(const std::optional<QString> &currency_format, const std::optional<QString> &symbol,
    std::optional<bool> is_prefix_symbol);

// Overloads over a currency record (any type with currency_format, symbol and is_prefix_symbol);
// nullptr means that no currency matched.
template <class Currency> QString currencyAmountText(const Currency *currency, std::optional<double> amount)
{
    return currency
        ? currencyAmountText(amount, currency->currency_format, currency->symbol, currency->is_prefix_symbol)
        : currencyAmountText(amount);
}

template <class Currency> QString currencyPatternText(const Currency *currency)
{
    return currency ? currencyPatternText(currency->currency_format, currency->symbol, currency->is_prefix_symbol)
                    : QString::fromUtf16(kNoCurrencyDisplayPattern);
}

// A plain number: `format` when it is a non-empty text, else the server's number pattern, else the
// default. A rejected pattern falls back to the default.
QString numberText(double value, const std::optional<QString> &format, const std::optional<QString> &settingPattern);

// A value given in percent, with up to four decimals, a blank and "%": 12.5 gives "12.5 %".
QString percentText(double percent);

// The moment's local time in the server's date pattern (or "yyyy-MM-dd"), then " hh:mm:ss a".
QString dateTimeText(const DateTime &moment, const std::optional<QString> &settingPattern);
// The moment's local time in the server's date pattern, or the formatter's default long pattern.
QString dateText(const DateTime &moment, const std::optional<QString> &settingPattern);
QString timeText(const DateTime &moment); // "hh:mm a"
QString systemDateText(const DateTime &moment); // "yyyy-MM-dd"
// Local midnight of the moment's local day; now when the day cannot be read back.
DateTime dayOf(const DateTime &moment);

// Quantity text of a time-charged line: the whole minutes (quantity × multiplier, rounded down) as
// hours ":" minutes, each at least two digits, then a blank and the translated "minute".
// 2.5 × 30 gives "01:15 min"; hours are not wrapped, so 61 h 5 min gives "61:05 min".
QString timeChargeQuantityText(double quantity, std::optional<double> multiplier);

// The server's coupon text with every "[CODE]" replaced by the code; "" without the setting.
QString couponCodeText(const std::optional<QString> &settingText, const std::optional<QString> &code);

// The server address as the screens show it: the base address with every "http://" and "/api/" removed.
QString serverAddressText(const QString &baseAddress);

} // namespace formatting
