#include "core/writes/records/note_check.h"

#include "core/models/uuid.h"
#include "core/services/api_service/api.h"
#include "core/writes/unsettled_earlier.h"

namespace note_check {

namespace {

QString categoryQuery(int categoryNoteId)
{
    return QStringLiteral("Note?$filter=category_note_id eq ") + QString::number(categoryNoteId);
}

QString keyOf(const NoteModel &note)
{
    return QString::number(note.category_note_id.value_or(0)) + u':' + QString::number(note.product_id.value_or(0))
        + u':' + note.note.value_or(QString());
}

QStringList idsOf(const QString &joined)
{
    return joined.split(u',', Qt::SkipEmptyParts);
}

} // namespace

record_write::Write<NoteModel> newWrite(const QString &title, const NoteModel &note, const QString &formKey)
{
    auto w = record_write::Write<NoteModel>::of(
        title, QString::fromUtf16(kKind), formKey.isEmpty() ? keyOf(note) : formKey, QStringLiteral("Note/Save"));
    w.body = json::dump(note.toJson());
    w.label = QStringLiteral("note");
    w.amount = note.note.value_or(QString());
    w.check = findKept;
    // A new note's answer carries its text and category.
    w.answer = record_write::identifiedBy<NoteModel>(note.id, [note](const NoteModel &answered) {
        return answered.note == note.note && answered.category_note_id == note.category_note_id;
    });
    w.others = [](const unsettled::Post &) { return true; };
    return w;
}

record_write::Write<QStringList> deleteWrite(
    const QString &title, const QStringList &ids, int categoryNoteId, const QString &what)
{
    const QString joined = ids.join(u',');
    Json body = Json::object();
    body["ids"] = json::write(joined);
    auto w = record_write::Write<QStringList>::of(
        title, QString::fromUtf16(kDeleteKind), joined.toLower(), QStringLiteral("note/delete"));
    w.body = json::dump(body);
    w.context["category_note_id"] = categoryNoteId;
    w.label = QStringLiteral("delete");
    w.amount = what;
    w.check = findDeleted;
    w.answer = record_write::answersTrue(ids);
    return w;
}

QCoro::Task<server_read::Answer<NoteModel>> findKept(unsettled::Post post)
{
    using Answer = server_read::Answer<NoteModel>;
    const std::optional<NoteModel> sent = unsettled::bodyAs<NoteModel>(post);
    if (!sent)
        co_return Answer::notThere();
    const QString text = sent->note.value_or(QString());
    const int product = sent->product_id.value_or(0);
    QString query
        = categoryQuery(sent->category_note_id.value_or(0)) + QStringLiteral(" and note eq ") + API::odataLiteral(text);
    if (product != 0)
        query += QStringLiteral(" and product_id eq ") + QString::number(product);
    const server_read::Rows<NoteModel> notes = co_await server_read::readRows<NoteModel>(query);
    if (!notes.rows)
        co_return Answer::unreadable(notes.failure);
    for (const NoteModel &n : *notes.rows) {
        if (n.note == text && !uuid::isEmpty(n.id.value_or(QString())))
            co_return Answer::of(n);
    }
    co_return Answer::notThere();
}

QCoro::Task<server_read::Answer<QStringList>> findDeleted(unsettled::Post post)
{
    using Answer = server_read::Answer<QStringList>;
    QStringList ids;
    try {
        const Json body = json::parse(post.body);
        if (body.is_object() && body.contains("ids") && body["ids"].is_string())
            ids = idsOf(json::str(body["ids"].get<std::string>()));
    } catch (const JsonError &) {
        co_return Answer::notThere();
    }
    const Json category = post.context.value("category_note_id", Json());
    const int categoryNoteId = category.is_number_integer() ? category.get<int>() : 0;
    const server_read::Rows<NoteModel> notes = co_await server_read::readRows<NoteModel>(categoryQuery(categoryNoteId));
    if (!notes.rows)
        co_return Answer::unreadable(notes.failure);
    for (const NoteModel &n : *notes.rows) {
        if (ids.contains(n.id.value_or(QString()), Qt::CaseInsensitive))
            co_return Answer::notThere();
    }
    co_return Answer::of(std::move(ids));
}

} // namespace note_check
