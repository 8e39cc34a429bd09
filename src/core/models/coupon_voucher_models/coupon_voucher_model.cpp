/*
 * Converts a prepaid voucher to and from JSON and gives access to its transaction list. Reading
 * fills a fresh object field by field and writing mirrors it under the same keys, so a new field
 * has to be added to both methods to survive a round trip. The writer and the filter for active
 * transactions both reach the list through one accessor, so neither has to handle a missing list.
 */
#include "core/models/coupon_voucher_models/coupon_voucher_model.h"

CouponVoucherModel CouponVoucherModel::fromJson(const Json &j)
{
    json::requireObject(j, "CouponVoucherModel");
    // Each member is assigned below, so defaults such as the one-day expiry (86400 seconds) hold
    // only for vouchers built in code.
    CouponVoucherModel m;
    m.id = json::optString(j, "id");
    m.registered_business_branch_id = json::optString(j, "registered_business_branch_id");
    m.registered_business_branch_en = json::optString(j, "registered_business_branch_en");
    m.registered_business_branch_kh = json::optString(j, "registered_business_branch_kh");
    m.coupon_number = json::optString(j, "coupon_number");
    m.registered_date = json::optDateTime(j, "registered_date");
    m.expiry_date = json::optDateTime(j, "expiry_date");
    m.unlimited = json::optBool(j, "unlimited");
    m.total_balance = json::reqDouble(j, "total_balance");
    m.coupon_vouchers = json::optList<CouponVoucherTransactionModel>(j, "coupon_vouchers");
    m.total_refund_amount = json::optDouble(j, "total_refund_amount");
    m.is_synced = json::optBool(j, "is_synced");
    m.created_by = json::optString(j, "created_by");
    m.created_date = json::optDateTime(j, "created_date");
    m.is_deleted = json::optBool(j, "is_deleted");
    m.deleted_by = json::optString(j, "deleted_by");
    m.deleted_date = json::optDateTime(j, "deleted_date");
    m.status = json::optBool(j, "status");
    return m;
}

Json CouponVoucherModel::toJson() const
{
    Json j;
    json::put(j, "id", json::write(id));
    json::put(j, "registered_business_branch_id", json::write(registered_business_branch_id));
    json::put(j, "registered_business_branch_en", json::write(registered_business_branch_en));
    json::put(j, "registered_business_branch_kh", json::write(registered_business_branch_kh));
    json::put(j, "coupon_number", json::write(coupon_number));
    json::put(j, "registered_date", json::write(registered_date));
    json::put(j, "expiry_date", json::write(expiry_date));
    json::put(j, "unlimited", json::write(unlimited));
    json::put(j, "total_balance", json::write(total_balance));
    json::put(j, "coupon_vouchers", json::writeList(get_coupon_vouchers()));
    json::put(j, "total_refund_amount", json::write(total_refund_amount));
    json::put(j, "is_synced", json::write(is_synced));
    json::put(j, "created_by", json::write(created_by));
    json::put(j, "created_date", json::write(created_date));
    json::put(j, "is_deleted", json::write(is_deleted));
    json::put(j, "deleted_by", json::write(deleted_by));
    json::put(j, "deleted_date", json::write(deleted_date));
    json::put(j, "status", json::write(status));
    return j;
}

// Const, yet able to write, because the list member is mutable: calling toJson() on a const
// voucher can change its null list into an empty one. The reference points into this voucher and
// must not outlive it.
std::vector<CouponVoucherTransactionModel> &CouponVoucherModel::get_coupon_vouchers() const
{
    if (!coupon_vouchers)
        coupon_vouchers.emplace();
    return *coupon_vouchers;
}

std::vector<CouponVoucherTransactionModel> CouponVoucherModel::active_coupon_vouchers() const
{
    std::vector<CouponVoucherTransactionModel> active;
    for (const auto &transaction : get_coupon_vouchers()) {
        // Comparing the optional itself with true keeps rows whose flag is unset: of true, false
        // and null, only true is dropped.
        if (transaction.is_deleted != true)
            active.push_back(transaction);
    }
    return active;
}
