/*
 * Carries the names of the three taxes and the switches for their calculation between JSON and the
 * record; no tax is computed here. The switches are copied one by one and none is derived from
 * another.
 */
#include "core/models/setting_models/tax_rule_model.h"

TaxRuleModel TaxRuleModel::fromJson(const Json &j)
{
    json::requireObject(j, "TaxRuleModel");
    TaxRuleModel m;
    m.tax_1_name = json::optString(j, "tax_1_name");
    m.tax_2_name = json::optString(j, "tax_2_name");
    m.tax_3_name = json::optString(j, "tax_3_name");
    // The assignment replaces the initial true even when the key is missing. A record made in code
    // has this flag true, while one read from an empty object has it absent, which counts as not
    // set.
    m.calc_tax_1_after_discount = json::optBool(j, "calc_tax_1_after_discount");
    m.calc_tax_2_after_discount = json::optBool(j, "calc_tax_2_after_discount");
    m.calc_tax_2_after_adding_tax_1 = json::optBool(j, "calc_tax_2_after_adding_tax_1");
    // Separate from the flag above although the keys differ only by "taxable_rate"; mixing up the
    // two would change the tax without any error.
    m.calc_tax_2_taxable_rate_after_adding_tax_1 = json::optBool(j, "calc_tax_2_taxable_rate_after_adding_tax_1");
    // This flag and the next start as false, so a missing key leaves them not set, just as in a
    // record made in code.
    m.calc_tax_3_taxable_rate_after_adding_tax_1 = json::optBool(j, "calc_tax_3_taxable_rate_after_adding_tax_1");
    m.calc_tax_3_taxable_rate_after_adding_tax_2 = json::optBool(j, "calc_tax_3_taxable_rate_after_adding_tax_2");
    m.calc_tax_3_after_discount = json::optBool(j, "calc_tax_3_after_discount");
    m.calc_tax_3_after_adding_tax_1 = json::optBool(j, "calc_tax_3_after_adding_tax_1");
    m.calc_tax_3_after_adding_tax_2 = json::optBool(j, "calc_tax_3_after_adding_tax_2");
    return m;
}

Json TaxRuleModel::toJson() const
{
    Json j;
    json::put(j, "tax_1_name", json::write(tax_1_name));
    json::put(j, "tax_2_name", json::write(tax_2_name));
    json::put(j, "tax_3_name", json::write(tax_3_name));
    // The flags are passed on as optionals with no default filled in, so an absent flag is not
    // turned into true on writing.
    json::put(j, "calc_tax_1_after_discount", json::write(calc_tax_1_after_discount));
    json::put(j, "calc_tax_2_after_discount", json::write(calc_tax_2_after_discount));
    json::put(j, "calc_tax_2_after_adding_tax_1", json::write(calc_tax_2_after_adding_tax_1));
    json::put(j, "calc_tax_2_taxable_rate_after_adding_tax_1", json::write(calc_tax_2_taxable_rate_after_adding_tax_1));
    json::put(j, "calc_tax_3_taxable_rate_after_adding_tax_1", json::write(calc_tax_3_taxable_rate_after_adding_tax_1));
    json::put(j, "calc_tax_3_taxable_rate_after_adding_tax_2", json::write(calc_tax_3_taxable_rate_after_adding_tax_2));
    json::put(j, "calc_tax_3_after_discount", json::write(calc_tax_3_after_discount));
    json::put(j, "calc_tax_3_after_adding_tax_1", json::write(calc_tax_3_after_adding_tax_1));
    json::put(j, "calc_tax_3_after_adding_tax_2", json::write(calc_tax_3_after_adding_tax_2));
    return j;
}
