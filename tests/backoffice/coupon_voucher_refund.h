#pragma once

#include "entity_store.h"

#include <QString>
#include <functional>
#include <optional>

// "CouponVoucher/Refund" as the server does it: the amount leaves the voucher's balance (its oldest top-ups
// first) and is added to its refunded total and to each top-up's refunded amount, all in the main currency (a
// top-up's balance in its own currency moves by the amount at its rate), and the refund is kept as a row of
// "CouponVoucherRefund" for tests to count.
namespace coupon_voucher_refund {

struct Refund
{
    QString voucherId;
    QString workingDayId;
    QString cashierShiftId;
    QString cashDrawerId;
    double amount = 0.0;
};

// The failure's message and status, or nothing when the refund was made.
struct Failure
{
    QString message;
    int status = 400;
};

std::optional<Failure> apply(EntityStore &store, const Refund &refund);

// The refund a request's query names: `item` gives each of its values by name.
Refund of(const std::function<QString(const QString &name)> &item);

} // namespace coupon_voucher_refund
