#include "core/app/money_precision.h"

#include "core/app/app.h"
#include "core/extensions/formatting.h"
#include "core/extensions/number_pattern.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace money_precision {

namespace {
// Room for the binary noise of doubles, far below any currency's unit.
constexpr double kNoise = 1e-9;
// Decimals a pattern may show but need not (the "##" of "#,##0.##") count down to cents, no further: "#,###.00##"
// shows a fourth decimal of an unrounded amount, yet nobody pays a hundredth of a cent.
constexpr int kCentDecimals = 2;

// What a currency's pattern decides: the decimals it shows at most (the display's rounding) and its smallest unit.
struct Decimals
{
    int shown = 0;
    double unit = 0.01;
};

Decimals decimalsOf(const NumberPattern &pattern)
{
    // Every decimal the pattern shows counts, required or optional: "#,##0.##" pays in cents as "#,##0.00" does.
    const int unitDecimals
        = std::max(pattern.minimumFractionDigits(), std::min(pattern.maximumFractionDigits(), kCentDecimals));
    return { pattern.maximumFractionDigits(), std::pow(10.0, -unitDecimals) };
}

// Its own pattern's, or the default one's when it has none or the formatter rejects it. Money is compared all
// through a bill's totals, so what a pattern text gives is kept rather than parsed again: a currency's pattern is
// one of a handful of texts.
Decimals decimalsFor(const std::optional<QString> &format)
{
    static const Decimals fallback = decimalsOf(*NumberPattern::parse(formatting::kCurrencyAmountPattern));
    if (!format)
        return fallback;
    thread_local QHash<QString, Decimals> known;
    if (const auto it = known.constFind(*format); it != known.cend())
        return *it;
    const std::optional<NumberPattern> own = NumberPattern::parse(*format);
    const Decimals decimals = own ? decimalsOf(*own) : fallback;
    known.insert(*format, decimals);
    return decimals;
}
} // namespace

double smallestUnit(const std::optional<QString> &format)
{
    return decimalsFor(format).unit;
}

double shown(double amount, const std::optional<QString> &currencyFormat)
{
    // The display's own rounding, through a plain pattern of as many decimals as the currency's shows.
    const int decimals = decimalsFor(currencyFormat).shown;
    const QString plain = decimals > 0 ? QStringLiteral("0.") + QString(decimals, u'0') : QStringLiteral("0");
    return formatNumber(amount, plain).value_or(QString()).toDouble();
}

double shownInMain(double amount)
{
    return shown(amount, App::mainCurrency().currency_format);
}

double shownDifference(double a, double b, const std::optional<QString> &currencyFormat)
{
    const double difference = shown(a, currencyFormat) - shown(b, currencyFormat);
    return isNothing(difference, currencyFormat) ? 0.0 : shown(difference, currencyFormat);
}

double shownDifferenceInMain(double a, double b)
{
    return shownDifference(a, b, App::mainCurrency().currency_format);
}

bool sameAmount(double a, double b, const std::optional<QString> &currencyFormat)
{
    return std::abs(a - b) < smallestUnit(currencyFormat) / 2 + kNoise;
}

bool isNothing(double amount, const std::optional<QString> &currencyFormat)
{
    return sameAmount(amount, 0.0, currencyFormat);
}

bool isNothingInMain(double amount)
{
    return isNothing(amount, App::mainCurrency().currency_format);
}

bool isPositiveInMain(double amount)
{
    return amount > 0 && !isNothingInMain(amount);
}

bool isNegativeInMain(double amount)
{
    return amount < 0 && !isNothingInMain(amount);
}

bool withinLimit(double amount, double limit, const std::optional<QString> &currencyFormat)
{
    // The noise counts against the amount: half a unit over is over, as the server rounds it up.
    return amount - limit < smallestUnit(currencyFormat) / 2 - kNoise;
}

bool withinLimitInMain(double amount, double limit)
{
    return withinLimit(amount, limit, App::mainCurrency().currency_format);
}

} // namespace money_precision
