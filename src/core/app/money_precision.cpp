#include "core/app/money_precision.h"

#include "core/app/app.h"

#include <cmath>

namespace money_precision {

namespace {
// Room for the binary noise of doubles, far below any currency's unit.
constexpr double kNoise = 1e-9;
} // namespace

double smallestUnit(const std::optional<QString> &format)
{
    if (!format || format->trimmed().isEmpty())
        return 0.01;
    // The digits the pattern always shows after its point.
    const qsizetype point = format->indexOf(u'.');
    int decimals = 0;
    if (point >= 0) {
        for (qsizetype i = point + 1; i < format->size() && format->at(i) == u'0'; ++i)
            ++decimals;
    }
    return std::pow(10.0, -decimals);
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
