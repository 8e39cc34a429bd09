/*
 * Converts a product's own tax rates to and from JSON, with -1 standing for a rate that is not
 * set.
 */
#include "core/models/product_models/product_tax_model.h"

ProductTaxModel ProductTaxModel::fromJson(const Json &j)
{
    json::requireObject(j, "ProductTaxModel");
    ProductTaxModel m;
    // The fallback cannot be 0, because 0 is a valid rate of the product's own.
    m.tax_1_rate = json::optDouble(j, "tax_1_rate").value_or(-1.0);
    m.tax_2_rate = json::optDouble(j, "tax_2_rate").value_or(-1.0);
    m.tax_3_rate = json::optDouble(j, "tax_3_rate").value_or(-1.0);
    return m;
}

Json ProductTaxModel::toJson() const
{
    Json j;
    json::put(j, "tax_1_rate", json::write(tax_1_rate));
    json::put(j, "tax_2_rate", json::write(tax_2_rate));
    json::put(j, "tax_3_rate", json::write(tax_3_rate));
    return j;
}
