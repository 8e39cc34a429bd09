#pragma once

// Money is compared at the precision of its currency: two amounts are the same, and an amount is nothing, within
// half the currency's smallest unit, taken from its display pattern. Doubles hold no cent exactly (10.01 - 10 is
// 0.0099999999999997868), so every decision on a balance or a match goes through these.

#include <QString>
#include <optional>

namespace money_precision {

// The smallest unit of a currency whose display pattern is `format` ("#,##0.00" gives 0.01, "#,##0" gives 1);
// a cent when the pattern is not known.
double smallestUnit(const std::optional<QString> &format = std::nullopt);

// Within half the currency's smallest unit (a server rounds halves up, so half a unit apart still matches).
bool sameAmount(double a, double b, const std::optional<QString> &currencyFormat = std::nullopt);

// Nothing at the currency's precision: a balance of half a cent is settled, one of a cent is still to pay.
bool isNothing(double amount, const std::optional<QString> &currencyFormat = std::nullopt);

// The same for an amount in the main currency (bill totals, balances and what the payment entry counts).
bool isNothingInMain(double amount);

} // namespace money_precision
