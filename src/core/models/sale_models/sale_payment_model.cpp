#include "core/models/sale_models/sale_payment_model.h"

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
    Json j;
    j["id"] = json::write(id);
    j["created_by"] = json::write(created_by);
    j["created_date"] = json::write(created_date);
    j["is_deleted"] = json::write(is_deleted);
    j["deleted_by"] = json::write(deleted_by);
    j["deleted_date"] = json::write(deleted_date);
    j["status"] = json::write(status);
    j["sale_id"] = json::write(sale_id);
    j["reference_number"] = json::write(reference_number);
    j["payment_date"] = json::write(payment_date);
    j["outlet_id"] = json::write(outlet_id);
    j["payment_amount"] = json::write(payment_amount);
    j["payment_note"] = json::write(payment_note);
    j["is_create_payment_in_sale_order"] = json::write(is_create_payment_in_sale_order);
    j["is_payment_from_pos"] = json::write(is_payment_from_pos);
    j["is_credit"] = json::write(is_credit);
    j["order"] = json::write(order);
    j["currency_id"] = json::write(currency_id);
    // A rate that is not a number is written as 0, which counts as unusable when read back, rather than as
    // null, which would count as a rate of 1.
    j["exchange_rate"] = (exchange_rate && !std::isfinite(*exchange_rate)) ? Json(0.0) : json::write(exchange_rate);
    j["change_exchange_rate"] = json::write(change_exchange_rate);
    j["payment_fee"] = json::write(payment_fee);
    j["payment_fee_amount"] = json::write(payment_fee_amount);
    j["change_amount"] = json::write(change_amount);
    j["currency_name_en"] = json::write(currency_name_en);
    j["currency_name_kh"] = json::write(currency_name_kh);
    j["payment_type_id"] = json::write(payment_type_id);
    j["payment_type_name_en"] = json::write(payment_type_name_en);
    j["payment_type_name_kh"] = json::write(payment_type_name_kh);
    j["payment_type_group"] = json::write(payment_type_group);
    j["currency_format"] = json::write(currency_format);
    j["payment_type"] = json::writeRecord(payment_type);
    return j;
}
