/*
 * Converts a note category between its struct and a JSON object, under keys that equal the member
 * names. Reading and writing handle the same five keys, so a member added to one needs its line in
 * the other or it is lost on a round trip.
 */
#include "core/models/note_models/category_note_model.h"

CategoryNoteModel CategoryNoteModel::fromJson(const Json &j)
{
    json::requireObject(j, "CategoryNoteModel");
    CategoryNoteModel m;
    m.id = json::optString(j, "id");
    m.category_note_id = json::optInt(j, "category_note_id");
    m.category_note_name_en = json::optString(j, "category_note_name_en");
    m.category_note_name_kh = json::optString(j, "category_note_name_kh");
    m.is_multiple_select = json::optBool(j, "is_multiple_select");
    return m;
}

Json CategoryNoteModel::toJson() const
{
    Json j;
    json::put(j, "id", json::write(id));
    json::put(j, "category_note_id", json::write(category_note_id));
    json::put(j, "category_note_name_en", json::write(category_note_name_en));
    json::put(j, "category_note_name_kh", json::write(category_note_name_kh));
    json::put(j, "is_multiple_select", json::write(is_multiple_select));
    return j;
}
