#include "core/app/app.h"

#include "core/extensions/formatting.h"
#include "core/models/sale_models/sale_product_model.h"

QString App::getSaleProductQauntityFormat(const SaleProductModel &line)
{
    if (line.is_time_charge != true)
        return numberFormat(line.quantity);
    return formatting::timeChargeQuantityText(line.quantity, line.multiplier);
}
