#pragma once

#include "core/models/note_models/note_model.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <optional>

// The one save of a new note, from the note page or as an open item's name, through the record write
// (core/writes/records/note_check.h): a note whose post has an outcome that is not known is kept until it is
// settled, so an answer lost never saves it twice.
namespace note_save {

struct Saved
{
    std::optional<NoteModel> note; // the note as saved (or found), when it is
    bool checked = false; // a post kept earlier, or one whose outcome was not known, was read back: the page reads
                          // its notes again
    QString posted; // the text that post sent (a post kept earlier: that post's)
};

// A refusal says its message. `formKey` is the key the note's dialog was given when it opened (none for an open
// item's name). When `page` is gone by the time the post ends, a post whose outcome is not known stays kept for the
// next page that saves a note.
QCoro::Task<Saved> save(NoteModel note, QPointer<QObject> page, QString formKey = QString());

} // namespace note_save
