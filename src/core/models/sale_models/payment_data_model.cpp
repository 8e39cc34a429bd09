/*
 * Converts one payment summary entry to and from JSON. SaleModel::payment_datas() parses the
 * bill's stored text and turns its elements into these records. The fields are optional, and what
 * the server left out stays absent rather than becoming 0 or an empty text.
 */
#include "core/models/sale_models/payment_data_model.h"

PaymentDataModel PaymentDataModel::fromJson(const Json &j)
{
    // Anything but an object throws here, and payment_datas() does not catch it, so one bad
    // element costs the whole list.
    json::requireObject(j, "PaymentDataModel");
    PaymentDataModel m;
    m.payment_type_name_en = json::optString(j, "payment_type_name_en");
    m.payment_type_name_kh = json::optString(j, "payment_type_name_kh");
    m.base_payment_amount = json::optDouble(j, "base_payment_amount");
    m.format = json::optString(j, "format");
    m.symbol = json::optString(j, "symbol");
    m.change_amount = json::optDouble(j, "change_amount");
    m.payment_amount = json::optDouble(j, "payment_amount");
    // The fee and the fee amounts are carried over as stored; they are not recomputed or checked
    // against the payment amount.
    m.payment_fee = json::optDouble(j, "payment_fee");
    m.payment_fee_amount = json::optDouble(j, "payment_fee_amount");
    m.base_payment_fee_amount = json::optDouble(j, "base_payment_fee_amount");
    return m;
}

Json PaymentDataModel::toJson() const
{
    Json j;
    json::put(j, "payment_type_name_en", json::write(payment_type_name_en));
    json::put(j, "payment_type_name_kh", json::write(payment_type_name_kh));
    json::put(j, "base_payment_amount", json::write(base_payment_amount));
    json::put(j, "format", json::write(format));
    json::put(j, "symbol", json::write(symbol));
    json::put(j, "change_amount", json::write(change_amount));
    json::put(j, "payment_amount", json::write(payment_amount));
    json::put(j, "payment_fee", json::write(payment_fee));
    json::put(j, "payment_fee_amount", json::write(payment_fee_amount));
    json::put(j, "base_payment_fee_amount", json::write(base_payment_fee_amount));
    return j;
}
