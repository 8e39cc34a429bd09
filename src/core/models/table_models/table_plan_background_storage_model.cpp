/*
 * Converts the stored background choice of one table group to and from JSON.
 */
#include "core/models/table_models/table_plan_background_storage_model.h"

TablePlanBackgroundStorageModel TablePlanBackgroundStorageModel::fromJson(const Json &j)
{
    json::requireObject(j, "TablePlanBackgroundStorageModel");
    TablePlanBackgroundStorageModel m;
    m.id = json::optInt(j, "id");
    m.background = json::optString(j, "background").value_or(QString());
    // An absent flag counts as a network image, as in the struct's default;
    // TableLayoutBackgroundModel starts from false instead, so set its flag explicitly when
    // filling it from here.
    m.isNetworkImage = json::optBool(j, "isNetworkImage").value_or(true);
    return m;
}

Json TablePlanBackgroundStorageModel::toJson() const
{
    Json j;
    json::put(j, "id", json::write(id));
    json::put(j, "background", json::write(background));
    json::put(j, "isNetworkImage", json::write(isNetworkImage));
    return j;
}
