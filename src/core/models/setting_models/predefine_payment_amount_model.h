#pragma once

#include "core/models/json_codec.h"

#include <QString>
#include <optional>

// A quick-pay amount button of the payment dialog.
struct PredefinePaymentAmountModel
{
    std::optional<int> id;
    std::optional<double> predefine_value;
    std::optional<int> payment_type_id;
    std::optional<int> currency_id;
    std::optional<int> sort_order = 0; // 0 in code; absent when read without it

    static PredefinePaymentAmountModel fromJson(const Json &j);
    Json toJson() const;
};
