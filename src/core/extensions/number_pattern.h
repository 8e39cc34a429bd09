#pragma once

#include <QString>
#include <QStringView>
#include <optional>

// A decimal number pattern of the usual pattern language, applied in the en_US locale:
//   "#" optional digit, "0" required digit, "," grouping, "." decimal point,
//   "%" multiplies by 100 and "‰" by 1000 (both also show as themselves),
//   ";" separates an optional negative form, '...' quotes literal text, '' is an apostrophe.
// Anything else before or after the digits is literal text (a currency symbol, a blank).
// Rounding is half away from zero on the decimal value: the shortest decimal form, less the binary noise a sum leaves
// past the ninth decimal (or the fifteenth digit), so 1.005 and 3.155 - 2 (1.1549999999999998) both round up.
class NumberPattern
{
public:
    // Empty when the pattern is malformed (no digits, "0" before "#" in the fraction, "#" after "0" in
    // the integer part, two decimal points, a grouping mark in the fraction or just before the point,
    // an unclosed quote, exponent notation, unquoted digits after the number, or "%" mixed with "‰").
    static std::optional<NumberPattern> parse(QStringView pattern);

    QString format(double value) const;

    int minimumIntegerDigits() const { return m_minInt; }
    int minimumFractionDigits() const { return m_minFrac; }
    int maximumFractionDigits() const { return m_maxFrac; }

private:
    NumberPattern() = default;

    QString m_positivePrefix;
    QString m_positiveSuffix;
    QString m_negativePrefix;
    QString m_negativeSuffix;
    int m_minInt = 1;
    int m_minFrac = 0;
    int m_maxFrac = 0;
    int m_grouping = 0; // digits in the group next to the point; 0 = no grouping
    int m_secondaryGrouping = 0; // digits in the groups further left
    int m_multiplierExponent = 0; // 2 for percent, 3 for per mille
    bool m_decimalAlwaysShown = false;
};

// The value formatted with the pattern; empty when the pattern is malformed.
std::optional<QString> formatNumber(double value, QStringView pattern);
