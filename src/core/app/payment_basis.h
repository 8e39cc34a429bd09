#pragma once

// One basis for every figure of a payment: the amount due as shown, in whole units of the main currency (a bill of
// 1.155 is due 1.16). The payment page, the settle's verdict, the change recorded, quick pay and pay-all all work from
// it and from the payments as they are, so that what a page tells adds up and is what is posted: the paid shown is the
// payments' sum shown once, the remaining the amount due less it, the change the paid less the amount due. A bill
// closes only when the remaining it shows is nothing, so a cent shown is a cent to pay.

#include <QString>
#include <optional>
#include <vector>

struct SaleModel;
struct SalePaymentModel;

namespace payment_basis {

// The figures of a payment of `payments` (in the main currency, as they are) on a bill of `total` of which `rest` is
// left to pay (its balance: what it held before is the rest of its total), with `surplus`, what the bill held beyond
// its total as told, given back with the change.
struct Figures
{
    // The bill's total as shown, and what it held before as it is (its total as shown when it is paid in full).
    double total = 0.0;
    double held = 0.0;
    double payments = 0.0;
    double surplus = 0.0;
    // The amount due: the total, or the balance due (the total less what the bill held, as both show), never below 0.
    double due = 0.0;
    // The payments shown once: what the bill holds with them as shown, less what it held before as shown (the
    // payments' own sum as shown when it held nothing).
    double paid = 0.0;
    // The amount due less the paid, never below 0: what the page asks for, and the settle refuses while it shows.
    double remaining = 0.0;
    // The paid less the amount due, with the surplus, never below 0.
    double change = 0.0;

    // The remaining in a currency taken at `rate` (units of it per unit of the main one), in whole units of it: the
    // amount due less the payments, converted (1.16 less 1,000 riel is 3,756 riel at 4,100), such that paying it
    // leaves nothing shown to pay. 0 when nothing shows as remaining, or at a rate that cannot convert.
    double remainingAt(double rate, const std::optional<QString> &currencyFormat) const;
    // The change in such a currency: the payments less the amount due, with the surplus, converted (8.1707 less 8.09
    // gives back 331 riel), less `given` (in the main currency) already handed back whole on another payment. 0 when
    // no change shows, or at a rate that cannot convert.
    double changeAt(double rate, const std::optional<QString> &currencyFormat, double given = 0.0) const;
};
Figures figuresOf(double total, double rest, double payments, double surplus = 0.0);
// A bill's, with `entered` entered towards its amount due.
Figures figuresOf(const SaleModel &bill, const std::vector<SalePaymentModel> &entered, double surplus = 0.0);

// The amount due of a total of which `rest` is left to pay: the shown total less the part already paid as shown
// (1.155 with 1,000 riel paid is due 1.16 less 0.24), never below 0; the total itself when nothing is paid.
double dueOf(double total, double rest);
// A bill's amount due: its total, or its balance due once it holds a payment, as shown.
double dueOf(const SaleModel &bill);

// Payments in the main currency, as they are: each amount at its rate (one that cannot convert counts nothing),
// fees left out.
double inMain(const std::vector<SalePaymentModel> &payments);

// The total of several bills (a table's, a list's): each bill's total as its row shows it, added up, so that two bills
// of 1.155 come to 2.32 wherever the sum shows. `shownTotal` takes the bills' totals as worked out from their lines;
// `listedTotal` the totals a list of bills read without their lines carries.
double shownTotal(const std::vector<SaleModel> &bills);
double listedTotal(const std::vector<SaleModel> &bills);

} // namespace payment_basis
