/*
 * Reads and writes one cash amount of a working day or shift. The struct's defaults describe a new
 * record: not deleted, status true, zero amounts and a multiplier of 1. fromJson assigns over all
 * of these, so a record read from JSON holds just what the JSON gave and may have empty optionals
 * where a new one has values. The typed entry text takes no part in either direction.
 */
#include "core/models/working_period_models/cash_drawer_amount_model.h"

CashDrawerAmountModel CashDrawerAmountModel::fromJson(const Json &j)
{
    json::requireObject(j, "CashDrawerAmountModel");
    CashDrawerAmountModel m;
    m.id = json::optString(j, "id");
    m.working_day_id = json::optString(j, "working_day_id");
    m.created_by = json::optString(j, "created_by");
    // An absent creation date reads as empty. Keeping the default here would make an old record
    // look as if it had been created at the moment of reading.
    m.created_date = json::optDateTime(j, "created_date");
    m.last_modified_by = json::optString(j, "last_modified_by");
    m.last_modified_date = json::optDateTime(j, "last_modified_date");
    // An absent flag gives an empty optional, not the default false, so test it with
    // value_or(false) rather than dereferencing it.
    m.is_deleted = json::optBool(j, "is_deleted");
    m.deleted_by = json::optString(j, "deleted_by");
    m.deleted_date = json::optDateTime(j, "deleted_date");
    m.status = json::optBool(j, "status");
    m.business_branch_id = json::optString(j, "business_branch_id");
    m.cashier_shift_id = json::optString(j, "cashier_shift_id");
    m.outlet_id = json::optString(j, "outlet_id");
    m.cash_drawer_id = json::optString(j, "cash_drawer_id");
    m.currency_id = json::optInt(j, "currency_id");
    m.currency_name = json::optString(j, "currency_name");
    m.format = json::optString(j, "format");
    m.exchange_rate = json::optDouble(j, "exchange_rate");
    m.transaction_type_name = json::optString(j, "transaction_type_name");
    // An object with just "amount": 5 gives amount 5, while base_currency_amount and
    // multiplier_value are empty, not 0.0 and 1. Sums over read records need their own fallback.
    m.amount = json::optDouble(j, "amount");
    m.base_currency_amount = json::optDouble(j, "base_currency_amount");
    m.base_currency_format = json::optString(j, "base_currency_format");
    // The multiplier is stored beside the amount and is not applied here, so amount keeps the sign
    // and size it had in the JSON.
    m.multiplier_value = json::optInt(j, "multiplier_value");
    m.cash_deposit_to = json::optString(j, "cash_deposit_to");
    m.note = json::optString(j, "note");
    return m;
}

// amount_text is not written. Text typed by the user must be parsed into amount before this call,
// or the JSON carries the earlier number.
Json CashDrawerAmountModel::toJson() const
{
    Json j;
    json::put(j, "id", json::write(id));
    json::put(j, "working_day_id", json::write(working_day_id));
    json::put(j, "created_by", json::write(created_by));
    json::put(j, "created_date", json::write(created_date));
    json::put(j, "last_modified_by", json::write(last_modified_by));
    json::put(j, "last_modified_date", json::write(last_modified_date));
    json::put(j, "is_deleted", json::write(is_deleted));
    json::put(j, "deleted_by", json::write(deleted_by));
    json::put(j, "deleted_date", json::write(deleted_date));
    json::put(j, "status", json::write(status));
    json::put(j, "business_branch_id", json::write(business_branch_id));
    json::put(j, "cashier_shift_id", json::write(cashier_shift_id));
    json::put(j, "outlet_id", json::write(outlet_id));
    json::put(j, "cash_drawer_id", json::write(cash_drawer_id));
    json::put(j, "currency_id", json::write(currency_id));
    json::put(j, "currency_name", json::write(currency_name));
    json::put(j, "format", json::write(format));
    json::put(j, "exchange_rate", json::write(exchange_rate));
    json::put(j, "transaction_type_name", json::write(transaction_type_name));
    json::put(j, "amount", json::write(amount));
    json::put(j, "base_currency_amount", json::write(base_currency_amount));
    json::put(j, "base_currency_format", json::write(base_currency_format));
    json::put(j, "multiplier_value", json::write(multiplier_value));
    json::put(j, "cash_deposit_to", json::write(cash_deposit_to));
    json::put(j, "note", json::write(note));
    return j;
}
