/*
 * Writes one entry of a bill split, with the complete bill nested under "sale" by the bill's own
 * writer.
 */
#include "core/models/sale_models/group_sale_model.h"

Json GroupSaleModel::toJson() const
{
    Json j;
    json::put(j, "generateId", json::write(generateId));
    json::put(j, "no", json::write(no));
    json::put(j, "isVisibled", json::write(isVisibled));
    json::put(j, "isUpdated", json::write(isUpdated));
    json::put(j, "sale", sale.toJson());
    json::put(j, "isCanDownloadItem", json::write(isCanDownloadItem));
    return j;
}
