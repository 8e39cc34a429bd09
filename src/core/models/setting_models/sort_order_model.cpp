/*
 * Writes a sort choice to JSON as a label and value pair.
 */
#include "core/models/setting_models/sort_order_model.h"

Json SortOrderModel::toJson() const
{
    Json j;
    json::put(j, "label", json::write(label));
    json::put(j, "value", json::write(value));
    return j;
}
