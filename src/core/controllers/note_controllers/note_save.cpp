/*
 * Posts a new note through the record write and turns the outcome into what the dialog needs: the
 * note if it went through, whether to read the list again, and the text sent.
 */
#include "core/controllers/note_controllers/note_save.h"

#include "core/app/app.h"
#include "core/languages/language.h"
#include "core/writes/record_write.h"
#include "core/writes/records/note_check.h"

namespace note_save {

QCoro::Task<Saved> save(NoteModel note, QPointer<QObject> page, QString formKey)
{
    auto writing = record_write::write(note_check::newWrite(translate(QStringLiteral("note")), note, formKey), page);
    const writes::Outcome<NoteModel> written = co_await writing;
    if (!page)
        co_return Saved {};
    const bool checked = written.told || written.kind == writes::Ended::Earlier;
    // The body can be that of a post kept earlier, so its text may differ from `note`; when it
    // yields no record, the text passed in stands.
    const QString posted = unsettled::recordOf<NoteModel>(written.body).value_or(note).note.value_or(QString());
    if (written.wentThrough())
        co_return Saved { written.record, checked, posted };
    if (written.kind == writes::Ended::Refused && !written.told)
        App::warning(translate(QStringLiteral("error")), translate(written.message));
    co_return Saved { std::nullopt, checked, posted };
}

} // namespace note_save
