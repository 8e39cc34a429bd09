/*
 * Maps a quick-pay amount to and from JSON; the payment type and the currency are carried as ids
 * and not looked up here.
 */
#include "core/models/setting_models/predefine_payment_amount_model.h"

PredefinePaymentAmountModel PredefinePaymentAmountModel::fromJson(const Json &j)
{
    json::requireObject(j, "PredefinePaymentAmountModel");
    PredefinePaymentAmountModel m;
    m.id = json::optInt(j, "id");
    m.predefine_value = json::optDouble(j, "predefine_value");
    m.payment_type_id = json::optInt(j, "payment_type_id");
    m.currency_id = json::optInt(j, "currency_id");
    // The assignment overwrites the initial 0 even when the key is missing, so sorting code must
    // cope with an absent order.
    m.sort_order = json::optInt(j, "sort_order");
    return m;
}

Json PredefinePaymentAmountModel::toJson() const
{
    Json j;
    json::put(j, "id", json::write(id));
    json::put(j, "predefine_value", json::write(predefine_value));
    json::put(j, "payment_type_id", json::write(payment_type_id));
    json::put(j, "currency_id", json::write(currency_id));
    json::put(j, "sort_order", json::write(sort_order));
    return j;
}
