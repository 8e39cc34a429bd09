#pragma once

#include "core/models/json_codec.h"

#include <QString>
#include <optional>

// A note category.
struct CategoryNoteModel
{
    std::optional<QString> id;
    std::optional<int> category_note_id; // the number notes are asked for by
    std::optional<QString> category_note_name_en;
    std::optional<QString> category_note_name_kh;
    std::optional<bool> is_multiple_select; // carried; nothing depends on it

    static CategoryNoteModel fromJson(const Json &j);
    Json toJson() const;
};
