#include "core/app/payment_basis.h"

#include "core/app/app.h"
#include "core/app/money_precision.h"
#include "core/extensions/amount_parsing.h"
#include "core/models/sale_models/sale_model.h"

#include <algorithm>
#include <cmath>

namespace payment_basis {

namespace {

bool converts(double rate)
{
    return std::isfinite(rate) && rate > 0;
}

double mainUnit()
{
    return money_precision::smallestUnit(App::mainCurrency().currency_format);
}

double finiteOrZero(double v)
{
    return std::isfinite(v) ? v : 0.0;
}

// The figures from the total as shown and what the bill held before as it is.
Figures figuresHeld(double shownTotal, double held, double payments, double surplus)
{
    Figures f;
    f.total = shownTotal;
    f.held = held;
    f.payments = finiteOrZero(payments);
    f.surplus = money_precision::shownInMain(std::max(0.0, finiteOrZero(surplus)));
    f.due = std::max(0.0, money_precision::shownDifferenceInMain(f.total, f.held));
    f.paid = money_precision::shownDifferenceInMain(f.held + f.payments, f.held);
    // What is left once the surplus is counted: above 0 still to pay, below 0 to give back (exactly 0 when nothing).
    const double left = money_precision::shownDifferenceInMain(f.total - f.surplus, f.held + f.payments);
    f.remaining = std::max(0.0, left);
    f.change = std::max(0.0, -left);
    return f;
}

} // namespace

Figures figuresOf(double total, double rest, double payments, double surplus)
{
    const double shownTotal = money_precision::shownInMain(finiteOrZero(total));
    // A bill paid in full held its total as shown: nothing is due, and what is entered is paid as it shows.
    return figuresHeld(shownTotal, rest > 0 ? finiteOrZero(total - rest) : shownTotal, payments, surplus);
}

Figures figuresOf(const SaleModel &bill, const std::vector<SalePaymentModel> &entered, double surplus)
{
    return figuresOf(bill.get_total_amount(), bill.get_balance(), inMain(entered), surplus);
}

double dueOf(double total, double rest)
{
    return figuresOf(total, rest, 0.0).due;
}

double dueOf(const SaleModel &bill)
{
    return figuresOf(bill, {}).due;
}

double inMain(const std::vector<SalePaymentModel> &payments)
{
    double sum = 0.0;
    for (const SalePaymentModel &p : payments)
        sum += amount_parsing::toBaseAmount(p.payment_amount.value_or(0.0), p.exchange_rate.value_or(1.0));
    return sum;
}

double Figures::remainingAt(double rate, const std::optional<QString> &currencyFormat) const
{
    if (!(remaining > 0) || !converts(rate))
        return 0.0;
    // The main currency's own figure (an amount typed to the half cent rounds up as paid and so down as left).
    if (rate == 1.0 && money_precision::smallestUnit(currencyFormat) == mainUnit())
        return remaining;
    const double left = total - surplus - held - payments;
    double inCurrency = money_precision::shown(left * rate, currencyFormat);
    // A currency whose unit is worth a cent or more may round below what is left: a unit more pays it.
    if (figuresHeld(total, held, payments + inCurrency / rate, surplus).remaining > 0)
        inCurrency = money_precision::shown(inCurrency + money_precision::smallestUnit(currencyFormat), currencyFormat);
    return inCurrency;
}

double Figures::changeAt(double rate, const std::optional<QString> &currencyFormat, double given) const
{
    if (!(change > 0) || !converts(rate))
        return 0.0;
    const double over = held + payments - total + surplus - given;
    return std::max(0.0, money_precision::shown(over * rate, currencyFormat));
}

double shownTotal(const std::vector<SaleModel> &bills)
{
    double total = 0.0;
    for (const SaleModel &bill : bills)
        total += money_precision::shownInMain(bill.get_total_amount());
    return money_precision::shownInMain(finiteOrZero(total));
}

double listedTotal(const std::vector<SaleModel> &bills)
{
    double total = 0.0;
    for (const SaleModel &bill : bills)
        total += money_precision::shownInMain(bill.total_amount);
    return money_precision::shownInMain(finiteOrZero(total));
}

} // namespace payment_basis
