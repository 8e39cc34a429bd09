/*
 * Checks a refund against the voucher, lowers the voucher's balance, spreads the amount over its
 * top-up transactions and records it as a row of its own. Every refusal comes before the first
 * balance is written, so a failed refund changes no amount. The Refund passed to apply can be
 * built by of from a request's named values.
 */
#include "coupon_voucher_refund.h"
#include "row_fields.h"

#include <algorithm>
#include <vector>

namespace coupon_voucher_refund {

namespace {
using Json = EntityStore::Json;
using row_fields::isTrue;
using row_fields::number;
using row_fields::same;
} // namespace

std::optional<Failure> apply(EntityStore &store, const Refund &refund)
{
    // Written as a negation so that a NaN amount is refused as well as zero and negative ones.
    if (!(refund.amount > 0))
        return Failure { QStringLiteral("price_not_allow_less_than_zero") };
    Json &vouchers = store.rows(QStringLiteral("CouponVoucher"));
    const auto voucher = std::find_if(
        vouchers.begin(), vouchers.end(), [&refund](const Json &v) { return same(v, "id", refund.voucherId); });
    if (voucher == vouchers.end())
        return Failure { QStringLiteral("not_found"), 404 };
    const double balance = number(*voucher, "total_balance");
    // The small margin absorbs floating-point rounding: 0.1 + 0.2 is slightly above 0.3 and may
    // still be refunded from a balance of 0.3.
    if (refund.amount > balance + 1e-9)
        return Failure { QStringLiteral("you_cannot_to_refund_amount_over") };
    (*voucher)["total_balance"] = balance - refund.amount;
    (*voucher)["total_refund_amount"] = number(*voucher, "total_refund_amount") + refund.amount;

    Json &transactions = store.rows(QStringLiteral("CouponVoucherTransaction"));
    // Pointers are sorted instead of the rows, so the stored order stays as it is. They hold
    // because nothing is added to or removed from the transactions while they are in use.
    std::vector<Json *> topUps;
    for (Json &t : transactions) {
        if (same(t, "coupon_voucher_id", refund.voucherId) && !isTrue(t, "is_deleted"))
            topUps.push_back(&t);
    }
    // Dates are compared as text, which is chronological as long as they share one ISO format. A
    // top-up without a date sorts first, and equal dates keep their stored order.
    std::stable_sort(topUps.begin(), topUps.end(), [](const Json *a, const Json *b) {
        return EntityStore::text(a->value("created_date", Json()))
            < EntityStore::text(b->value("created_date", Json()));
    });
    double left = refund.amount;
    for (Json *t : topUps) {
        const double available = number(*t, "base_current_balance");
        // Refunding 15 from top-ups holding 10 and 20 takes 10, then 5, leaving 0 and 15. Used-up
        // top-ups, and those after the amount is covered, are skipped without being marked as
        // refunded.
        const double taken = std::min(available, left);
        if (taken <= 0)
            continue;
        // A missing or non-positive rate counts as 1. At a rate of 4000, taking 5 lowers the
        // top-up's own balance by 20000.
        const double rate = number(*t, "exchange_rate") > 0 ? number(*t, "exchange_rate") : 1.0;
        (*t)["base_current_balance"] = available - taken;
        (*t)["current_balance"] = number(*t, "current_balance") - taken * rate;
        // The refunded amount is kept in the main currency, as the voucher's card shows it.
        (*t)["refund_amount"] = number(*t, "refund_amount") + taken;
        (*t)["refund_working_day_id"] = refund.workingDayId.toStdString();
        (*t)["refund_cashier_shift_id"] = refund.cashierShiftId.toStdString();
        (*t)["refund_cash_drawer_id"] = refund.cashDrawerId.toStdString();
        left -= taken;
    }

    Json row = Json::object();
    row["id"] = EntityStore::newId().toStdString();
    row["coupon_voucher_id"] = refund.voucherId.toStdString();
    row["amount"] = refund.amount;
    row["working_day_id"] = refund.workingDayId.toStdString();
    row["cashier_shift_id"] = refund.cashierShiftId.toStdString();
    row["cash_drawer_id"] = refund.cashDrawerId.toStdString();
    store.rows(QStringLiteral("CouponVoucherRefund")).push_back(row);
    return std::nullopt;
}

Refund of(const std::function<QString(const QString &name)> &item)
{
    Refund refund;
    refund.voucherId = item(QStringLiteral("id"));
    refund.workingDayId = item(QStringLiteral("rf_wd_id"));
    refund.cashierShiftId = item(QStringLiteral("rf_cs_id"));
    refund.cashDrawerId = item(QStringLiteral("rf_cd_id"));
    // Unreadable text converts to 0, which apply then refuses.
    refund.amount = item(QStringLiteral("amount")).toDouble();
    return refund;
}

} // namespace coupon_voucher_refund
