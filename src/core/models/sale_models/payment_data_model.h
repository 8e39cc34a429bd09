#pragma once

#include "core/models/json_codec.h"

#include <QString>
#include <optional>

// One entry of the payment summary the server keeps on a bill ("payment_data"), for the receipt detail.
struct PaymentDataModel
{
    std::optional<QString> payment_type_name_en;
    std::optional<QString> payment_type_name_kh;
    std::optional<double> base_payment_amount;
    std::optional<QString> format;
    std::optional<QString> symbol;
    std::optional<double> change_amount;
    std::optional<double> payment_amount;
    std::optional<double> payment_fee;
    std::optional<double> payment_fee_amount;
    std::optional<double> base_payment_fee_amount;

    static PaymentDataModel fromJson(const Json &j);
    Json toJson() const;
};
