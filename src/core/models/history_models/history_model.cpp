#include "core/models/history_models/history_model.h"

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
    m.amount = json::optDouble(j, "amount");
    m.old_amount = json::optDouble(j, "old_amount");
    m.created_by = json::optString(j, "created_by");
    m.created_date = json::optDateTime(j, "created_date");
    m.customer_id = json::optString(j, "customer_id");
    m.sale_id = json::optString(j, "sale_id");
    m.sale_product_id = json::optString(j, "sale_product_id");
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
    m.sale_products = json::optString(j, "sale_products");
    m.sale_payments = json::optString(j, "sale_payments");
    return m;
}

Json HistoryModel::toJson() const
{
    Json j;
    json::put(j, "id", json::write(id));
    json::put(j, "title", json::write(title));
    json::put(j, "description", json::write(description));
    json::put(j, "note", json::write(note));
    json::put(j, "transaction_date", json::write(transaction_date));
    json::put(j, "document_number", json::write(document_number));
    json::put(j, "module", json::write(module));
    json::put(j, "url", json::write(url));
    json::put(j, "amount", json::write(amount));
    json::put(j, "old_amount", json::write(old_amount));
    json::put(j, "created_by", json::write(created_by));
    json::put(j, "created_date", json::write(created_date));
    json::put(j, "customer_id", json::write(customer_id));
    json::put(j, "sale_id", json::write(sale_id));
    json::put(j, "sale_product_id", json::write(sale_product_id));
    json::put(j, "product_id", json::write(product_id));
    json::put(j, "expense_id", json::write(expense_id));
    json::put(j, "outlet_id", json::write(outlet_id));
    json::put(j, "outlet_name", json::write(outlet_name));
    json::put(j, "station_name", json::write(station_name));
    json::put(j, "business_branch_name", json::write(business_branch_name));
    json::put(j, "table_name", json::write(table_name));
    json::put(j, "working_day_id", json::write(working_day_id));
    json::put(j, "cashier_shift_id", json::write(cashier_shift_id));
    json::put(j, "is_synced", json::write(is_synced));
    json::put(j, "shift_name", json::write(shift_name));
    json::put(j, "currency_format", json::write(currency_format));
    json::put(j, "expense_item", json::write(expense_item));
    json::put(j, "sale_products", json::write(sale_products));
    json::put(j, "sale_payments", json::write(sale_payments));
    return j;
}
