#include "core/models/sale_models/sale_more_option_model.h"

Json SaleMoreOptionModel::toJson() const
{
    Json j;
    j["key"] = json::write(key);
    j["title"] = json::write(title);
    j["isVisibled"] = json::write(isVisibled);
    j["iconCode"] = json::write(iconCode);
    return j;
}
