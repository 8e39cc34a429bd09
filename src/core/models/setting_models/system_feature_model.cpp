/*
 * Maps a feature entry to and from JSON; a missing code reads as absent, so such an entry names no
 * feature.
 */
#include "core/models/setting_models/system_feature_model.h"

SystemFeatureModel SystemFeatureModel::fromJson(const Json &j)
{
    json::requireObject(j, "SystemFeatureModel");
    SystemFeatureModel m;
    m.feature_code = json::optString(j, "feature_code");
    return m;
}

Json SystemFeatureModel::toJson() const
{
    Json j;
    json::put(j, "feature_code", json::write(feature_code));
    return j;
}
