#include "core/extensions/amount_parsing.h"

#include <QLocale>
#include <cmath>

namespace amount_parsing {

std::optional<double> parseDecimal(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString decimalText(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0.0");
    // Plain decimal text at any size: the server reads these amounts, and "1e-05" is no amount to it.
    if (value == std::floor(value))
        return QString::number(value, 'f', 1);
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

bool isUsableRate(std::optional<double> rate)
{
    return rate && std::isfinite(*rate) && *rate > 0.0;
}

double toBaseAmount(double amount, std::optional<double> rate)
{
    if (!isUsableRate(rate) || !std::isfinite(amount))
        return 0.0;
    return amount / *rate;
}

} // namespace amount_parsing
