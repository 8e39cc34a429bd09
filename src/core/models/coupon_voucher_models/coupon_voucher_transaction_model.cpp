/*
 * Converts one voucher transaction to and from JSON and finds a transaction in a list by its id.
 * The reader and the writer handle the same fields in the same order, and a key spelled
 * differently in one of them would lose its value on a round trip. A transaction may embed its
 * voucher, which has a transaction list of its own, so both directions can nest. Amounts, rates
 * and balances are carried as they stand, with no calculation between them.
 */
#include "core/models/coupon_voucher_models/coupon_voucher_transaction_model.h"

#include <algorithm>

CouponVoucherTransactionModel CouponVoucherTransactionModel::fromJson(const Json &j)
{
    json::requireObject(j, "CouponVoucherTransactionModel");
    // The object starts with its in-class defaults, but each field that has a JSON key is assigned
    // below. A document number of "New" or a status of true is therefore replaced by whatever the
    // JSON yields, even when that is null.
    CouponVoucherTransactionModel m;
    m.id = json::optString(j, "id");
    m.coupon_voucher_id = json::optString(j, "coupon_voucher_id");
    // The voucher is held by value, so this is a separate copy: changing it does not touch the
    // voucher whose list this transaction belongs to.
    m.coupon_voucher = json::optRecord<CouponVoucherModel>(j, "coupon_voucher");
    m.coupon_number = json::optString(j, "coupon_number");
    m.document_number = json::optString(j, "document_number");
    m.business_branch_id = json::optString(j, "business_branch_id");
    m.business_branch_en = json::optString(j, "business_branch_en");
    m.business_branch_kh = json::optString(j, "business_branch_kh");
    m.outlet_id = json::optString(j, "outlet_id");
    m.outlet_name_en = json::optString(j, "outlet_name_en");
    m.outlet_name_kh = json::optString(j, "outlet_name_kh");
    m.station_id = json::optString(j, "station_id");
    m.station_name_en = json::optString(j, "station_name_en");
    m.station_name_kh = json::optString(j, "station_name_kh");
    // Refunds have their own drawer, working day and shift ids, so recording a refund need not
    // overwrite where the top-up was made. Only the ids are doubled; the drawer name and the day
    // and shift numbers exist just for the set without the prefix.
    m.refund_cash_drawer_id = json::optString(j, "refund_cash_drawer_id");
    m.cash_drawer_id = json::optString(j, "cash_drawer_id");
    m.cash_drawer_name = json::optString(j, "cash_drawer_name");
    m.refund_working_day_id = json::optString(j, "refund_working_day_id");
    m.working_day_id = json::optString(j, "working_day_id");
    m.working_day_number = json::optString(j, "working_day_number");
    m.working_date = json::optDateTime(j, "working_date");
    m.refund_cashier_shift_id = json::optString(j, "refund_cashier_shift_id");
    m.cashier_shift_id = json::optString(j, "cashier_shift_id");
    m.cashier_shift_number = json::optString(j, "cashier_shift_number");
    // This key is in camel case, unlike its neighbours, and toJson() uses the same spelling; both
    // have to change together.
    m.tempTopUpAmount = json::optString(j, "tempTopUpAmount");
    // Each amount and its base_ partner are read independently. Nothing here derives one from the
    // other through exchange_rate, so code that changes one has to keep the pair consistent
    // itself.
    m.top_up_amount = json::optDouble(j, "top_up_amount");
    m.base_top_up_amount = json::optDouble(j, "base_top_up_amount");
    m.refund_amount = json::optDouble(j, "refund_amount");
    m.current_balance = json::optDouble(j, "current_balance");
    m.base_current_balance = json::optDouble(j, "base_current_balance");
    m.currency_id = json::optInt(j, "currency_id");
    m.currency_name_en = json::optString(j, "currency_name_en");
    m.currency_name_kh = json::optString(j, "currency_name_kh");
    m.currency_format = json::optString(j, "currency_format");
    m.exchange_rate = json::optDouble(j, "exchange_rate");
    m.change_exchange_rate = json::optDouble(j, "change_exchange_rate");
    m.symbol = json::optString(j, "symbol");
    m.is_prefix_symbol = json::optBool(j, "is_prefix_symbol");
    m.payment_type_id = json::optInt(j, "payment_type_id");
    m.payment_type_group = json::optString(j, "payment_type_group");
    m.payment_type_name_en = json::optString(j, "payment_type_name_en");
    m.payment_type_name_kh = json::optString(j, "payment_type_name_kh");
    m.is_synced = json::optBool(j, "is_synced");
    m.created_by = json::optString(j, "created_by");
    m.created_date = json::optDateTime(j, "created_date");
    m.transaction_expiry_date = json::optDateTime(j, "transaction_expiry_date");
    m.unlimited = json::optBool(j, "unlimited");
    m.is_deleted = json::optBool(j, "is_deleted");
    m.deleted_by = json::optString(j, "deleted_by");
    m.deleted_date = json::optDateTime(j, "deleted_date");
    m.status = json::optBool(j, "status");
    m.is_used = json::optBool(j, "is_used");
    m.shift_name = json::optString(j, "shift_name");
    // The two old_ amounts have no key in either direction, so they are 0.0 in a freshly read
    // transaction, whatever they held when it was written.
    return m;
}

