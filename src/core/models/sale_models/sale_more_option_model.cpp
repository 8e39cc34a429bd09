/*
 * Writes one menu entry as a JSON object with four keys, absent values going through json::write
 * as well.
 */
#include "core/models/sale_models/sale_more_option_model.h"

Json SaleMoreOptionModel::toJson() const
{
    Json j;
    json::put(j, "key", json::write(key));
    json::put(j, "title", json::write(title));
    json::put(j, "isVisibled", json::write(isVisibled));
    json::put(j, "iconCode", json::write(iconCode));
    return j;
}
