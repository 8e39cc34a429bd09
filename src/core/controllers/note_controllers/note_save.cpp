#include "core/controllers/note_controllers/note_save.h"

#include "core/app/app.h"
#include "core/app/unsettled_earlier.h"
#include "core/languages/language.h"
#include "core/models/uuid.h"
#include "core/services/api_service/api.h"

namespace note_save {

namespace {

const QString kKind = QStringLiteral("note");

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
    QString query = QStringLiteral("Note?$filter=category_note_id eq ")
        + QString::number(sent->category_note_id.value_or(0)) + QStringLiteral(" and note eq ")
        + API::odataLiteral(text);
    if (product != 0)
        query += QStringLiteral(" and product_id eq ") + QString::number(product);
    const std::optional<std::vector<NoteModel>> notes = co_await save_check::queryRows<NoteModel>(query);
    if (!notes)
        co_return Answer::unreadable();
    for (const NoteModel &n : *notes) {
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
    auto posting = unsettled::postKept(QStringLiteral("Note/Save"), body, { kKind, key, body });
    const POSTResponse r = co_await posting;
    if (!page)
        co_return Saved {};
    if (r.isOutcomeUnknown()) {
        if (onUnknown)
            onUnknown();
        auto check = unsettled::settleKept<NoteModel>({ kKind, key, body }, title, r.message, findKept);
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

} // namespace note_save
