#pragma once

#include "core/models/note_models/note_model.h"
#include "core/writes/record_write.h"
#include "core/writes/records/record_fields.h"
#include "core/writes/save_check.h"
#include "core/writes/unsettled_posts.h"

#include <QCoroTask>
#include <QStringList>

// The writes of notes (a note's text, an open item's name) and of a delete of notes, and the checks of a post whose
// outcome is not known.
namespace note_check {

inline constexpr char16_t kKind[] = u"note";
inline constexpr char16_t kDeleteKind[] = u"note_delete";

// A new note to "Note/Save", its text trimmed as a server stores it, kept under the key its dialog was given when it
// opened. An open item's name, saved as its line is added, has no dialog of its own: it is kept under its product
// and text, the name it stands for.
record_write::Write<NoteModel> newWrite(const QString &title, const NoteModel &note, const QString &formKey);
// A delete of the notes `ids` (of `categoryNoteId`) to "note/delete", kept under the ids.
record_write::Write<QStringList> deleteWrite(
    const QString &title, const QStringList &ids, int categoryNoteId, const QString &what);

// The check of a kept note: a note of its category (and product) made at the moment this station made it, whatever
// its text now; a saved note whose text was changed, by its id and that text.
QCoro::Task<server_read::Answer<NoteModel>> findKept(unsettled::Post post);
bool readsAsPost(const unsettled::Post &post);
// A note's fields, each marked by who may rewrite it (record_fields.h); an open item's name is a note of its product.
const record_fields::Fields<NoteModel> &fields();
// The check of a kept delete: found once none of its ids is listed among the notes of its category.
QCoro::Task<server_read::Answer<QStringList>> findDeleted(unsettled::Post post);

} // namespace note_check
