#pragma once

#include "core/models/json_codec.h"

#include <QString>
#include <optional>

// A note of a note category: a reason, a bill or line note, a kitchen message or an open-item name.
struct NoteModel
{
    std::optional<QString> id;
    std::optional<int> note_id = 0;
    std::optional<int> category_note_id;
    std::optional<QString> note;
    std::optional<int> product_id; // 0 or absent: a note of no product
    std::optional<bool> is_predefine_note = false;
    std::optional<bool> status = true;
    std::optional<DateTime> created_date; // the moment of construction

    // In memory only: neither written nor read.
    bool is_selected = false;

    // A note made in code is dated now (by the current clock); the reader overwrites the date.
    NoteModel();
    static NoteModel fromJson(const Json &j);
    Json toJson() const;
};
