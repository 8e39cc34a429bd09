/*
 * Declares a voucher transaction that can hold its voucher by value, while the voucher holds a
 * vector of transactions. The holding by value needs the complete voucher type, so the voucher
 * header is included first; the voucher itself manages with a forward declaration, as a vector
 * member accepts an incomplete type. Whichever of the two headers is included first, the include
 * guards let the voucher be defined before the transaction.
 */
#pragma once

#include "core/models/clock.h"
#include "core/models/coupon_voucher_models/coupon_voucher_model.h"
#include "core/models/json_codec.h"

#include <QString>
#include <optional>

// One top-up of a coupon voucher with its later refund or use, stamped with where and when it was made.
struct CouponVoucherTransactionModel
{
    std::optional<QString> id;
    std::optional<QString> coupon_voucher_id;
    std::optional<CouponVoucherModel> coupon_voucher;
    std::optional<QString> coupon_number;
    std::optional<QString> document_number = QStringLiteral("New");
    std::optional<QString> business_branch_id;
    std::optional<QString> business_branch_en;
    std::optional<QString> business_branch_kh;
    std::optional<QString> outlet_id;
    std::optional<QString> outlet_name_en;
    std::optional<QString> outlet_name_kh;
    std::optional<QString> station_id;
    std::optional<QString> station_name_en;
    std::optional<QString> station_name_kh;
    std::optional<QString> refund_cash_drawer_id;
    std::optional<QString> cash_drawer_id;
    std::optional<QString> cash_drawer_name;
    std::optional<QString> refund_working_day_id;
    std::optional<QString> working_day_id;
    std::optional<QString> working_day_number;
    std::optional<DateTime> working_date;
    std::optional<QString> refund_cashier_shift_id;
    std::optional<QString> cashier_shift_id;
    std::optional<QString> cashier_shift_number;
    // Starts as an empty text and not as null, unlike the numeric top_up_amount, which stays unset
    // until it is assigned.
    std::optional<QString> tempTopUpAmount = QStringLiteral("");
    std::optional<double> top_up_amount;
    std::optional<double> base_top_up_amount;
    // Starts at zero while the other amounts start unset, so a value here does not by itself show
    // that a refund was made.
    std::optional<double> refund_amount = 0.0;
    std::optional<double> current_balance;
    std::optional<double> base_current_balance;
    std::optional<int> currency_id;
    std::optional<QString> currency_name_en;
    std::optional<QString> currency_name_kh;
    std::optional<QString> currency_format;
    std::optional<double> exchange_rate;
    std::optional<double> change_exchange_rate;
    std::optional<QString> symbol;
    std::optional<bool> is_prefix_symbol;
    std::optional<int> payment_type_id;
    std::optional<QString> payment_type_group;
    std::optional<QString> payment_type_name_en;
    std::optional<QString> payment_type_name_kh;
    std::optional<bool> is_synced = false;
    std::optional<QString> created_by;
    // Evaluated anew for each object through the current clock, so a test that installs its own
    // clock controls this value too.
    std::optional<DateTime> created_date = clock_source::now();
    std::optional<DateTime> transaction_expiry_date;
    std::optional<bool> unlimited = false;
    std::optional<bool> is_deleted = false;
    std::optional<QString> deleted_by;
    std::optional<DateTime> deleted_date = clock_source::now();
    std::optional<bool> status = true;
    std::optional<bool> is_used = false;
    std::optional<QString> shift_name;

    // The top-up amount and current balance when the transaction editor opened the row; kept in memory only.
    double old_top_up_amount = 0.0;
    // Plain doubles cannot be unset, so 0.0 may mean either a real zero or a row that was not
    // opened in the editor.
    double old_current_balance = 0.0;

    static CouponVoucherTransactionModel fromJson(const Json &j);
    // The transaction of `all` whose id is `id` (ids compared without case); none when it is not there.
    static const CouponVoucherTransactionModel *byId(
        const std::vector<CouponVoucherTransactionModel> &all, const QString &id);
    Json toJson() const;
};
