/*
 * Maps a station's tax rates to and from JSON, with the rates held as plain numbers that always
 * have a value.
 */
#include "core/models/setting_models/tax_configuration_model.h"

TaxConfigurationModel TaxConfigurationModel::fromJson(const Json &j)
{
    json::requireObject(j, "TaxConfigurationModel");
    TaxConfigurationModel m;
    m.station_id = json::optString(j, "station_id");
    // All six rates go through reqDouble, so the 0.0 and 1.0 of a record made in code never stand
    // in for a missing rate. As a fraction, 0.1 means 10 percent.
    m.tax_1_rate = json::reqDouble(j, "tax_1_rate");
    m.tax_1_taxable_rate = json::reqDouble(j, "tax_1_taxable_rate");
    m.tax_2_rate = json::reqDouble(j, "tax_2_rate");
    m.tax_2_taxable_rate = json::reqDouble(j, "tax_2_taxable_rate");
    m.tax_3_rate = json::reqDouble(j, "tax_3_rate");
    m.tax_3_taxable_rate = json::reqDouble(j, "tax_3_taxable_rate");
    return m;
}

Json TaxConfigurationModel::toJson() const
{
    Json j;
    json::put(j, "station_id", json::write(station_id));
    json::put(j, "tax_1_rate", json::write(tax_1_rate));
    json::put(j, "tax_1_taxable_rate", json::write(tax_1_taxable_rate));
    json::put(j, "tax_2_rate", json::write(tax_2_rate));
    json::put(j, "tax_2_taxable_rate", json::write(tax_2_taxable_rate));
    json::put(j, "tax_3_rate", json::write(tax_3_rate));
    json::put(j, "tax_3_taxable_rate", json::write(tax_3_taxable_rate));
    return j;
}
