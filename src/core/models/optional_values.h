#pragma once

#include <QString>
#include <algorithm>
#include <cmath>
#include <optional>

// Reading the optional fields of the server's records.
namespace optional_values {

// The text of an optional field, empty when the field is absent.
inline QString text(const std::optional<QString> &value)
{
    return value.value_or(QString());
}

// A flag that is absent counts as false.
inline bool isTrue(const std::optional<bool> &flag)
{
    return flag == true;
}

// A stored amount is always a number: an overflow or a non-finite input stores 0, never NaN or infinity.
// Only the last guard of what is written: a line whose amount would be past the range is refused before it
// reaches a bill (isFiniteAmount).
inline double orZero(double v)
{
    return std::isfinite(v) ? v : 0.0;
}

// A quantity at a unit price makes a line amount that is a number; past the range orZero would store it
// as 0, a line given away.
inline bool isFiniteAmount(double quantity, double unitPrice)
{
    return std::isfinite(quantity) && std::isfinite(unitPrice) && std::isfinite(quantity * unitPrice);
}

// A discount never raises what it applies to nor takes it below 0: its amount lies between 0 and its base. A
// base below 0 (a negative price) keeps the plain amount.
inline double withinBase(double amount, double base)
{
    if (!(base >= 0))
        return amount;
    return std::clamp(amount, 0.0, base);
}

} // namespace optional_values
