/*
 * Carries one row of the cash-drawer statement between its struct and JSON. fromJson builds a row
 * with the struct's defaults and then assigns the stored fields over them, so the JSON decides and
 * the defaults do not survive an absent key. toJson writes the same keys in the same order. The
 * amount remembered for editing stays outside both methods.
 */
#include "core/models/working_period_models/cash_drawer_amount_info_model.h"

CashDrawerAmountInfoModel CashDrawerAmountInfoModel::fromJson(const Json &j)
{
    json::requireObject(j, "CashDrawerAmountInfoModel");
    CashDrawerAmountInfoModel m;
    m.id = json::optString(j, "id");
    m.transaction_type = json::optString(j, "transaction_type");
    m.title = json::optString(j, "title");
    // The two amounts are read independently. Nothing here derives one from the other through
    // exchange_rate, so code that changes one must also update the other.
    m.amount = json::optDouble(j, "amount");
    m.base_currency_amount = json::optDouble(j, "base_currency_amount");
    m.multiplier_value = json::optInt(j, "multiplier_value");
    m.currency_id = json::optInt(j, "currency_id");
    m.currency_name = json::optString(j, "currency_name");
    m.currency_symbol = json::optString(j, "currency_symbol");
    m.format = json::optString(j, "format");
    m.note = json::optString(j, "note");
    m.cash_deposit_to = json::optString(j, "cash_deposit_to");
    m.created_by = json::optString(j, "created_by");
    // This assignment replaces the current time set by the default, so a row without the key gets
    // an empty date rather than the time of reading.
    m.created_date = json::optDateTime(j, "created_date");
    m.deleted_by = json::optString(j, "deleted_by");
    m.deleted_date = json::optDateTime(j, "deleted_date");
    m.deleted_note = json::optString(j, "deleted_note");
    m.exchange_rate = json::optDouble(j, "exchange_rate");
    // Three outcomes are possible: true, false or no value. Callers have to choose what a missing
    // permission means.
    m.allow_edit = json::optBool(j, "allow_edit");
    return m;
}

// old_amount is not written. After a round trip it is 0.0 again, whatever it held before.
Json CashDrawerAmountInfoModel::toJson() const
{
    Json j;
    json::put(j, "id", json::write(id));
    json::put(j, "transaction_type", json::write(transaction_type));
    json::put(j, "title", json::write(title));
    json::put(j, "amount", json::write(amount));
    json::put(j, "base_currency_amount", json::write(base_currency_amount));
    json::put(j, "multiplier_value", json::write(multiplier_value));
    json::put(j, "currency_id", json::write(currency_id));
    json::put(j, "currency_name", json::write(currency_name));
    json::put(j, "currency_symbol", json::write(currency_symbol));
    json::put(j, "format", json::write(format));
    json::put(j, "note", json::write(note));
    json::put(j, "cash_deposit_to", json::write(cash_deposit_to));
    json::put(j, "created_by", json::write(created_by));
    json::put(j, "created_date", json::write(created_date));
    json::put(j, "deleted_by", json::write(deleted_by));
    json::put(j, "deleted_date", json::write(deleted_date));
    json::put(j, "deleted_note", json::write(deleted_note));
    json::put(j, "exchange_rate", json::write(exchange_rate));
    json::put(j, "allow_edit", json::write(allow_edit));
    return j;
}
