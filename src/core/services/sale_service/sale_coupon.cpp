#include "core/services/sale_service/sale_coupon.h"

#include "core/app/app.h"
#include "core/app/money_precision.h"
#include "core/languages/language.h"
#include "core/models/uuid.h"

#include <algorithm>

namespace sale_coupon {

bool holdsCoupon(const SaleModel &bill)
{
    return !uuid::isEmpty(bill.coupon_voucher_id.value_or(QString())) && bill.coupon_voucher_amount.value_or(0.0) > 0;
}

void dropCoupon(SaleModel &bill)
{
    if (!bill.coupon_voucher_id && !bill.coupon_number && !bill.coupon_voucher_amount)
        return;
    bill.coupon_voucher_id = std::nullopt;
    bill.coupon_number = std::nullopt;
    bill.coupon_voucher_amount = 0.0;
}

void keepAsShown(SaleModel &bill)
{
    if (!holdsCoupon(bill))
        return;
    const double applied = bill.couponAmount();
    if (applied > 0)
        bill.coupon_voucher_amount = applied;
    else
        dropCoupon(bill);
}

std::optional<QString> mergeRefusal(const SaleModel &source, const SaleModel &target)
{
    if (holdsCoupon(source) && holdsCoupon(target))
        return QStringLiteral("merge_bills_both_hold_a_coupon");
    return std::nullopt;
}

void takeCoupon(SaleModel &target, const SaleModel &source)
{
    if (!holdsCoupon(source))
        return;
    target.coupon_voucher_id = source.coupon_voucher_id;
    target.coupon_number = source.coupon_number;
    target.coupon_voucher_amount = source.couponAmount();
}

std::optional<QString> applyVoucher(SaleModel &bill, const CouponVoucherModel &voucher, double credit)
{
    const double left = bill.balanceBeforeCoupon();
    if (!money_precision::isPositiveInMain(left))
        return translate(QStringLiteral("coupon_nothing_left_to_pay"));
    // Taken only when it leaves nothing to pay: the balance less its credit, as they are, is nothing at the main
    // currency's precision (41.915 pays a bill of 41.92; 10.585 does not pay 10.5925, though both show 10.59).
    if (money_precision::isPositiveInMain(left - credit))
        return notEnoughCreditText(credit);
    bill.coupon_voucher_id = voucher.id;
    bill.coupon_number = voucher.coupon_number;
    // Never more than the voucher holds: credit short of the balance by half a cent or less pays all it has, and the
    // rest is nothing to pay.
    bill.coupon_voucher_amount = std::min(left, credit);
    return std::nullopt;
}

QString notEnoughCreditText(double credit)
{
    return translate(QStringLiteral("coupon_not_enough_credit_balance")) + u'\n'
        + translate(QStringLiteral("remain_credit_balance")) + QStringLiteral(": ")
        + App::mainCurrencyFormat(std::max(credit, 0.0));
}

} // namespace sale_coupon
