#pragma once

#include "core/models/json_codec.h"

#include <QString>
#include <optional>

// The tax rates a product sets for itself; -1 means the station's rate applies.
struct ProductTaxModel
{
    double tax_1_rate = -1.0;
    double tax_2_rate = -1.0;
    double tax_3_rate = -1.0;

    static ProductTaxModel fromJson(const Json &j);
    Json toJson() const;
};
