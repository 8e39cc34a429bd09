#pragma once

#include "core/models/json_codec.h"

#include <QString>
#include <optional>

// A language offered for printing a report (server setting 50).
struct LanguageModel
{
    std::optional<QString> language_code;
    std::optional<QString> language_name;

    static LanguageModel fromJson(const Json &j);
    Json toJson() const;
};
