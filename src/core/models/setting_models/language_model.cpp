/*
 * Maps a language entry to and from JSON.
 */
#include "core/models/setting_models/language_model.h"

LanguageModel LanguageModel::fromJson(const Json &j)
{
    json::requireObject(j, "LanguageModel");
    LanguageModel m;
    // Code and name are read independently; a missing name is not replaced by the code, so either
    // may be absent.
    m.language_code = json::optString(j, "language_code");
    m.language_name = json::optString(j, "language_name");
    return m;
}

Json LanguageModel::toJson() const
{
    Json j;
    json::put(j, "language_code", json::write(language_code));
    json::put(j, "language_name", json::write(language_name));
    return j;
}
