#pragma once

#include <QString>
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
inline double orZero(double v)
{
    return std::isfinite(v) ? v : 0.0;
}

} // namespace optional_values
