/*
 * Answers whether a voucher has expired and how much credit it offers a bill, and handles both
 * ends of a lookup by code: lookupPath makes the path, voucherOf reads the body that comes back.
 */
#include "core/reads/coupon_voucher_rules.h"

#include "core/app/app.h"
#include "core/models/clock.h"
#include "core/models/sale_models/sale_model.h"
#include "core/services/api_service/api.h"

namespace coupon_voucher_rules {

bool isExpired(const CouponVoucherModel &voucher)
{
    if (voucher.unlimited == true)
        return false;
    const DateTime today = App::getDate(clock_source::now());
    return voucher.expiry_date.value_or(today).toLocal() < today;
}

double availableCredit(const std::optional<CouponVoucherModel> &voucher, const SaleModel &bill)
{
    if (!voucher)
        return 0.0;
    double credit = voucher->total_balance;
    // Two unset ids would compare equal, so the voucher's own id must be there first. With a
    // balance of 20 and 5 held by this bill, the credit is 25.
    if (voucher->id && voucher->id == bill.temp_coupon_voucher_id)
        credit += bill.temp_coupon_voucher_amount.value_or(0.0);
    return credit;
}

QString lookupPath(const QString &code)
{
    return QStringLiteral("CouponVoucher/Code/") + API::encodePathSegment(code);
}

std::optional<CouponVoucherModel> voucherOf(const QString &body)
{
    try {
        const Json j = json::parse(body);
        // A success without a voucher in it finds nothing.
        if (!j.is_object() || j.empty())
            return std::nullopt;
        return CouponVoucherModel::fromJson(j);
    } catch (const JsonError &) {
        return std::nullopt;
    }
}

} // namespace coupon_voucher_rules
