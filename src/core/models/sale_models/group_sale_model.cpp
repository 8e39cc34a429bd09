#include "core/models/sale_models/group_sale_model.h"

Json GroupSaleModel::toJson() const
{
    Json j;
    j["generateId"] = json::write(generateId);
    j["no"] = json::write(no);
    j["isVisibled"] = json::write(isVisibled);
    j["isUpdated"] = json::write(isUpdated);
    j["sale"] = sale.toJson();
    j["isCanDownloadItem"] = json::write(isCanDownloadItem);
    return j;
}
