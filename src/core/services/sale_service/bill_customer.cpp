/*
 * Decides whether a bill may close, or change its customer, given its parked lines and
 * house-account charges. The tests on payments feed the refusal functions, which return the texts
 * to show or nothing; the refuses functions show those texts and turn them into a yes or no. The
 * bill is only read, never changed.
 */
#include "core/services/sale_service/bill_customer.h"

#include "core/app/app.h"
#include "core/app/money_precision.h"
#include "core/languages/language.h"
#include "core/models/uuid.h"

#include <algorithm>
#include <cmath>

namespace bill_customer {

namespace {

// A credit payment by its own mark, the type record it carries or the reference list's type of its id: a charge is
// never missed because one of them was not written.
bool isCreditPayment(const SalePaymentModel &p)
{
    // Only true settles it: a mark of false or none still goes on to the two checks below.
    if (p.is_credit == true)
        return true;
    // A type record without an id is passed over.
    if (p.payment_type && p.payment_type->id && p.payment_type->is_credit)
        return true;
    return std::any_of(App::paymentTypeList.begin(), App::paymentTypeList.end(),
        [&p](const PaymentTypeModel &t) { return p.payment_type_id && t.id == *p.payment_type_id && t.is_credit; });
}

} // namespace

bool hasCustomer(const SaleModel &bill)
{
    return !uuid::isEmpty(bill.customer_id.value_or(QString()));
}

bool isHouseCharge(const SalePaymentModel &payment)
{
    if (payment.is_deleted == true || !isCreditPayment(payment))
        return false;
    // Change is taken off first, then the rest is converted by dividing: 41000 paid with 1000
    // change at a rate of 4000 is a charge of 10. A missing rate counts as 1.
    const double charged = payment.payment_amount.value_or(0.0) - payment.change_amount.value_or(0.0);
    // A rate that cannot convert still leaves a charge owed: it is judged as it stands.
    const double rate = payment.exchange_rate.value_or(1.0);
    return money_precision::isPositiveInMain(std::isfinite(rate) && rate > 0 ? charged / rate : charged);
}

bool holdsHouseCharge(const SaleModel &bill)
{
    const auto &payments = bill.sale_payments;
    // A bill without a payment list holds no charge.
    return payments && std::any_of(payments->begin(), payments->end(), isHouseCharge);
}

std::optional<Refusal> closeRefusal(const SaleModel &bill)
{
    // Parked lines are judged first, so a bill with both a parked line and a charge gets this
    // message alone.
    if (!hasCustomer(bill) && bill.get_is_park()) {
        const QString require = translate(QStringLiteral("require"));
        return Refusal { require, require + u' ' + translate(QStringLiteral("customer")) };
    }
    return chargeRefusal(bill);
}

std::optional<Refusal> chargeRefusal(const SaleModel &bill)
{
    if (hasCustomer(bill) || !holdsHouseCharge(bill))
        return std::nullopt;
    return Refusal { translate(QStringLiteral("require")),
        translate(QStringLiteral("house_account_charge_needs_customer")) };
}

std::optional<Refusal> changeRefusal(const SaleModel &bill, const std::optional<QString> &next)
{
    if (!hasCustomer(bill) || !holdsHouseCharge(bill))
        return std::nullopt;
    // Naming the same customer again is no change, even with the id in other letter case. Without
    // a next customer the test fails and the removal is refused.
    if (next && bill.customer_id->compare(*next, Qt::CaseInsensitive) == 0)
        return std::nullopt;
    return Refusal { translate(QStringLiteral("customer")),
        translate(QStringLiteral("house_account_charge_keeps_customer")) };
}

namespace {

bool shown(const std::optional<Refusal> &refusal)
{
    // The warning appears only for a refusal; a result of true tells the caller to stop.
    if (refusal)
        App::warning(refusal->title, refusal->message);
    return refusal.has_value();
}

} // namespace

bool refusesClose(const SaleModel &bill)
{
    return shown(closeRefusal(bill));
}

bool refusesCharge(const SaleModel &bill)
{
    return shown(chargeRefusal(bill));
}

bool refusesChange(const SaleModel &bill, const std::optional<QString> &next)
{
    return shown(changeRefusal(bill, next));
}

} // namespace bill_customer
