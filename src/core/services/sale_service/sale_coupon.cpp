#include "core/services/sale_service/sale_coupon.h"

#include "core/models/uuid.h"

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

} // namespace sale_coupon
