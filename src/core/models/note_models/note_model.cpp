/*
 * Converts a note to and from a JSON object, eight keys each way, and dates a note made in code at
 * construction.
 */
#include "core/models/note_models/note_model.h"

#include "core/models/clock.h"

NoteModel NoteModel::fromJson(const Json &j)
{
    json::requireObject(j, "NoteModel");
    NoteModel m;
    m.id = json::optString(j, "id");
    m.note_id = json::optInt(j, "note_id");
    m.category_note_id = json::optInt(j, "category_note_id");
    m.note = json::optString(j, "note");
    m.product_id = json::optInt(j, "product_id");
    m.is_predefine_note = json::optBool(j, "is_predefine_note");
    m.status = json::optBool(j, "status");
    m.created_date = json::optDateTime(j, "created_date");
    return m;
}

Json NoteModel::toJson() const
{
    Json j;
    json::put(j, "id", json::write(id));
    json::put(j, "note_id", json::write(note_id));
    json::put(j, "category_note_id", json::write(category_note_id));
    json::put(j, "note", json::write(note));
    json::put(j, "product_id", json::write(product_id));
    json::put(j, "is_predefine_note", json::write(is_predefine_note));
    json::put(j, "status", json::write(status));
    json::put(j, "created_date", json::write(created_date));
    return j;
}

NoteModel::NoteModel() : created_date(clock_source::now())
{
}
