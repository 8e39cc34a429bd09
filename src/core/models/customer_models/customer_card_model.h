/*
 * Declares the membership card, which holds its customer by value and so needs the complete
 * customer type from the include below. No member has an initial value, so a card built in code
 * starts with each field unset, status and is_deleted included.
 */
#pragma once

#include "core/models/customer_models/customer_model.h"
#include "core/models/json_codec.h"

#include <QString>
#include <optional>

// A membership card: a code typed or scanned at the sale, a discount and an expiry date.
struct CustomerCardModel
{
    std::optional<QString> id;
    std::optional<QString> created_by;
    std::optional<QString> created_date;
    std::optional<QString> last_modified_by;
    std::optional<DateTime> last_modified_date;
    std::optional<bool> is_deleted;
    std::optional<QString> deleted_by;
    std::optional<DateTime> deleted_date;
    std::optional<bool> status;
    std::optional<QString> customer_id;
    std::optional<QString> card_name;
    std::optional<QString> card_code;
    std::optional<QString> discount_type;
    std::optional<double> discount_value;
    std::optional<DateTime> expiry_date;
    std::optional<CustomerModel> customer;

    static CustomerCardModel fromJson(const Json &j);
    Json toJson() const;
};
