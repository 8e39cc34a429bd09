/*
 * Reads a history record from JSON and lists its fields once for writing. fromJson fills the
 * record key by key, and writeFields passes the same keys to whatever writer it is given, so the
 * output form is the writer's concern. A new field has to be added in both places.
 */
#include "core/models/history_models/history_model.h"

#include "core/models/json_record_writer.h"

HistoryModel HistoryModel::fromJson(const Json &j)
{
    json::requireObject(j, "HistoryModel");
    HistoryModel m;
    m.id = json::optString(j, "id");
    m.title = json::optString(j, "title");
    m.description = json::optString(j, "description");
    m.note = json::optString(j, "note");
    m.transaction_date = json::optDateTime(j, "transaction_date");
    m.document_number = json::optString(j, "document_number");
    m.module = json::optString(j, "module");
    m.url = json::optString(j, "url");
    // Both amounts keep their empty state, so a record without an amount stays distinct from one
    // with an amount of 0.
    m.amount = json::optDouble(j, "amount");
    m.old_amount = json::optDouble(j, "old_amount");
    m.created_by = json::optString(j, "created_by");
    m.created_date = json::optDateTime(j, "created_date");
    m.customer_id = json::optString(j, "customer_id");
    m.sale_id = json::optString(j, "sale_id");
    m.sale_product_id = json::optString(j, "sale_product_id");
    // Read as an integer, unlike the neighbouring ids, which are strings.
    m.product_id = json::optInt(j, "product_id");
    m.expense_id = json::optString(j, "expense_id");
    m.outlet_id = json::optString(j, "outlet_id");
    m.outlet_name = json::optString(j, "outlet_name");
    m.station_name = json::optString(j, "station_name");
    m.business_branch_name = json::optString(j, "business_branch_name");
    m.table_name = json::optString(j, "table_name");
    m.working_day_id = json::optString(j, "working_day_id");
    m.cashier_shift_id = json::optString(j, "cashier_shift_id");
    m.is_synced = json::optBool(j, "is_synced");
    m.shift_name = json::optString(j, "shift_name");
    m.currency_format = json::optString(j, "currency_format");
    m.expense_item = json::optString(j, "expense_item");
    // This and sale_payments are read as single strings, so any structure inside them is not
    // interpreted here.
    m.sale_products = json::optString(j, "sale_products");
    m.sale_payments = json::optString(j, "sale_payments");
    return m;
}

// W can be any type whose put takes a key and a value of each kind used here: strings, date-times,
// doubles, an integer and a boolean. As the body lives in this source file, code elsewhere cannot
// instantiate it for a new writer by itself.
template <class W> void HistoryModel::writeFields(W &w) const
{
    w.put("id", id);
    w.put("title", title);
    w.put("description", description);
    w.put("note", note);
    w.put("transaction_date", transaction_date);
    w.put("document_number", document_number);
    w.put("module", module);
    w.put("url", url);
    w.put("amount", amount);
    w.put("old_amount", old_amount);
    w.put("created_by", created_by);
    w.put("created_date", created_date);
    w.put("customer_id", customer_id);
    w.put("sale_id", sale_id);
    w.put("sale_product_id", sale_product_id);
    w.put("product_id", product_id);
    w.put("expense_id", expense_id);
    w.put("outlet_id", outlet_id);
    w.put("outlet_name", outlet_name);
    w.put("station_name", station_name);
    w.put("business_branch_name", business_branch_name);
    w.put("table_name", table_name);
    w.put("working_day_id", working_day_id);
    w.put("cashier_shift_id", cashier_shift_id);
    w.put("is_synced", is_synced);
    w.put("shift_name", shift_name);
    w.put("currency_format", currency_format);
    w.put("expense_item", expense_item);
    w.put("sale_products", sale_products);
    w.put("sale_payments", sale_payments);
}

// Stays below writeFields so that the template's body is already defined at this point.
ORLIX_RECORD_WRITERS(HistoryModel, 0)
