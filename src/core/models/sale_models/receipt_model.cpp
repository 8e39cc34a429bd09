/*
 * Converts one receipt layout to and from JSON, under the same six keys in both directions.
 */
#include "core/models/sale_models/receipt_model.h"

ReceiptModel ReceiptModel::fromJson(const Json &j)
{
    json::requireObject(j, "ReceiptModel");
    ReceiptModel m;
    m.receipt_name = json::optString(j, "receipt_name");
    m.description = json::optString(j, "description");
    m.invoice_file_name = json::optString(j, "invoice_file_name");
    m.receipt_file_name = json::optString(j, "receipt_file_name");
    // The struct's starting count of 1 holds only for a layout made in code. Reading assigns both
    // counts, so a record without the key ends up with an absent count, not 1, and the user of the
    // count must choose a fallback.
    m.number_of_invoice_copies = json::optInt(j, "number_of_invoice_copies");
    m.number_of_receipt_copies = json::optInt(j, "number_of_receipt_copies");
    return m;
}

Json ReceiptModel::toJson() const
{
    Json j;
    json::put(j, "receipt_name", json::write(receipt_name));
    json::put(j, "description", json::write(description));
    json::put(j, "invoice_file_name", json::write(invoice_file_name));
    json::put(j, "receipt_file_name", json::write(receipt_file_name));
    json::put(j, "number_of_invoice_copies", json::write(number_of_invoice_copies));
    json::put(j, "number_of_receipt_copies", json::write(number_of_receipt_copies));
    return j;
}
