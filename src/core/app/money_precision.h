#pragma once

// Money is compared at the precision of its currency: two amounts are the same, and an amount is nothing, within
// half the currency's smallest unit, taken from its display pattern. Doubles hold no cent exactly (10.01 - 10 is
// 0.0099999999999997868, 50.00 + 4.77 is 54.769999999999996), so every decision on a balance, a match or a limit
// goes through these.

#include <QString>
#include <optional>

namespace money_precision {

// The smallest unit of a currency whose display pattern is `format`: every decimal the pattern shows, required or
// optional, at most cents past those it requires ("#,##0.00" and "#,##0.##" give 0.01, "#,##0.0" gives 0.1, "#,##0"
// gives 1); a cent when the pattern is not known.
double smallestUnit(const std::optional<QString> &format = std::nullopt);

// The amount as its currency shows it, rounded as the display rounds (41.915 shows, and is, 41.92 in "#,##0.00"). A
// balance offered to be spent or refunded is held to what it shows, so that what it shows can be taken whole.
double shown(double amount, const std::optional<QString> &currencyFormat = std::nullopt);
double shownInMain(double amount);

// The difference of two figures as a page shows it: the shown `a` less the shown `b`, a figure of the currency itself
// (exactly 0 when it is nothing). A difference, a remaining or a change is the one the figures beside it give, and what
// a page posts of it is what it shows (a payment's figures: payment_basis.h).
double shownDifference(double a, double b, const std::optional<QString> &currencyFormat = std::nullopt);
double shownDifferenceInMain(double a, double b);

// Within half the currency's smallest unit (a server rounds halves up, so half a unit apart still matches).
bool sameAmount(double a, double b, const std::optional<QString> &currencyFormat = std::nullopt);

// Nothing at the currency's precision: a balance of half a cent is settled, one of a cent is still to pay.
bool isNothing(double amount, const std::optional<QString> &currencyFormat = std::nullopt);

// The same for an amount in the main currency (bill totals, balances and what the payment entry counts).
bool isNothingInMain(double amount);

// Above, or below, 0 by more than nothing in the main currency: a remaining amount or a change to give.
bool isPositiveInMain(double amount);
bool isNegativeInMain(double amount);

// An amount within its limit (a credit, a discount's base, a drawer's balance, a ceiling): equal to it within half
// the currency's smallest unit is within it (48.51 of credit covers a bill of 48.510000000000005); over it by half a
// unit or more is over.
bool withinLimit(double amount, double limit, const std::optional<QString> &currencyFormat = std::nullopt);
bool withinLimitInMain(double amount, double limit);

} // namespace money_precision
