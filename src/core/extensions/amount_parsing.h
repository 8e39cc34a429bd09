#pragma once

#include <QString>
#include <optional>

// Typed amounts and their value in the main currency.
namespace amount_parsing {

// The number a field's text stands for (blanks around it allowed); nothing for text that is not a
// finite decimal number.
std::optional<double> parseDecimal(const QString &text);

// A number as an entry field starts with it: whole numbers keep one decimal ("4000.0"), others their
// shortest exact text ("12.5").
QString decimalText(double value);

// An exchange rate can convert only when it is a finite number above 0.
bool isUsableRate(std::optional<double> rate);

// amount ÷ rate, the amount in the main currency; 0 when the rate cannot convert or the amount is not
// finite, so no total ever becomes NaN or infinite.
double toBaseAmount(double amount, std::optional<double> rate);

} // namespace amount_parsing
