#include "core/models/setting_models/sort_order_model.h"

Json SortOrderModel::toJson() const
{
    Json j;
    j["label"] = json::write(label);
    j["value"] = json::write(value);
    return j;
}
