#pragma once

#include "core/models/json_codec.h"

#include <QString>
#include <optional>

// One receipt layout of the site, from the JSON list of server setting 18.
struct ReceiptModel
{
    std::optional<QString> receipt_name;
    std::optional<QString> description;
    std::optional<QString> invoice_file_name;
    std::optional<QString> receipt_file_name;
    std::optional<int> number_of_invoice_copies = 1;
    std::optional<int> number_of_receipt_copies = 1;

    static ReceiptModel fromJson(const Json &j);
    Json toJson() const;
};
