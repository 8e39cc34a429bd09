#pragma once

#include "core/models/clock.h"
#include "core/models/json_codec.h"

#include <QString>
#include <optional>
#include <vector>

struct CouponVoucherTransactionModel;

// A prepaid coupon voucher card with its transactions and balance.
struct CouponVoucherModel
{
    std::optional<QString> id;
    std::optional<QString> registered_business_branch_id;
    std::optional<QString> registered_business_branch_en;
    std::optional<QString> registered_business_branch_kh;
    std::optional<QString> coupon_number;
    std::optional<DateTime> registered_date = clock_source::now();
    std::optional<DateTime> expiry_date = clock_source::now().addSecs(86400);
    std::optional<bool> unlimited = false;
    // The stored balance; the voucher editor computes it, the reader requires it.
    double total_balance = 0.0;
    // The writer goes through get_coupon_vouchers(), which stores an empty list in place of a missing one.
    mutable std::optional<std::vector<CouponVoucherTransactionModel>> coupon_vouchers
        = std::vector<CouponVoucherTransactionModel> {};
    std::optional<double> total_refund_amount = 0.0;
    std::optional<bool> is_synced = false;
    std::optional<QString> created_by;
    std::optional<DateTime> created_date = clock_source::now();
    std::optional<bool> is_deleted = false;
    std::optional<QString> deleted_by;
    std::optional<DateTime> deleted_date;
    std::optional<bool> status = true;

    static CouponVoucherModel fromJson(const Json &j);
    Json toJson() const;

    // The transaction list; a missing list becomes a stored empty one.
    std::vector<CouponVoucherTransactionModel> &get_coupon_vouchers() const;
    // The transactions that are not deleted, in list order, as a new list.
    std::vector<CouponVoucherTransactionModel> active_coupon_vouchers() const;
};

// A voucher lists its transactions and a transaction may carry its voucher; the transaction type is
// completed here so that every user of this header can copy and destroy a voucher.
#include "core/models/coupon_voucher_models/coupon_voucher_transaction_model.h" // IWYU pragma: export
