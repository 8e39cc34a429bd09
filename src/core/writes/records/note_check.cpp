/*
 * Builds the posts that save and delete notes, and decides from the server's own rows whether such
 * a post took effect. Each write carries its body, key and answer check, and names the function
 * that checks it later from the kept post alone. What that check needs must therefore be in the
 * post's body or context. The field list ties both halves together: the same made-by marks test a
 * new note's answer and find its row afterwards.
 */
#include "core/writes/records/note_check.h"

#include "core/models/uuid.h"
#include "core/services/api_service/api.h"
#include "core/writes/post_match.h"
#include "core/writes/records/record_fields.h"
#include "core/writes/unsettled_earlier.h"

namespace note_check {

namespace {

QString categoryQuery(int categoryNoteId)
{
    return QStringLiteral("Note?$filter=category_note_id eq ") + QString::number(categoryNoteId);
}

// Stands in for a form key when the caller gives none. A missing category or product counts as 0,
// so a note "No ice" of category 3 without a product gets "3:0:No ice".
QString keyOf(const NoteModel &note)
{
    return QString::number(note.category_note_id.value_or(0)) + u':' + QString::number(note.product_id.value_or(0))
        + u':' + post_match::trimmed(note.note);
}

// A note is this station's when it is of the category and product it was posted for, made at the moment this
// station made it; never by its text, which another station may have changed since.
bool isMadeAs(const NoteModel &held, const NoteModel &sent)
{
    // A row without an id is refused before its fields are compared.
    return !uuid::isEmpty(held.id.value_or(QString())) && record_fields::isMadeAs(held, sent, fields());
}

// Undoes the join made in deleteWrite. Empty parts are dropped, so "a,,b" gives two ids and an
// empty string gives none.
QStringList idsOf(const QString &joined)
{
    return joined.split(u',', Qt::SkipEmptyParts);
}

} // namespace

// The list is built once and lives as long as the program, so the reference handed out stays
// valid. A missing product equals 0 when two notes are compared, but copying keeps it missing.
const record_fields::Fields<NoteModel> &fields()
{
    using N = NoteModel;
    using W = record_fields::Writer;
    using record_fields::field;
    // The note page's edit posts the text alone over the note as it was made (its creation time kept).
    static const record_fields::Fields<NoteModel> list {
        field(QStringLiteral("category_note_id"), &N::category_note_id, W::Made),
        { QStringLiteral("product_id"), W::Made,
            [](const N &a, const N &b) { return a.product_id.value_or(0) == b.product_id.value_or(0); },
            [](N &to, const N &from) { to.product_id = from.product_id; } },
        field(QStringLiteral("created_date"), &N::created_date, W::Made,
            [](const std::optional<DateTime> &a, const std::optional<DateTime> &b) {
                return post_match::sameMoment(a, b);
            }),
        field(QStringLiteral("note"), &N::note, W::Typed, post_match::sameText),
        field(QStringLiteral("id"), &N::id, W::Server, post_match::sameId),
    };
    return list;
}

record_write::Write<NoteModel> newWrite(const QString &title, const NoteModel &note, const QString &formKey)
{
    auto w = record_write::Write<NoteModel>::of(title, QString::fromUtf16(kKind),
        record_write::keyOf(note.id, formKey.isEmpty() ? keyOf(note) : formKey), QStringLiteral("Note/Save"));
    // The text goes as the server stores it.
    NoteModel posted = note;
    // Must come before the body, amount and answer check below, which all take their values from
    // this trimmed copy; the caller's note is left as it was.
    post_match::trim(posted.note);
    w.body = json::dump(posted.toJson());
    w.label = QStringLiteral("note");
    w.amount = posted.note.value_or(QString());
    w.check = findKept;
    w.readsAsPost = readsAsPost;
    // A new note's answer carries what this station set on it.
    w.answer = record_write::identifiedBy<NoteModel>(
        note.id, [posted](const NoteModel &answered) { return isMadeAs(answered, posted); });
    w.others = [](const unsettled::Post &) { return true; };
    return w;
}

record_write::Write<QStringList> deleteWrite(
    const QString &title, const QStringList &ids, int categoryNoteId, const QString &what)
{
    const QString joined = ids.join(u',');
    Json body = Json::object();
    body["ids"] = json::write(joined);
    // Only the key is lower-cased: ids "A1,B2" are kept under "a1,b2", while the body sends them
    // as given.
    auto w = record_write::Write<QStringList>::of(
        title, QString::fromUtf16(kDeleteKind), joined.toLower(), QStringLiteral("note/delete"));
    w.body = json::dump(body);
    // The body holds nothing but ids, so findDeleted takes from here the category whose notes it
    // must list.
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
    // A saved note whose text was changed, by its id.
    const QString id = sent->id.value_or(QString());
    if (!uuid::isEmpty(id)) {
        // The id goes into the filter unquoted, so one that fails this test is never sent.
        if (!API::isSafeId(id))
            co_return Answer::notThere();
        const server_read::Rows<NoteModel> held
            = co_await server_read::readRows<NoteModel>(QStringLiteral("Note?$filter=id eq ") + id);
        if (!held.rows)
            co_return Answer::unreadable(held.failure);
        for (const NoteModel &n : *held.rows) {
            // The id alone proves nothing, as the note existed before the edit: the typed text
            // must match too.
            if (post_match::sameId(n.id, sent->id)
                && record_fields::sameIn(n, *sent, fields(), record_fields::Writer::Typed))
                co_return Answer::of(n);
        }
        co_return Answer::notThere();
    }
    // Read by its category and product only: a server may store the text otherwise than it was typed (trimmed).
    const int product = sent->product_id.value_or(0);
    QString query = categoryQuery(sent->category_note_id.value_or(0));
    // Without a product the whole category is read, and isMadeAs then passes over notes that have
    // one. Category 3 with product 12 asks for "category_note_id eq 3 and product_id eq 12".
    if (product != 0)
        query += QStringLiteral(" and product_id eq ") + QString::number(product);
    const server_read::Rows<NoteModel> notes = co_await server_read::readRows<NoteModel>(query);
    // A failed read is told apart from a note that is absent, since it says nothing about the
    // post.
    if (!notes.rows)
        co_return Answer::unreadable(notes.failure);
    for (const NoteModel &n : *notes.rows) {
        if (isMadeAs(n, *sent))
            co_return Answer::of(n);
    }
    co_return Answer::notThere();
}

bool readsAsPost(const unsettled::Post &post)
{
    return unsettled::readsAs<NoteModel>(post);
}

// Here absence is the proof: the answer is the list of ids itself, given once the category's notes
// no longer show them.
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
    // Must be ruled out before the loop, or a list that could not be read would pass for one
    // without the ids.
    if (!notes.rows)
        co_return Answer::unreadable(notes.failure);
    for (const NoteModel &n : *notes.rows) {
        // One id still listed is enough to refuse the whole delete: of "a,b" with only b left, the
        // answer is not there. Letter case is ignored, as the server may write ids differently.
        if (ids.contains(n.id.value_or(QString()), Qt::CaseInsensitive))
            co_return Answer::notThere();
    }
    co_return Answer::of(std::move(ids));
}

} // namespace note_check
