/*
 * Maps a payment method and its rooms to and from JSON. Reading a method leaves its rooms as text
 * in room_numbers, and roomList turns that text into RoomModel records when asked. Writing uses
 * the text again, so the decoded rooms are a view and not part of the stored state.
 */
#include "core/models/setting_models/payment_type_model.h"

RoomModel RoomModel::fromJson(const Json &j)
{
    json::requireObject(j, "RoomModel");
    RoomModel m;
    m.room_number = json::optString(j, "room_number");
    // The position is only stored; roomList applies no sort of its own, so a caller that wants
    // this order must sort.
    m.sort_order = json::optInt(j, "sort_order");
    return m;
}

Json RoomModel::toJson() const
{
    Json j;
    json::put(j, "room_number", json::write(room_number));
    json::put(j, "sort_order", json::write(sort_order));
    return j;
}

PaymentTypeModel PaymentTypeModel::fromJson(const Json &j)
{
    json::requireObject(j, "PaymentTypeModel");
    PaymentTypeModel m;
    m.id = json::optInt(j, "id");
    m.currency_id = json::optInt(j, "currency_id");
    m.payment_type_name_en = json::optString(j, "payment_type_name_en");
    m.payment_type_name_kh = json::optString(j, "payment_type_name_kh");
    m.photo = json::optString(j, "photo");
    m.sort_order = json::optInt(j, "sort_order");
    m.note = json::optString(j, "note");
    // A missing flag becomes false and is later written as false, so absence does not survive a
    // read and a write.
    m.is_credit = json::optBool(j, "is_credit").value_or(false);
    // Unlike is_credit this stays optional, so missing and false remain distinct and callers need
    // to handle both.
    m.is_foc = json::optBool(j, "is_foc");
    m.is_allow_zero = json::optBool(j, "is_allow_zero").value_or(false);
    m.payment_type_group = json::optString(j, "payment_type_group");
    m.is_single_payment = json::optBool(j, "is_single_payment");
    m.room_numbers = json::optJsonText(j, "room_numbers");
    m.is_expense_payment_type = json::optBool(j, "is_expense_payment_type");
    m.manual_payment_fee = json::optBool(j, "manual_payment_fee");
    m.allow_change = json::optBool(j, "allow_change");
    m.payment_fee = json::optDouble(j, "payment_fee");
    return m;
}

Json PaymentTypeModel::toJson() const
{
    Json j;
    json::put(j, "id", json::write(id));
    json::put(j, "currency_id", json::write(currency_id));
    json::put(j, "payment_type_name_en", json::write(payment_type_name_en));
    json::put(j, "payment_type_name_kh", json::write(payment_type_name_kh));
    json::put(j, "photo", json::write(photo));
    json::put(j, "sort_order", json::write(sort_order));
    json::put(j, "note", json::write(note));
    json::put(j, "is_credit", json::write(is_credit));
    json::put(j, "is_foc", json::write(is_foc));
    json::put(j, "is_allow_zero", json::write(is_allow_zero));
    json::put(j, "payment_type_group", json::write(payment_type_group));
    json::put(j, "is_single_payment", json::write(is_single_payment));
    // Written from the held text: changes made to the vector returned by roomList are lost unless
    // they are encoded back into room_numbers.
    json::put(j, "room_numbers", json::write(room_numbers));
    json::put(j, "is_expense_payment_type", json::write(is_expense_payment_type));
    json::put(j, "manual_payment_fee", json::write(manual_payment_fee));
    json::put(j, "allow_change", json::write(allow_change));
    json::put(j, "payment_fee", json::write(payment_fee));
    return j;
}

std::vector<RoomModel> PaymentTypeModel::roomList() const
{
    // Only absent text is replaced by "[]", which decodes to an empty vector; text that is present
    // goes to the decoder as it stands, even when empty.
    return json::listFromText<RoomModel>(room_numbers.value_or(QStringLiteral("[]")));
}
