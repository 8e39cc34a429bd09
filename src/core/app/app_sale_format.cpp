/*
 * Words a sale line's quantity, with separate wording for time-charged lines, and converts change
 * from the main currency into another.
 */
#include "core/app/app.h"

#include "core/extensions/formatting.h"
#include "core/models/sale_models/sale_product_model.h"

QString App::getSaleProductQauntityFormat(const SaleProductModel &line)
{
    if (line.is_time_charge != true)
        return numberFormat(line.quantity);
    return formatting::timeChargeQuantityText(line.quantity, line.multiplier);
}

// The change must be in main-currency units. Only a giver known to be the main currency selects
// change_exchange_rate; an unknown giver uses exchange_rate, and a missing rate counts as 1.
double App::changeInCurrency(const CurrencyModel &currency, double change, std::optional<int> giverCurrencyId)
{
    const std::optional<CurrencyModel> giver = getCurrency(giverCurrencyId);
    const bool fromMain = giver && giver->is_main == true;
    return change * (fromMain ? currency.change_exchange_rate : currency.exchange_rate).value_or(1.0);
}
