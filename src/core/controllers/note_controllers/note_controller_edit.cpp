// Typed notes (kept for this choice or saved on the server) and deleting saved notes.

#include "core/controllers/note_controllers/note_controller.h"

#include "core/app/app.h"
#include "core/app/ui_port.h"
#include "core/controllers/note_controllers/note_routes.h"
#include "core/controllers/note_controllers/note_save.h"
#include "core/languages/language.h"
#include "core/models/uuid.h"
#include "core/services/api_service/api.h"
#include "core/writes/record_write.h"
#include "core/writes/records/note_check.h"

#include <QPointer>
#include <algorithm>
#include <memory>

// GCC 12 warns that this file's coroutine frames hold types of this file alone (-Wsubobject-linkage). A frame is
// the compiler's own and never seen by another file: the warning is false, and silenced here only.
QT_WARNING_PUSH
QT_WARNING_DISABLE_GCC("-Wsubobject-linkage")

namespace {
// Holds a controller's in-flight mark up for one action; a controller gone meanwhile is left alone.
class BusyFlag
{
public:
    BusyFlag(NoteController *owner, bool &flag) : m_owner(owner), m_flag(&flag) { *m_flag = true; }
    BusyFlag(NoteController *owner, QSet<QString> &forms, QString form)
        : m_owner(owner), m_forms(&forms), m_form(std::move(form))
    {
        m_forms->insert(m_form);
    }
    ~BusyFlag()
    {
        if (!m_owner)
            return;
        if (m_flag)
            *m_flag = false;
        if (m_forms)
            m_forms->remove(m_form);
    }
    BusyFlag(const BusyFlag &) = delete;
    BusyFlag &operator=(const BusyFlag &) = delete;

private:
    QPointer<NoteController> m_owner;
    bool *m_flag = nullptr;
    QSet<QString> *m_forms = nullptr;
    QString m_form;
};

} // namespace

void NoteController::onCreateNewNotePressed(std::optional<QString> title)
{
    if (!ui_port::isInstalled())
        return;
    QPointer<NoteController> self(this);
    QVariantMap args;
    args.insert(new_note_dialog::argTitle, title.value_or(translate(QStringLiteral("create_new_note"))));
    args.insert(new_note_dialog::argOnAccept, QVariant::fromValue(UiValueCallback([self](const QVariant &text) {
        if (self)
            self->onNewNoteAccepted(text.toString());
    })));
    args.insert(new_note_dialog::argOnSave, QVariant::fromValue(UiValueCallback([self](const QVariant &text) {
        if (self)
            self->onNewNoteSaved(text.toString());
    })));
    // A new dialog: a new note, whatever earlier dialogs kept. Those are read back and told before anything is typed.
    m_formKey = record_write::formKey();
    m_savedNote.reset();
    ui_port::get().showDialog(new_note_dialog::name, args);
    record_write::settleOthers<NoteModel>(QString::fromUtf16(note_check::kKind), m_formKey,
        translate(QStringLiteral("note")), note_check::findKept, {}, {}, note_check::readsAsPost);
}

QCoro::Task<std::optional<NoteModel>> NoteController::onCreateNewNoteAcceptPressed(QString text)
{
    QPointer<NoteController> self(this);
    co_await App::onCloseSnackBar();
    if (!self)
        co_return std::nullopt;
    if (text.trimmed().isEmpty()) {
        App::warning(translate(QStringLiteral("note")), translate(QStringLiteral("field_cannot_be_blank")));
        co_return std::nullopt;
    }
    NoteModel note;
    note.id = uuid::kEmpty;
    note.category_note_id = categoryNoteId();
    note.note = text;
    note.product_id = 0;
    App::onCloseDialog();
    App::alert(translate(QStringLiteral("note")), translate(QStringLiteral("success")));
    co_return note;
}

