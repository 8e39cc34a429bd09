#include "core/services/sale_service/sale_surplus.h"

#include "core/app/app.h"
#include "core/app/money_precision.h"
#include "core/languages/language.h"
#include "core/models/clock.h"
#include "core/models/uuid.h"
#include "core/services/sale_service/bill_customer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace sale_surplus {

namespace {

// The type a payment was made in: the record it carries, else the reference list's entry of its id.
std::optional<PaymentTypeModel> typeOf(const SalePaymentModel &p)
{
    if (p.payment_type && p.payment_type->id)
        return p.payment_type;
    for (const PaymentTypeModel &type : App::paymentTypeList) {
        if (p.payment_type_id && type.id == *p.payment_type_id)
            return type;
    }
    return p.payment_type;
}

// Counted as the paid amount counts it: a payment known not to be deleted, at a rate that converts.
bool isCounted(const SalePaymentModel &p)
{
    const double rate = p.exchange_rate.value_or(1.0);
    return p.is_deleted == false && std::isfinite(rate) && rate > 0;
}

// Counted, and of a type that gives change.
bool givesChangeCounted(const SalePaymentModel &p)
{
    return isCounted(p) && givesChange(p);
}

// The payment entered at this close that takes the change the page told: the first that records change (the page
// tells it in that payment's currency, at its rate); else one in the main currency, in which the page tells a change
// no entered payment records. None: a cash payment of the main currency is added to carry it.
SalePaymentModel *changeGiver(std::vector<SalePaymentModel> &payments, std::size_t enteredFrom)
{
    for (std::size_t i = enteredFrom; i < payments.size(); ++i) {
        if (givesChangeCounted(payments[i]) && payments[i].change_amount.value_or(0.0) > 0)
            return &payments[i];
    }
    const std::optional<int> mainId = App::mainCurrency().id;
    for (std::size_t i = payments.size(); i-- > enteredFrom;) {
        if (givesChangeCounted(payments[i]) && payments[i].currency_id == mainId)
            return &payments[i];
    }
    return nullptr;
}

// A payment lowered from `before` to its amount now keeps the fee as it was figured: a percentage of its amount, or
// a fee keyed as an amount in proportion to it.
void lowerFee(SalePaymentModel &p, double before)
{
    const double now = p.payment_amount.value_or(0.0);
    if (p.payment_fee.value_or(0.0) > 0)
        p.payment_fee_amount = now * *p.payment_fee / 100.0;
    else if (before > 0 && p.payment_fee_amount)
        p.payment_fee_amount = *p.payment_fee_amount * now / before;
}

// What a payment kept of its amount (less its change), in the main currency.
double keptOf(const SalePaymentModel &p)
{
    return (p.payment_amount.value_or(0.0) - p.change_amount.value_or(0.0)) / p.exchange_rate.value_or(1.0);
}

// The payments `which` picks lowered, the latest first, each by at most what it kept (its fee with it), until `left`
// is taken: what is left of it.
double lower(std::vector<SalePaymentModel> &payments, double left, bool (*which)(const SalePaymentModel &))
{
    for (auto p = payments.rbegin(); p != payments.rend() && money_precision::isPositiveInMain(left); ++p) {
        if (!isCounted(*p) || !which(*p))
            continue;
        const double rate = p->exchange_rate.value_or(1.0);
        const double amount = p->payment_amount.value_or(0.0);
        const double lowered = std::min(left, std::max(0.0, keptOf(*p)));
        p->payment_amount = amount - lowered * rate;
        lowerFee(*p, amount);
        left -= lowered;
    }
    return left;
}

bool anyPayment(const SalePaymentModel &)
{
    return true;
}

} // namespace

double of(const SaleModel &bill)
{
    const double surplus = bill.heldSurplus();
    return money_precision::isPositiveInMain(surplus) ? surplus : 0.0;
}

namespace {

// What the bill's house-account charges keep, in the main currency.
double chargesKept(const SaleModel &bill)
{
    double kept = 0.0;
    for (const SalePaymentModel &p : bill.sale_payments.value_or(std::vector<SalePaymentModel> {})) {
        if (isCounted(p) && bill_customer::isHouseCharge(p))
            kept += std::max(0.0, keptOf(p));
    }
    return kept;
}

} // namespace

