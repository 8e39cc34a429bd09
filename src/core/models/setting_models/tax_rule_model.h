#pragma once

#include "core/models/json_codec.h"

#include <QString>
#include <optional>

// How the three taxes of a bill line are computed (server setting 59).
// A flag counts as set only when it is true; the reader leaves a missing flag absent, not at its default.
struct TaxRuleModel
{
    std::optional<QString> tax_1_name;
    std::optional<QString> tax_2_name;
    std::optional<QString> tax_3_name;
    std::optional<bool> calc_tax_1_after_discount = true;
    std::optional<bool> calc_tax_2_after_discount = true;
    std::optional<bool> calc_tax_2_after_adding_tax_1 = true;
    std::optional<bool> calc_tax_2_taxable_rate_after_adding_tax_1 = true;
    std::optional<bool> calc_tax_3_taxable_rate_after_adding_tax_1 = false;
    std::optional<bool> calc_tax_3_taxable_rate_after_adding_tax_2 = false;
    std::optional<bool> calc_tax_3_after_discount = true;
    std::optional<bool> calc_tax_3_after_adding_tax_1 = true;
    std::optional<bool> calc_tax_3_after_adding_tax_2 = true;

    static TaxRuleModel fromJson(const Json &j);
    Json toJson() const;
};