// Puts each field without a condition, set or not, so how an unset value appears in the output is
// decided by the json helpers and not here.
Json CouponVoucherTransactionModel::toJson() const
{
    Json j;
    json::put(j, "id", json::write(id));
    json::put(j, "coupon_voucher_id", json::write(coupon_voucher_id));
    // An embedded voucher brings its own transactions with it, so the output can grow well beyond
    // one row. The nesting still ends, because each level is held by value and no object can
    // contain itself.
    json::put(j, "coupon_voucher", json::writeRecord(coupon_voucher));
    json::put(j, "coupon_number", json::write(coupon_number));
    json::put(j, "document_number", json::write(document_number));
    json::put(j, "business_branch_id", json::write(business_branch_id));
    json::put(j, "business_branch_en", json::write(business_branch_en));
    json::put(j, "business_branch_kh", json::write(business_branch_kh));
    json::put(j, "outlet_id", json::write(outlet_id));
    json::put(j, "outlet_name_en", json::write(outlet_name_en));
    json::put(j, "outlet_name_kh", json::write(outlet_name_kh));
    json::put(j, "station_id", json::write(station_id));
    json::put(j, "station_name_en", json::write(station_name_en));
    json::put(j, "station_name_kh", json::write(station_name_kh));
    json::put(j, "refund_cash_drawer_id", json::write(refund_cash_drawer_id));
    json::put(j, "cash_drawer_id", json::write(cash_drawer_id));
    json::put(j, "cash_drawer_name", json::write(cash_drawer_name));
    json::put(j, "refund_working_day_id", json::write(refund_working_day_id));
    json::put(j, "working_day_id", json::write(working_day_id));
    json::put(j, "working_day_number", json::write(working_day_number));
    json::put(j, "working_date", json::write(working_date));
    json::put(j, "refund_cashier_shift_id", json::write(refund_cashier_shift_id));
    json::put(j, "cashier_shift_id", json::write(cashier_shift_id));
    json::put(j, "cashier_shift_number", json::write(cashier_shift_number));
    json::put(j, "tempTopUpAmount", json::write(tempTopUpAmount));
    json::put(j, "top_up_amount", json::write(top_up_amount));
    json::put(j, "base_top_up_amount", json::write(base_top_up_amount));
    json::put(j, "refund_amount", json::write(refund_amount));
    json::put(j, "current_balance", json::write(current_balance));
    json::put(j, "base_current_balance", json::write(base_current_balance));
    json::put(j, "currency_id", json::write(currency_id));
    json::put(j, "currency_name_en", json::write(currency_name_en));
    json::put(j, "currency_name_kh", json::write(currency_name_kh));
    json::put(j, "currency_format", json::write(currency_format));
    json::put(j, "exchange_rate", json::write(exchange_rate));
    json::put(j, "change_exchange_rate", json::write(change_exchange_rate));
    json::put(j, "symbol", json::write(symbol));
    json::put(j, "is_prefix_symbol", json::write(is_prefix_symbol));
    json::put(j, "payment_type_id", json::write(payment_type_id));
    json::put(j, "payment_type_group", json::write(payment_type_group));
    json::put(j, "payment_type_name_en", json::write(payment_type_name_en));
    json::put(j, "payment_type_name_kh", json::write(payment_type_name_kh));
    json::put(j, "is_synced", json::write(is_synced));
    json::put(j, "created_by", json::write(created_by));
    json::put(j, "created_date", json::write(created_date));
    json::put(j, "transaction_expiry_date", json::write(transaction_expiry_date));
    json::put(j, "unlimited", json::write(unlimited));
    json::put(j, "is_deleted", json::write(is_deleted));
    json::put(j, "deleted_by", json::write(deleted_by));
    json::put(j, "deleted_date", json::write(deleted_date));
    json::put(j, "status", json::write(status));
    json::put(j, "is_used", json::write(is_used));
    json::put(j, "shift_name", json::write(shift_name));
    return j;
}

// Scans from the front and returns the first match, so the earlier row wins when ids are
// duplicated. The pointer refers to an element inside `all`: it becomes invalid when that vector
// is destroyed or reallocates, so the result must not be kept after passing a temporary list.
const CouponVoucherTransactionModel *CouponVoucherTransactionModel::byId(
    const std::vector<CouponVoucherTransactionModel> &all, const QString &id)
{
    // The test of t.id comes first because dereferencing an empty optional is undefined. With the
    // ids null, "AB-1" and "ab-2", a search for "ab-1" skips the first row and stops at the
    // second. An empty search text matches only a row whose id is set but empty.
    const auto it = std::find_if(all.begin(), all.end(),
        [&id](const CouponVoucherTransactionModel &t) { return t.id && t.id->compare(id, Qt::CaseInsensitive) == 0; });
    // The end iterator refers to no element, so it is turned into a null pointer before an address
    // is taken; callers have to test for that.
    return it == all.end() ? nullptr : &*it;
}
