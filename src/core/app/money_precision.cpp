#include "core/app/money_precision.h"

#include "core/app/app.h"
#include "core/extensions/formatting.h"
#include "core/extensions/number_pattern.h"

#include <algorithm>
#include <cmath>

namespace money_precision {

namespace {
// Room for the binary noise of doubles, far below any currency's unit.
constexpr double kNoise = 1e-9;
// Decimals a pattern may show but need not (the "##" of "#,##0.##") count down to cents, no further: "#,###.00##"
// shows a fourth decimal of an unrounded amount, yet nobody pays a hundredth of a cent.
constexpr int kCentDecimals = 2;

// The pattern the amounts of a currency are shown with: its own, or the default one when it has none or the
// formatter rejects it.
NumberPattern patternOf(const std::optional<QString> &format)
{
    if (format) {
        if (const std::optional<NumberPattern> own = NumberPattern::parse(*format))
            return *own;
    }
    return *NumberPattern::parse(formatting::kCurrencyAmountPattern);
}
} // namespace

double smallestUnit(const std::optional<QString> &format)
{
    // Every decimal the pattern shows counts, required or optional: "#,##0.##" pays in cents as "#,##0.00" does.
    const NumberPattern pattern = patternOf(format);
    const int decimals
        = std::max(pattern.minimumFractionDigits(), std::min(pattern.maximumFractionDigits(), kCentDecimals));
    return std::pow(10.0, -decimals);
}

double shown(double amount, const std::optional<QString> &currencyFormat)
{
    // The display's own rounding, through a plain pattern of as many decimals as the currency's shows.
    const int decimals = patternOf(currencyFormat).maximumFractionDigits();
    const QString plain = decimals > 0 ? QStringLiteral("0.") + QString(decimals, u'0') : QStringLiteral("0");
    return formatNumber(amount, plain).value_or(QString()).toDouble();
}

double shownInMain(double amount)
{
    return shown(amount, App::mainCurrency().currency_format);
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