double toGiveBack(const SaleModel &bill)
{
    const double left = of(bill) - chargesKept(bill);
    return money_precision::isPositiveInMain(left) ? left : 0.0;
}

double toldBack(const SaleModel &bill)
{
    const double exact = toGiveBack(bill);
    if (!(exact > 0))
        return 0.0;
    return std::max(0.0,
        money_precision::shownDifferenceInMain(
            bill.heldPaymentsAmount() - chargesKept(bill), bill.get_total_amount() - bill.rounding_amount));
}

double changeIn(const SalePaymentModel &payment, const payment_basis::Figures &figures, double given)
{
    const std::optional<CurrencyModel> currency = App::getCurrency(payment.currency_id);
    return figures.changeAt(
        payment.exchange_rate.value_or(1.0), currency ? currency->currency_format : payment.currency_format, given);
}

bool givesChange(const PaymentTypeModel &type)
{
    return type.allow_change.value_or(false) && !type.is_credit && !type.is_single_payment.value_or(false)
        && !type.is_foc.value_or(false);
}

bool givesChange(const SalePaymentModel &payment)
{
    const std::optional<PaymentTypeModel> type = typeOf(payment);
    return type ? givesChange(*type) : payment.change_amount.value_or(0.0) > 0;
}

bool givenBackInCash()
{
    const std::optional<PaymentTypeModel> cash = App::mainPaymentType();
    return cash && givesChange(*cash);
}

void giveBack(SaleModel &bill, std::size_t enteredFrom, const SalePaymentModel &cash)
{
    double left = of(bill);
    if (!(left > 0))
        return;
    std::vector<SalePaymentModel> &payments = bill.sale_payments ? *bill.sale_payments : bill.sale_payments.emplace();
    // A house-account charge was never paid in cash: what the bill holds beyond its total lowers the charge first.
    left = lower(payments, left, bill_customer::isHouseCharge);
    if (!money_precision::isPositiveInMain(left))
        return;
    // What is left of it once the charges are lowered, as the page and quick pay's question told it: nothing told,
    // nothing given back (held a fraction of a cent over a total shown the same).
    const double told = toldBack(bill);
    if (!(told > 0))
        return;
    if (givenBackInCash()) {
        SalePaymentModel *on = changeGiver(payments, enteredFrom);
        if (!on && givesChangeCounted(cash))
            on = &payments.emplace_back(cash);
        if (on) {
            // Told as the page tells a surplus with nothing entered beside it.
            const payment_basis::Figures surplus = payment_basis::figuresOf(0.0, 0.0, 0.0, told);
            on->change_amount = on->change_amount.value_or(0.0) + changeIn(*on, surplus);
            return;
        }
    }
    lower(payments, told, anyPayment);
}

QString giveBackText(double surplus)
{
    return translate(givenBackInCash() ? QStringLiteral("bill_holds_more_than_its_total")
                                       : QStringLiteral("bill_holds_more_than_its_total_refund"),
        { { QStringLiteral("amount"), App::mainCurrencyFormat(surplus) } });
}

void removeTerminalPayments(SaleModel &bill)
{
    if (!bill.sale_payments)
        return;
    std::vector<SalePaymentModel> carried;
    for (SalePaymentModel &p : *bill.sale_payments) {
        if (p.is_payment_from_pos != true || p.is_deleted == true)
            continue;
        p.is_deleted = true;
        const std::optional<PaymentTypeModel> type = typeOf(p);
        if ((type && type->is_foc == true) || p.payment_type_group == QStringLiteral("FOC"))
            continue;
        SalePaymentModel copy = p;
        copy.id = uuid::kEmpty;
        copy.is_deleted = false;
        copy.deleted_by = std::nullopt;
        copy.deleted_date = std::nullopt;
        copy.created_by = App::paymentTakerName();
        copy.created_date = clock_source::now();
        carried.push_back(std::move(copy));
    }
    bill.sale_payments->insert(bill.sale_payments->end(), carried.begin(), carried.end());
}

} // namespace sale_surplus
