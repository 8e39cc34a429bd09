#include "core/controllers/note_controllers/note_save.h"

#include "core/app/app.h"
#include "core/languages/language.h"
#include "core/models/uuid.h"
#include "core/services/api_service/api.h"
#include "core/writes/unsettled_earlier.h"

namespace note_save {

namespace {

const QString kKind = QStringLiteral("note");

QString categoryQuery(int categoryNoteId)
{
    return QStringLiteral("Note?$filter=category_note_id eq ") + QString::number(categoryNoteId);
}

QString keyOf(const NoteModel &note)
{
    return QString::number(note.category_note_id.value_or(0)) + u':' + QString::number(note.product_id.value_or(0))
        + u':' + note.note.value_or(QString());
}

// A note of the category (and product) with the text posted; one that was there before serves as well, the
// cashier wanted that text.
QCoro::Task<save_check::Answer<NoteModel>> findKept(unsettled::Post post)
{
    using Answer = save_check::Answer<NoteModel>;
    const std::optional<NoteModel> sent = unsettled::bodyAs<NoteModel>(post);
    if (!sent)
        co_return Answer::notThere();
    const QString text = sent->note.value_or(QString());
    const int product = sent->product_id.value_or(0);
    QString query
        = categoryQuery(sent->category_note_id.value_or(0)) + QStringLiteral(" and note eq ") + API::odataLiteral(text);
    if (product != 0)
        query += QStringLiteral(" and product_id eq ") + QString::number(product);
    const save_check::Rows<NoteModel> notes = co_await save_check::readRows<NoteModel>(query);
    if (!notes.rows)
        co_return Answer::unreadable(notes.failure);
    for (const NoteModel &n : *notes.rows) {
        if (n.note == text && !uuid::isEmpty(n.id.value_or(QString())))
            co_return Answer::of(n);
    }
    co_return Answer::notThere();
}

} // namespace

QCoro::Task<Saved> save(NoteModel note, QPointer<QObject> page, std::function<void()> onUnknown)
{
    const QString title = translate(QStringLiteral("note"));
    const QString key = keyOf(note);
    auto settling = unsettled::settleEarlier<NoteModel>(kKind, key, title, findKept);
    const unsettled::Earlier<NoteModel> earlier = co_await settling;
    if (earlier.blocks())
        co_return Saved { earlier.answer.found, true };

    const QString body = json::dump(note.toJson());
    unsettled::Post sent = unsettled::identified({ kKind, key, body });
    sent.label = QStringLiteral("note");
    sent.amount = note.note.value_or(QString());
    auto posting = unsettled::postKept(QStringLiteral("Note/Save"), body, sent, unsettled::readsAs<NoteModel>());
    const POSTResponse r = co_await posting;
    if (!page)
        co_return Saved {};
    if (r.isOutcomeUnknown()) {
        if (onUnknown)
            onUnknown();
        auto check = unsettled::settleKept<NoteModel>(sent, title, r.message, findKept);
        const save_check::Answer<NoteModel> answer = co_await check;
        co_return Saved { answer.found, true };
    }
    if (!r.isSuccess) {
        App::warning(translate(QStringLiteral("error")), translate(r.message));
        co_return Saved {};
    }
    try {
        co_return Saved { NoteModel::fromJson(json::parse(r.content)), false };
    } catch (const JsonError &) {
        // Saved, but the reply does not say as what: the typed note keeps the choice.
        co_return Saved { note, false };
    }
}

QCoro::Task<save_check::Answer<QStringList>> findDeleted(QStringList ids, int categoryNoteId)
{
    using Answer = save_check::Answer<QStringList>;
    const save_check::Rows<NoteModel> notes = co_await save_check::readRows<NoteModel>(categoryQuery(categoryNoteId));
    if (!notes.rows)
        co_return Answer::unreadable(notes.failure);
    for (const NoteModel &n : *notes.rows) {
        if (ids.contains(n.id.value_or(QString()), Qt::CaseInsensitive))
            co_return Answer::notThere();
    }
    co_return Answer::of(std::move(ids));
}

} // namespace note_save
