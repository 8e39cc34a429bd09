/*
 * Reads a payment from JSON and writes it back under the same keys. The reader treats each key as
 * optional, and the writer passes the members on unchanged apart from exchange_rate. No amount is
 * computed here: fees, change and rates are carried as they were given.
 */
#include "core/models/sale_models/sale_payment_model.h"

#include "core/models/json_record_writer.h"

#include <cmath>

// A newly built payment starts with defaults such as the current time for created_date, true for
// status and 0 for exchange_rate. Each member is assigned below, so none of those defaults
// survives reading.
SalePaymentModel SalePaymentModel::fromJson(const Json &j)
{
    json::requireObject(j, "SalePaymentModel");
    SalePaymentModel m;
    m.id = json::optString(j, "id");
    m.created_by = json::optString(j, "created_by");
    m.created_date = json::optDateTime(j, "created_date");
    m.is_deleted = json::optBool(j, "is_deleted");
    m.deleted_by = json::optString(j, "deleted_by");
    m.deleted_date = json::optDateTime(j, "deleted_date");
    m.status = json::optBool(j, "status");
    m.sale_id = json::optString(j, "sale_id");
    m.reference_number = json::optString(j, "reference_number");
    m.payment_date = json::optDateTime(j, "payment_date");
    m.outlet_id = json::optString(j, "outlet_id");
    m.payment_amount = json::optDouble(j, "payment_amount");
    m.payment_note = json::optString(j, "payment_note");
    m.is_create_payment_in_sale_order = json::optBool(j, "is_create_payment_in_sale_order");
    m.is_payment_from_pos = json::optBool(j, "is_payment_from_pos");
    m.is_credit = json::optBool(j, "is_credit");
    m.order = json::optInt(j, "order");
    m.currency_id = json::optInt(j, "currency_id");
    m.exchange_rate = json::optDouble(j, "exchange_rate");
    m.change_exchange_rate = json::optDouble(j, "change_exchange_rate");
    m.payment_fee = json::optDouble(j, "payment_fee");
    m.payment_fee_amount = json::optDouble(j, "payment_fee_amount");
    m.change_amount = json::optDouble(j, "change_amount");
    m.currency_name_en = json::optString(j, "currency_name_en");
    m.currency_name_kh = json::optString(j, "currency_name_kh");
    m.payment_type_id = json::optInt(j, "payment_type_id");
    m.payment_type_name_en = json::optString(j, "payment_type_name_en");
    m.payment_type_name_kh = json::optString(j, "payment_type_name_kh");
    m.payment_type_group = json::optString(j, "payment_type_group");
    m.currency_format = json::optString(j, "currency_format");
    m.payment_type = json::optRecord<PaymentTypeModel>(j, "payment_type");
    return m;
}

// An exchange_rate of 4100 goes out as 4100, and infinity or NaN as 0. An absent rate stays
// absent, because the test looks for a value before it looks at the number.
template <class W> void SalePaymentModel::writeFields(W &w) const
{
    w.put("id", id);
    // Takes the whole record instead of single members: the created, deleted and status keys that
    // fromJson reads one by one are not listed here.
    json::putAuditKeys(w, *this);
    w.put("sale_id", sale_id);
    w.put("reference_number", reference_number);
    w.put("payment_date", payment_date);
    w.put("outlet_id", outlet_id);
    w.put("payment_amount", payment_amount);
    w.put("payment_note", payment_note);
    w.put("is_create_payment_in_sale_order", is_create_payment_in_sale_order);
    w.put("is_payment_from_pos", is_payment_from_pos);
    w.put("is_credit", is_credit);
    w.put("order", order);
    w.put("currency_id", currency_id);
    // A rate that is not a number is written as 0, which counts as unusable when read back, rather than as
    // null, which would count as a rate of 1.
    w.put("exchange_rate",
        (exchange_rate && !std::isfinite(*exchange_rate)) ? std::optional<double>(0.0) : exchange_rate);
    w.put("change_exchange_rate", change_exchange_rate);
    w.put("payment_fee", payment_fee);
    w.put("payment_fee_amount", payment_fee_amount);
    w.put("change_amount", change_amount);
    w.put("currency_name_en", currency_name_en);
    w.put("currency_name_kh", currency_name_kh);
    w.put("payment_type_id", payment_type_id);
    w.put("payment_type_name_en", payment_type_name_en);
    w.put("payment_type_name_kh", payment_type_name_kh);
    w.put("payment_type_group", payment_type_group);
    w.put("currency_format", currency_format);
    w.record("payment_type", payment_type);
}

// Has to follow the template, whose definition is visible in this file only. The number has to be
// kept in step with the keys, those from putAuditKeys included.
ORLIX_RECORD_WRITERS(SalePaymentModel, 31)
