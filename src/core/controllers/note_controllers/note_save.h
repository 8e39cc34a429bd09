#pragma once

#include "core/models/note_models/note_model.h"
#include "core/writes/save_check.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <optional>

// The one save of a new note, from the note page or as an open item's name. A note whose post has an outcome
// that is not known is kept until it is settled, under its category, product and text: the same note is
// settled before it is posted again, so an answer lost never saves it twice.
namespace note_save {

struct Saved
{
    std::optional<NoteModel> note; // the note as saved (or found), when it is
    bool checked = false; // an outcome that was not known was read back: the page reads its notes again
};

// A refusal says its message; `onUnknown` runs when the outcome is not known, before the check (the note page's
// dialog goes, so the note cannot be posted again from it). When `page` is gone by the time the post ends, a post
// whose outcome is not known stays kept for the next page that saves the same note.
QCoro::Task<Saved> save(NoteModel note, QPointer<QObject> page, std::function<void()> onUnknown = {});

// The check of a delete of notes whose outcome is not known: found once none of `ids` is listed among the
// notes of the category.
QCoro::Task<save_check::Answer<QStringList>> findDeleted(QStringList ids, int categoryNoteId);

} // namespace note_save
