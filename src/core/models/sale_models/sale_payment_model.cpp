#include "core/models/sale_models/sale_payment_model.h"

#include "core/models/json_object_room.h"

#include <cmath>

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

Json SalePaymentModel::toJson() const
{
    Json j = json::objectWithRoom(31);
    json::put(j, "id", json::write(id));
    json::put(j, "created_by", json::write(created_by));
    json::put(j, "created_date", json::write(created_date));
    json::put(j, "is_deleted", json::write(is_deleted));
    json::put(j, "deleted_by", json::write(deleted_by));
    json::put(j, "deleted_date", json::write(deleted_date));
    json::put(j, "status", json::write(status));
    json::put(j, "sale_id", json::write(sale_id));
    json::put(j, "reference_number", json::write(reference_number));
    json::put(j, "payment_date", json::write(payment_date));
    json::put(j, "outlet_id", json::write(outlet_id));
    json::put(j, "payment_amount", json::write(payment_amount));
    json::put(j, "payment_note", json::write(payment_note));
    json::put(j, "is_create_payment_in_sale_order", json::write(is_create_payment_in_sale_order));
    json::put(j, "is_payment_from_pos", json::write(is_payment_from_pos));
    json::put(j, "is_credit", json::write(is_credit));
    json::put(j, "order", json::write(order));
    json::put(j, "currency_id", json::write(currency_id));
    // A rate that is not a number is written as 0, which counts as unusable when read back, rather than as
    // null, which would count as a rate of 1.
    json::put(
        j, "exchange_rate", (exchange_rate && !std::isfinite(*exchange_rate)) ? Json(0.0) : json::write(exchange_rate));
    json::put(j, "change_exchange_rate", json::write(change_exchange_rate));
    json::put(j, "payment_fee", json::write(payment_fee));
    json::put(j, "payment_fee_amount", json::write(payment_fee_amount));
    json::put(j, "change_amount", json::write(change_amount));
    json::put(j, "currency_name_en", json::write(currency_name_en));
    json::put(j, "currency_name_kh", json::write(currency_name_kh));
    json::put(j, "payment_type_id", json::write(payment_type_id));
    json::put(j, "payment_type_name_en", json::write(payment_type_name_en));
    json::put(j, "payment_type_name_kh", json::write(payment_type_name_kh));
    json::put(j, "payment_type_group", json::write(payment_type_group));
    json::put(j, "currency_format", json::write(currency_format));
    json::put(j, "payment_type", json::writeRecord(payment_type));
    return j;
}
