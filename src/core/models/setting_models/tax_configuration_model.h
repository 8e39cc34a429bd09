#pragma once

#include "core/models/json_codec.h"

#include <QString>
#include <optional>

// The tax rates of one station. The rates are fractions and required by the reader;
// a record made in code means no tax on a fully taxable base.
struct TaxConfigurationModel
{
    std::optional<QString> station_id;
    double tax_1_rate = 0.0;
    double tax_1_taxable_rate = 1.0;
    double tax_2_rate = 0.0;
    double tax_2_taxable_rate = 1.0;
    double tax_3_rate = 0.0;
    double tax_3_taxable_rate = 1.0;

    static TaxConfigurationModel fromJson(const Json &j);
    Json toJson() const;
};
