#pragma once

#include "core/models/json_codec.h"

#include <QString>
#include <optional>
#include <vector>

// One room of a "Pay to Room" payment method.
struct RoomModel
{
    std::optional<QString> room_number;
    std::optional<int> sort_order;

    static RoomModel fromJson(const Json &j);
    Json toJson() const;
};

// A payment method. A payment carries it nested, so it travels with the bill.
struct PaymentTypeModel
{
    std::optional<int> id;
    std::optional<int> currency_id;
    std::optional<QString> payment_type_name_en;
    std::optional<QString> payment_type_name_kh;
    std::optional<QString> photo;
    std::optional<int> sort_order;
    std::optional<QString> note;
    bool is_credit = false;
    std::optional<bool> is_foc;
    bool is_allow_zero = false;
    std::optional<QString> payment_type_group;
    std::optional<bool> is_single_payment;
    std::optional<QString> room_numbers; // JSON text of a list of RoomModel
    std::optional<bool> is_expense_payment_type;
    std::optional<bool> manual_payment_fee;
    std::optional<bool> allow_change;
    std::optional<double> payment_fee;

    static PaymentTypeModel fromJson(const Json &j);
    Json toJson() const;

    // The rooms of the method, decoded anew on every call; absent text means none.
    // Throws JsonError when the text is not a JSON list of objects.
    std::vector<RoomModel> roomList() const;
};