QCoro::Task<std::optional<NoteModel>> NoteController::onCreateNoteAndSavePressed(QString text)
{
    QPointer<NoteController> self(this);
    co_await App::onCloseSnackBar();
    if (!self)
        co_return std::nullopt;
    if (text.trimmed().isEmpty()) {
        App::warning(translate(QStringLiteral("note")), translate(QStringLiteral("field_cannot_be_blank")));
        co_return std::nullopt;
    }
    NoteModel note;
    note.id = uuid::kEmpty;
    note.category_note_id = categoryNoteId();
    note.note = text;
    note.product_id = 0;
    // The note this dialog already saved takes the text typed since.
    if (m_savedNote) {
        note.id = m_savedNote->id;
        note.created_date = m_savedNote->created_date;
    }
    const QString formKey = m_formKey;
    // The dialog stays while the outcome is not known: pressed again, the kept post is read back first.
    auto saving = note_save::save(note, this, formKey);
    const note_save::Saved saved = co_await saving;
    if (!self)
        co_return std::nullopt;
    if (saved.checked) {
        co_await onLoadNote(true);
        if (!self)
            co_return std::nullopt;
    }
    if (!saved.note)
        co_return std::nullopt;
    // Found, the save of an earlier text of this dialog: the text typed now is kept in the dialog, unsaved.
    const bool sameForm = formKey == m_formKey;
    if (sameForm && saved.posted.trimmed() != text.trimmed()) {
        m_savedNote = saved.note;
        record_write::tellTypedSince(translate(QStringLiteral("note")));
        co_return std::nullopt;
    }
    // The cashier may have opened another dialog meanwhile: that one stays.
    if (sameForm)
        App::onCloseDialog();
    App::alert(translate(QStringLiteral("note")), translate(QStringLiteral("success")));
    co_return saved.note;
}

QCoro::Task<void> NoteController::onNewNoteAccepted(QString text)
{
    if (m_busyForms.contains(m_formKey))
        co_return;
    QPointer<NoteController> self(this);
    BusyFlag busy(this, m_busyForms, m_formKey);
    isLoading = true;
    const std::optional<NoteModel> note = co_await onCreateNewNoteAcceptPressed(text);
    if (!self)
        co_return;
    if (note) {
        const auto &listed = notes();
        if (std::none_of(listed.begin(), listed.end(), [&](const NoteModel &n) { return n.id == note->id; }))
            notes.update([&](std::vector<NoteModel> &l) { l.push_back(*note); });
        // Typing a text that is already chosen keeps it chosen rather than taking it out.
        if (!isNoteChosen(*note))
            onNotePressed(*note);
    }
    isLoading = false;
}

QCoro::Task<void> NoteController::onNewNoteSaved(QString text)
{
    if (m_busyForms.contains(m_formKey))
        co_return;
    QPointer<NoteController> self(this);
    BusyFlag busy(this, m_busyForms, m_formKey);
    isLoading = true;
    const std::optional<NoteModel> note = co_await onCreateNoteAndSavePressed(text);
    if (!self)
        co_return;
    if (note) {
        const auto &listed = notes();
        if (std::none_of(listed.begin(), listed.end(), [&](const NoteModel &n) { return n.id == note->id; }))
            notes.raw().push_back(*note);
        co_await onLoadNote(false);
        if (!self)
            co_return;
        if (!isNoteChosen(*note))
            onNotePressed(*note);
    }
    isLoading = false;
}

void NoteController::onDeleteNotePressed()
{
    QPointer<NoteController> self(this);
    App::confirmDialogBox(
        translate(QStringLiteral("are_you_want_to_delete")),
        [self] {
            if (self)
                self->deleteSelectedNotes();
        },
        translate(QStringLiteral("delete")) + QStringLiteral(" ") + translate(QStringLiteral("note")));
}

QCoro::Task<void> NoteController::deleteSelectedNotes()
{
    if (m_isDeleting)
        co_return;
    const QString ids = deletableIds();
    if (ids.isEmpty())
        co_return;
    QPointer<NoteController> self(this);
    BusyFlag busy(this, m_isDeleting);
    const QString what = translate(QStringLiteral("note")) + u' ' + getSelectedNote();
    // A delete of these notes kept with its outcome unknown is read back before it is posted again.
    auto writing = record_write::write(
        note_check::deleteWrite(translate(QStringLiteral("note")), ids.split(u','), categoryNoteId(), what), this);
    const writes::Outcome<QStringList> written = co_await writing;
    if (!self)
        co_return;
    if (written.kind == writes::Ended::Refused && !written.told)
        App::error(translate(QStringLiteral("error")), translate(written.message));
    if (!written.wentThrough())
        co_return;
    co_await onLoadNote(true);
    if (!self)
        co_return;
    // The chosen texts stay as they were, deleted notes' texts included.
    App::alert(translate(QStringLiteral("success")),
        translate(QStringLiteral("delete")) + QStringLiteral(" ") + translate(QStringLiteral("success")));
}

QT_WARNING_POP
