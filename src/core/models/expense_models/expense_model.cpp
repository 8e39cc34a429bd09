/*
 * Reads and writes an expense record and derives its amount in the base currency. fromJson takes
 * that amount as stored, while toJson asks get_base_currency_amount for it, which recomputes it
 * and updates the record. After a change to amount or exchange_rate, the stored field is therefore
 * stale until the getter or toJson runs.
 */
#include "core/models/expense_models/expense_model.h"

#include <cmath>

// Divides, so the rate counts units of the expense's currency per unit of base currency: 41000 at
// a rate of 4100 gives 10.
double ExpenseModel::get_base_currency_amount() const
{
    // A currency without a usable rate (0, negative, not a number) converts to 0 rather than to an
    // amount that has no JSON form.
    double base = 0.0;
    // The finite test also turns away an infinite rate, which would otherwise pass the comparison
    // with zero.
    if (std::isfinite(exchange_rate) && exchange_rate > 0.0) {
        base = amount / exchange_rate;
        // Two finite numbers can still overflow: 1e308 divided by 0.001 is infinite and becomes 0.
        if (!std::isfinite(base))
            base = 0.0;
    }
    // Allowed in a const method because the field is mutable. A caller with a const record will
    // still see this field change.
    base_currency_amount = base;
    return base;
}

// Starts from a default record and then assigns every field, so the in-class defaults do not
// survive by themselves: what the readers return replaces them.
ExpenseModel ExpenseModel::fromJson(const Json &j)
{
    json::requireObject(j, "ExpenseModel");
    ExpenseModel m;
    m.id = json::optString(j, "id");
    m.business_branch_id = json::optString(j, "business_branch_id");
    m.business_branch_name = json::optString(j, "business_branch_name");
    m.outlet_id = json::optString(j, "outlet_id");
    m.outlet_name = json::optString(j, "outlet_name");
    m.station_id = json::optString(j, "station_id");
    m.station_name = json::optString(j, "station_name");
    m.working_day_id = json::optString(j, "working_day_id");
    m.working_day_number = json::optString(j, "working_day_number");
    m.cashier_shift_id = json::optString(j, "cashier_shift_id");
    m.cashier_shift_number = json::optString(j, "cashier_shift_number");
    m.cash_drawer_id = json::optString(j, "cash_drawer_id");
    m.cash_drawer_name = json::optString(j, "cash_drawer_name");
    m.expense_date = json::optDateTime(j, "expense_date");
    m.expense_by = json::optString(j, "expense_by");
    m.expense_category_id = json::optString(j, "expense_category_id");
    m.expense_category_name = json::optString(j, "expense_category_name");
    m.expense_item_id = json::optString(j, "expense_item_id");
    m.expense_item_name = json::optString(j, "expense_item_name");
    // This key and the next must stay spelled exactly as toJson writes them, or the values are
    // lost between writing and reading.
    m.paymen_type_id = json::optInt(j, "paymen_type_id");
    m.paymen_type = json::optString(j, "paymen_type");
    m.currency_id = json::optInt(j, "currency_id");
    m.currency_name = json::optString(j, "currency_name");
    m.currency_format = json::optString(j, "currency_format");
    // These two are plain doubles with no empty state, so a missing value becomes 0. With a rate
    // of 0 the getter then gives 0 as well.
    m.amount = json::optDouble(j, "amount").value_or(0.0);
    m.exchange_rate = json::optDouble(j, "exchange_rate").value_or(0.0);
    // Stays as read until the getter next runs.
    m.base_currency_amount = json::reqDouble(j, "base_currency_amount");
    m.note = json::optString(j, "note");
    m.is_synced = json::optBool(j, "is_synced");
    m.created_by = json::optString(j, "created_by");
    // Replaces the clock time that the default record was given, so a record read from JSON does
    // not pass for one created now. The other two dates with a clock default are treated the same
    // way.
    m.created_date = json::optDateTime(j, "created_date");
    m.last_modified_by = json::optString(j, "last_modified_by");
    m.last_modified_date = json::optDateTime(j, "last_modified_date");
    m.is_deleted = json::optBool(j, "is_deleted");
    m.deleted_by = json::optString(j, "deleted_by");
    m.deleted_note = json::optString(j, "deleted_note");
    m.deleted_date = json::optDateTime(j, "deleted_date");
    m.reference_number = json::optString(j, "reference_number");
    m.currency_symbol = json::optString(j, "currency_symbol");
    // An empty result overwrites the default of true, so code using status must handle the empty
    // case.
    m.status = json::optBool(j, "status");
    return m;
}

// Although const, it changes the record by refreshing base_currency_amount on the way.
Json ExpenseModel::toJson() const
{
    Json j;
    json::put(j, "id", json::write(id));
    json::put(j, "business_branch_id", json::write(business_branch_id));
    json::put(j, "business_branch_name", json::write(business_branch_name));
    json::put(j, "outlet_id", json::write(outlet_id));
    json::put(j, "outlet_name", json::write(outlet_name));
    json::put(j, "station_id", json::write(station_id));
    json::put(j, "station_name", json::write(station_name));
    json::put(j, "working_day_id", json::write(working_day_id));
    json::put(j, "working_day_number", json::write(working_day_number));
    json::put(j, "cashier_shift_id", json::write(cashier_shift_id));
    json::put(j, "cashier_shift_number", json::write(cashier_shift_number));
    json::put(j, "cash_drawer_id", json::write(cash_drawer_id));
    json::put(j, "cash_drawer_name", json::write(cash_drawer_name));
    json::put(j, "expense_date", json::write(expense_date));
    json::put(j, "expense_by", json::write(expense_by));
    json::put(j, "expense_category_id", json::write(expense_category_id));
    json::put(j, "expense_category_name", json::write(expense_category_name));
    json::put(j, "expense_item_id", json::write(expense_item_id));
    json::put(j, "expense_item_name", json::write(expense_item_name));
    json::put(j, "paymen_type_id", json::write(paymen_type_id));
    json::put(j, "paymen_type", json::write(paymen_type));
    json::put(j, "currency_id", json::write(currency_id));
    json::put(j, "currency_name", json::write(currency_name));
    json::put(j, "currency_format", json::write(currency_format));
    json::put(j, "amount", json::write(amount));
    json::put(j, "exchange_rate", json::write(exchange_rate));
    // Writes the recomputed amount and not the one read: a record read with 9, an amount of 20 and
    // a rate of 4 is written with 5.
    json::put(j, "base_currency_amount", json::write(get_base_currency_amount()));
    json::put(j, "note", json::write(note));
    json::put(j, "is_synced", json::write(is_synced));
    json::put(j, "created_by", json::write(created_by));
    json::put(j, "created_date", json::write(created_date));
    json::put(j, "last_modified_by", json::write(last_modified_by));
    json::put(j, "last_modified_date", json::write(last_modified_date));
    json::put(j, "is_deleted", json::write(is_deleted));
    json::put(j, "deleted_by", json::write(deleted_by));
    json::put(j, "deleted_note", json::write(deleted_note));
    json::put(j, "deleted_date", json::write(deleted_date));
    json::put(j, "reference_number", json::write(reference_number));
    json::put(j, "currency_symbol", json::write(currency_symbol));
    json::put(j, "status", json::write(status));
    return j;
}
