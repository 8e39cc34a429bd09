/*
 * Builds the posts that save a cash drawer movement, delete one, or store the cash counted when a
 * shift closes, and decides whether a post with an unknown outcome reached the server. Each write
 * bundles a JSON body, the reads that run before it, a test of the answer, and a check that can
 * run later from the kept post alone. Those checks read a drawer statement, or all the day's
 * movements for a new one, and look there for what was posted. The field lists decide what counts
 * as the same record and what counts as a change. Whatever a later check needs beyond the body
 * must therefore be put in the write's context when it is built.
 */
#include "core/writes/records/drawer_check.h"

#include "core/app/app.h"
#include "core/languages/language.h"
#include "core/models/uuid.h"
#include "core/writes/kept_twins.h"
#include "core/writes/post_match.h"
#include "core/writes/records/record_fields.h"
#include "core/writes/unsettled_earlier.h"

#include <algorithm>

namespace drawer_check {

namespace {

// Ids are compared without regard to case, so one written in capitals still matches the same id in
// lower case.
bool sameId(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A missing text becomes an empty one, so callers can compare and parse without testing for a
// value first.
QString text(const std::optional<QString> &t)
{
    return t.value_or(QString());
}

// "Cash In" is told as the key "cash_in" is.
QString labelOf(const std::optional<QString> &type)
{
    return text(type).toLower().replace(u' ', u'_');
}

// The pointer leads into `rows` itself, so it holds only while that list lives unchanged. Null
// means no row has the id.
const CashDrawerAmountInfoModel *rowOf(const Rows &rows, const QString &id)
{
    const auto it = std::find_if(
        rows.begin(), rows.end(), [&id](const CashDrawerAmountInfoModel &row) { return sameId(text(row.id), id); });
    return it == rows.end() ? nullptr : &*it;
}

// Compares only what a person enters: amount, currency, note and deposit. A difference in type,
// creator or id does not show here.
bool sameTyped(const CashDrawerAmountInfoModel &a, const CashDrawerAmountInfoModel &b)
{
    return record_fields::sameIn(a, b, movementFields(), record_fields::Writer::Typed);
}

// Reads back the ids that movementWrite put in the context. A context without the list gives an
// empty one, and entries that are not strings are passed over, so listedBefore then rules out
// fewer rows.
std::vector<QString> idsOf(const Json &context)
{
    std::vector<QString> out;
    if (const auto it = context.find("before"); it != context.end() && it->is_array()) {
        for (const Json &id : *it) {
            if (id.is_string())
                out.push_back(json::str(id.get<std::string>()));
        }
    }
    return out;
}

} // namespace

// The marks drive the checks below: Made fields tell which movement a row is (isMadeAs), and Typed
// fields tell whether someone changed it (sameTyped, findEdit). Moving a field from one mark to
// another changes both what is recognised and what refuses a post.
const record_fields::Fields<CashDrawerAmountInfoModel> &movementFields()
{
    using M = CashDrawerAmountInfoModel;
    using W = record_fields::Writer;
    using record_fields::field;
    const auto sameText
        = [](const std::optional<QString> &a, const std::optional<QString> &b) { return post_match::sameText(a, b); };
    // An edit posts the station's own day, shift and drawer (the dialog's save body): the statement shows none of
    // them, and none identifies a movement.
    static const record_fields::Fields<CashDrawerAmountInfoModel> list {
        field(QStringLiteral("transaction_type"), &M::transaction_type, W::Made, sameText),
        field(QStringLiteral("created_by"), &M::created_by, W::Made, sameText),
        field(QStringLiteral("created_date"), &M::created_date, W::Made,
            [](const std::optional<DateTime> &a, const std::optional<DateTime> &b) {
                return post_match::sameMoment(a, b);
            }),
        { QStringLiteral("amount"), W::Typed,
            [](const M &a, const M &b) {
                // A missing amount counts as 0, and the format of the first row is the one handed
                // to the comparison.
                return post_match::sameAmount(a.amount.value_or(0.0), b.amount.value_or(0.0), b.format);
            },
            [](M &to, const M &from) {
                // The amount in base currency goes along with the amount; copied alone, the two
                // would no longer agree.
                to.amount = from.amount;
                to.base_currency_amount = from.base_currency_amount;
            } },
        { QStringLiteral("currency_id"), W::Typed,
            [](const M &a, const M &b) { return a.currency_id == b.currency_id; },
            [](M &to, const M &from) {
                // Only the currency id is compared, but its name, symbol, format and rate are
                // copied with it so that the row never mixes two currencies.
                to.currency_id = from.currency_id;
                to.currency_name = from.currency_name;
                to.currency_symbol = from.currency_symbol;
                to.format = from.format;
                to.exchange_rate = from.exchange_rate;
            } },
        field(QStringLiteral("note"), &M::note, W::Typed, sameText),
        field(QStringLiteral("cash_deposit_to"), &M::cash_deposit_to, W::Typed, sameText),
        field(QStringLiteral("id"), &M::id, W::Server, sameText),
    };
    // The list is built on the first call and kept for the life of the program, so the reference
    // stays valid for every caller.
    return list;
}

// Puts a posted movement into the statement's shape so that one field list can compare both. The
// single type name fills both `transaction_type`, which identifies the movement, and `title`. The
// working day and shift are not carried over, so no comparison made through this row can see them.
CashDrawerAmountInfoModel rowOf(const CashDrawerAmountModel &m)
{
    CashDrawerAmountInfoModel row;
    row.id = m.id;
    row.transaction_type = m.transaction_type_name;
    row.title = m.transaction_type_name;
    row.amount = m.amount;
    row.base_currency_amount = m.base_currency_amount;
    row.multiplier_value = m.multiplier_value;
    row.currency_id = m.currency_id;
    row.currency_name = m.currency_name;
    row.format = m.format;
    row.exchange_rate = m.exchange_rate;
    row.note = m.note;
    row.cash_deposit_to = m.cash_deposit_to;
    row.created_by = m.created_by;
    row.created_date = m.created_date;
    row.deleted_by = m.deleted_by;
    row.deleted_date = m.deleted_date;
    return row;
}

record_write::Write<CashDrawerAmountInfoModel> movementWrite(const QString &title, const CashDrawerAmountModel &sent,
    const QString &formKey, const std::vector<QString> &before, const std::optional<CashDrawerAmountInfoModel> &listed,
    std::shared_ptr<std::optional<CashDrawerAmountInfoModel>> fresh)
{
    auto w = record_write::Write<CashDrawerAmountInfoModel>::of(title, QString::fromUtf16(kMovementKind),
        record_write::keyOf(sent.id, formKey), QStringLiteral("CashDrawerAmount/Save"));
    // Texts go as the server stores them.
    CashDrawerAmountModel posted = sent;
    // Trimming is done on a copy. The answer test below still holds the untrimmed `sent`, which
    // does no harm because it looks only at the id, type, creator and creation time.
    post_match::trim(posted.note);
    post_match::trim(posted.cash_deposit_to);
    w.body = json::dump(posted.toJson());
    Json ids = Json::array();
    for (const QString &id : before)
        ids.push_back(json::write(id));
    // findNew needs these ids when it runs from the kept post: a movement already listed before
    // the save cannot be the one this post made.
    w.context["before"] = ids;
    // Kept only for an edit whose listed row is known. findKept hands it to findEdit, which can
    // then ask about the changed fields alone.
    if (listed && !uuid::isEmpty(text(sent.id)))
        w.context[unsettled::kReadBefore] = listed->toJson();
    w.label = labelOf(sent.transaction_type_name);
    // A movement without a currency is formatted with currency id 0.
    w.amount = App::currencyFormat(sent.currency_id.value_or(0), sent.amount);
    w.check = findKept;
    w.readsAsPost = readsAsMovement;
    // The answer is the movement saved: a new one carries what this station set on it as it made it.
    w.answer = [sent](const QString &content) -> std::optional<CashDrawerAmountInfoModel> {
        // The same content is parsed in two shapes: the posted model carries the type name that
        // rowOf needs to recognise a new movement, while the statement row is what the caller
        // receives. If either fails to parse, or the answer has no id, it is not accepted.
        const std::optional<CashDrawerAmountModel> answered = unsettled::recordOf<CashDrawerAmountModel>(content);
        std::optional<CashDrawerAmountInfoModel> row = unsettled::recordOf<CashDrawerAmountInfoModel>(content);
        if (!answered || !row || uuid::isEmpty(text(answered->id)))
            return std::nullopt;
        // An edit is recognised by its id. A new movement had no id when it was sent, so its type,
        // creator and creation time must match instead.
        const bool isIt = !uuid::isEmpty(text(sent.id)) ? sameId(text(answered->id), text(sent.id))
                                                        : isMadeAs(rowOf(*answered), sent);
        return isIt ? row : std::nullopt;
    };
    w.reads = record_write::Reads::intoPeriod();
    // An edit adds a second read after the one of the period. The listed row and the `fresh`
    // holder are captured by value because the read runs after this function has returned.
    if (listed && !uuid::isEmpty(text(sent.id)))
        w.reads = std::move(w.reads).then([listed = *listed, fresh] { return readFresh(listed, fresh); });
    w.others = [](const unsettled::Post &) { return true; };
    return w;
}

record_write::Write<CashDrawerAmountInfoModel> deleteWrite(
    const QString &title, const CashDrawerAmountInfoModel &record, const CashDrawerAmountInfoModel &listed)
{
    // The id is lowered to form the key, so the same movement gets the same key however its id was
    // written.
    auto w = record_write::Write<CashDrawerAmountInfoModel>::of(
        title, QString::fromUtf16(kDeleteKind), text(record.id).toLower(), QStringLiteral("CashDrawerAmount/delete"));
    w.body = json::dump(record.toJson());
    w.label = QStringLiteral("delete");
    // Shows the translated type before the sum: a title "Cash In" is looked up as "cash_in", then
    // a space and the formatted amount follow.
    w.amount
        = translate(labelOf(record.title)) + u' ' + App::currencyFormat(record.currency_id.value_or(0), record.amount);
    w.check = findDeleted;
    // A delete posts the statement's row, not the model that a save posts, so its body has to be
    // parsed as that type.
    w.readsAsPost = [](const unsettled::Post &post) { return unsettled::readsAs<CashDrawerAmountInfoModel>(post); };
    w.answer = record_write::answersTrue(record);
    // Shared by the read below and by `goesOnAfter`, so when the latter replaces the row, a read
    // that runs afterwards compares with the new one. Two separate copies would break that link.
    auto compared = std::make_shared<CashDrawerAmountInfoModel>(listed);
    // Nobody takes the server's row here, so readFresh gets a holder that is dropped afterwards.
    w.reads = record_write::Reads::ofRecord(
        [compared] { return readFresh(*compared, std::make_shared<std::optional<CashDrawerAmountInfoModel>>()); });
    // An edit of this movement kept earlier is settled first; found, the delete goes, compared with the movement as
    // that edit left it.
    w.keptEdit = record_write::Write<CashDrawerAmountInfoModel>::KeptEdit { QString::fromUtf16(kMovementKind), findKept,
        readsAsMovement };
    w.goesOnAfter
        = [compared, record](const writes::Outcome<CashDrawerAmountInfoModel> &earlier, std::optional<QString> &body) {
              *compared = earlier.record;
              // The new body starts from the row the edit left and takes only the title and
              // deletion marks from the delete, so the record posted carries the edited values and
              // not the old ones.
              CashDrawerAmountInfoModel marked = earlier.record;
              marked.title = record.title;
              marked.deleted_by = record.deleted_by;
              marked.deleted_date = record.deleted_date;
              body = json::dump(marked.toJson());
              return true;
          };
    return w;
}

// Both parameters are taken by value: the coroutine keeps its own copies while it waits for the
// server, whatever becomes of the caller's.
QCoro::Task<SaleFreshness> readFresh(
    CashDrawerAmountInfoModel listed, std::shared_ptr<std::optional<CashDrawerAmountInfoModel>> fresh)
{
    auto reading = drawer_statement::readForCheck(
        App::currentWorkingDay.id.value_or(QString()), App::currentCashierShift.id.value_or(QString()));
    const server_read::Answer<Rows> statement = co_await reading;
    // A statement that could not be read says nothing about the movement, so this is told apart
    // from a deleted or changed one.
    if (!statement.read)
        co_return SaleFreshness { SaleFreshness::Kind::ReadFailed, QStringLiteral("error") };
    // Points into `statement`, which lives until the coroutine ends, so it stays valid across the
    // wait for the period below.
    const CashDrawerAmountInfoModel *now = rowOf(*statement.found, text(listed.id));
    if (!now) {
        // Not on the statement of the period the station holds: its shift or day may have been closed elsewhere
        // (and let go by the status loop), which is told in the period's words.
        auto period = record_write::detail::readPeriod();
        SaleFreshness verdict = co_await period;
        if (verdict.kind == SaleFreshness::Kind::PeriodClosed)
            co_return verdict;
        co_return SaleFreshness { SaleFreshness::Kind::Closed, QStringLiteral("record_was_deleted_on_other_devices") };
    }
    // Filled before the comparison, so the caller has the server's row even when the verdict is
    // that it was changed.
    if (fresh)
        *fresh = *now;
    // Only typed fields can refuse the post. A listed amount of 10 that now reads 12 gives
    // Changed.
    if (!sameTyped(*now, listed))
        co_return SaleFreshness { SaleFreshness::Kind::Changed,
            QStringLiteral("record_was_modified_on_other_devices") };
    co_return SaleFreshness {};
}

// A row without a real id is never accepted, however well its other fields match. The posted
// movement passes through rowOf so that its type name is compared with the row's type.
bool isMadeAs(const CashDrawerAmountInfoModel &row, const CashDrawerAmountModel &sent)
{
    const QString id = text(row.id);
    return !id.isEmpty() && !uuid::isEmpty(id) && record_fields::isMadeAs(row, rowOf(sent), movementFields());
}

bool readsAsMovement(const unsettled::Post &post)
{
    return unsettled::readsAs<CashDrawerAmountModel>(post);
}

// Null covers two cases: the movement is not on the statement, or it is there without the edit.
std::optional<CashDrawerAmountInfoModel> findEdit(
    const Rows &rows, const CashDrawerAmountModel &sent, const std::optional<CashDrawerAmountInfoModel> &read)
{
    const CashDrawerAmountInfoModel *row = rowOf(rows, text(sent.id));
    if (!row)
        return std::nullopt;
    // Every field the edit changed against the row it was made from (without it, every field posted).
    const bool holds
        = read ? record_fields::holdsEdit(*row, rowOf(sent), *read, movementFields()) : sameTyped(*row, rowOf(sent));
    return holds ? std::optional<CashDrawerAmountInfoModel>(*row) : std::nullopt;
}

namespace {

// A new movement as posted, with the ids its statement listed before it: none of those is it.
struct NewMovement
{
    CashDrawerAmountModel sent;
    std::vector<QString> before;
};

// An empty list rules out nothing, and identity then rests on isMadeAs alone.
bool listedBefore(const std::vector<QString> &before, const QString &id)
{
    return std::any_of(before.begin(), before.end(), [&id](const QString &known) { return sameId(known, id); });
}

// Every save of a movement stamps its own moment and names nobody, the first as well: nothing tells one changed since
// it was made. It names its drawer, which stations share, and no station.
kept_twins::Marks marksOf(const CashDrawerAmountModel &m)
{
    return { m.created_date, false, std::nullopt };
}

} // namespace

// Hands the choice to kept_twins::pick, with rules that say which posts are new movements, which
// held ones could be theirs, and whether the typed fields agree too.
server_read::Answer<CashDrawerAmountInfoModel> findNew(
    const unsettled::Post &post, const std::vector<CashDrawerAmountModel> &movements)
{
    kept_twins::Rule<CashDrawerAmountModel, NewMovement> rule;
    // Applies to any kept post given to the rule. One whose body cannot be parsed, or which
    // already has an id and so is an edit, is left out.
    rule.sentOf = [](const unsettled::Post &kept) -> std::optional<NewMovement> {
        std::optional<CashDrawerAmountModel> sent = unsettled::bodyAs<CashDrawerAmountModel>(kept);
        if (!sent || !uuid::isEmpty(text(sent->id)))
            return std::nullopt;
        return NewMovement { std::move(*sent), idsOf(kept.context) };
    };
    // Both conditions are needed: a movement made alike but listed before the save is an earlier
    // one.
    rule.madeAs = [](const CashDrawerAmountModel &held, const NewMovement &m) {
        return !listedBefore(m.before, text(held.id)) && isMadeAs(rowOf(held), m.sent);
    };
    rule.asTyped
        = [](const CashDrawerAmountModel &held, const NewMovement &m) { return sameTyped(rowOf(held), rowOf(m.sent)); };
    rule.marksOf = marksOf;
    rule.postedMarks = [](const NewMovement &m) { return marksOf(m.sent); };
    const server_read::Answer<CashDrawerAmountModel> picked = kept_twins::pick(post, movements, rule);
    // No pick has two meanings that must stay apart: `cannotTell` leaves the question open, while
    // otherwise the movement is reported as not there.
    if (!picked.found)
        return picked.cannotTell ? server_read::Answer<CashDrawerAmountInfoModel>::undecided()
                                 : server_read::Answer<CashDrawerAmountInfoModel>::notThere();
    return server_read::Answer<CashDrawerAmountInfoModel>::of(rowOf(*picked.found));
}

QCoro::Task<server_read::Answer<CashDrawerAmountInfoModel>> findKept(unsettled::Post post)
{
    using Answer = server_read::Answer<CashDrawerAmountInfoModel>;
    const std::optional<CashDrawerAmountModel> sent = unsettled::bodyAs<CashDrawerAmountModel>(post);
    if (!sent)
        co_return Answer::notThere();
    if (uuid::isEmpty(text(sent->id))) {
        // A new movement among every movement of its day, those deleted since included: one another station deleted
        // after it was saved was saved all the same.
        auto reading = drawer_statement::readDayMovementsForCheck(text(sent->working_day_id));
        const server_read::Answer<std::vector<CashDrawerAmountModel>> day = co_await reading;
        // A failed read is passed on with its reason. Reporting "not there" instead would claim
        // that the movement had not been saved.
        if (!day.read)
            co_return Answer::unreadable(day.failure);
        co_return findNew(post, day.found.value_or(std::vector<CashDrawerAmountModel> {}));
    }
    // The day and shift come from the post itself, because the station may hold another period by
    // the time the check runs.
    auto reading = drawer_statement::readForCheck(text(sent->working_day_id), text(sent->cashier_shift_id));
    const server_read::Answer<Rows> statement = co_await reading;
    if (!statement.read)
        co_return Answer::unreadable(statement.failure);
    // If the post was kept without the row it was made from, this passes no row and findEdit
    // compares every typed field.
    const std::optional<CashDrawerAmountInfoModel> found = findEdit(
        *statement.found, *sent, unsettled::contextAs<CashDrawerAmountInfoModel>(post, unsettled::kReadBefore));
    co_return found ? Answer::of(*found) : Answer::notThere();
}

QCoro::Task<server_read::Answer<CashDrawerAmountInfoModel>> findDeleted(unsettled::Post post)
{
    using Answer = server_read::Answer<CashDrawerAmountInfoModel>;
    const std::optional<CashDrawerAmountInfoModel> movement = unsettled::bodyAs<CashDrawerAmountInfoModel>(post);
    if (!movement)
        co_return Answer::notThere();
    auto reading = drawer_statement::readForCheck(
        App::currentWorkingDay.id.value_or(QString()), App::currentCashierShift.id.value_or(QString()));
    const server_read::Answer<Rows> statement = co_await reading;
    if (!statement.read)
        co_return Answer::unreadable(statement.failure);
    // The test is turned round: a row still listed means the delete did not happen. Once it is
    // gone there is no server row to return, so the movement from the post's own body stands for
    // it.
    co_return rowOf(*statement.found, text(movement->id)) ? Answer::notThere() : Answer::of(*movement);
}

// Posts the whole count as one array, so the rows stand or fall together in the checks.
// `shiftRead` is supplied by the caller and runs before the post.
record_write::Write<Rows> countWrite(const QString &title, const std::vector<CashDrawerAmountModel> &rows,
    const QString &key, const QString &amount, record_write::Read shiftRead)
{
    Json body = Json::array();
    for (const CashDrawerAmountModel &row : rows)
        body.push_back(row.toJson());
    auto w = record_write::Write<Rows>::of(
        title, QString::fromUtf16(kCountKind), key.toLower(), QStringLiteral("CashDrawerAmount/Multiple"));
    w.body = json::dump(body);
    w.label = QStringLiteral("close_cashier_shift_amount");
    w.amount = amount;
    w.check = findKeptCount;
    w.readsAsPost = readsAsCount;
    // The answer is the rows stored, each with an id and the currency and amount posted, in order.
    w.answer = [rows](const QString &content) -> std::optional<Rows> {
        Rows stored;
        // Content that is not a list of rows gives no result instead of letting the exception
        // leave the answer test.
        try {
            stored = json::listFromText<CashDrawerAmountInfoModel>(content);
        } catch (const JsonError &) {
            return std::nullopt;
        }
        if (stored.size() != rows.size())
            return std::nullopt;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // Rows are matched by position. If currency 1 with 20 and currency 2 with 50 were
            // posted, an answer listing currency 2 first fails at index 0, even though both rows
            // are present.
            if (uuid::isEmpty(text(stored[i].id)) || stored[i].currency_id != rows[i].currency_id
                || !post_match::sameAmount(stored[i].amount.value_or(0.0), rows[i].amount.value_or(0.0)))
                return std::nullopt;
        }
        return stored;
    };
    w.reads = record_write::Reads::ofRecord(std::move(shiftRead));
    return w;
}

// An empty list is refused as well as a malformed one, since a count without rows has nothing to
// look for.
bool readsAsCount(const unsettled::Post &post)
{
    try {
        return !json::listFromText<CashDrawerAmountModel>(post.body).empty();
    } catch (const JsonError &) {
        return false;
    }
}

// Type and currency together identify a counted row, so recounted and recountOnto work on the
// basis of one live row per currency within a type.
const record_fields::Fields<CashDrawerAmountModel> &countFields()
{
    using C = CashDrawerAmountModel;
    using W = record_fields::Writer;
    using record_fields::field;
    static const record_fields::Fields<CashDrawerAmountModel> list {
        field(QStringLiteral("transaction_type_name"), &C::transaction_type_name, W::Made),
        field(QStringLiteral("currency_id"), &C::currency_id, W::Made),
        { QStringLiteral("amount"), W::Typed,
            [](const C &a, const C &b) {
                return post_match::sameAmount(a.amount.value_or(0.0), b.amount.value_or(0.0), b.format);
            },
            [](C &to, const C &from) {
                // The base currency amount follows the typed amount, so a recount carries both.
                to.amount = from.amount;
                to.base_currency_amount = from.base_currency_amount;
            } },
        field(QStringLiteral("id"), &C::id, W::Server),
    };
    return list;
}

namespace {

// The live rows of `type` among `rows`.
std::vector<const CashDrawerAmountModel *> countRows(
    const std::vector<CashDrawerAmountModel> &rows, const QString &type)
{
    std::vector<const CashDrawerAmountModel *> out;
    for (const CashDrawerAmountModel &row : rows) {
        if (row.is_deleted != true && text(row.transaction_type_name) == type)
            out.push_back(&row);
    }
    return out;
}

} // namespace

bool recounted(const std::vector<CashDrawerAmountModel> &posted, const std::vector<CashDrawerAmountModel> &typed,
    const QString &type)
{
    const std::vector<const CashDrawerAmountModel *> before = countRows(posted, type);
    const std::vector<const CashDrawerAmountModel *> now = countRows(typed, type);
    // A currency added or removed is already a recount. Equal sizes still need the loop, since one
    // currency may have taken another's place.
    if (before.size() != now.size())
        return true;
    for (const CashDrawerAmountModel *row : now) {
        const auto it = std::find_if(before.begin(), before.end(),
            [row](const CashDrawerAmountModel *was) { return record_fields::isMadeAs(*was, *row, countFields()); });
        // With 20 and 5 posted in two currencies, typing 20 and 6 finds both rows by type and
        // currency, but the second differs in its amount and the answer is true.
        if (it == before.end() || !record_fields::typedSince(**it, *row, countFields()).isEmpty())
            return true;
    }
    return false;
}

// `found` is a copy that is altered and returned, so the caller's list stays as it was. Rows that
// are deleted, of another type, or without a typed row of their currency come back unchanged.
std::vector<CashDrawerAmountModel> recountOnto(
    std::vector<CashDrawerAmountModel> found, const std::vector<CashDrawerAmountModel> &typed, const QString &type)
{
    for (CashDrawerAmountModel &row : found) {
        if (row.is_deleted == true || text(row.transaction_type_name) != type)
            continue;
        // These pointers lead into `typed`, not `found`, so writing to `row` inside the loop does
        // not disturb them.
        for (const CashDrawerAmountModel *now : countRows(typed, type)) {
            if (record_fields::isMadeAs(row, *now, countFields()))
                row = record_fields::carried(row, row, *now, countFields());
        }
    }
    return found;
}

// Types are matched exactly, including case. Other rows of the statement, such as ordinary
// movements, are left out.
Rows countOf(const Rows &statement)
{
    Rows out;
    for (const CashDrawerAmountInfoModel &row : statement) {
        const QString type = text(row.transaction_type);
        if (type == QStringLiteral("Closed Amount") || type == QStringLiteral("Differential Amount"))
            out.push_back(row);
    }
    return out;
}

// Keeps the old row's id, which is how findKeptCount later checks that it is gone from the
// statement. The shift is passed in by the caller.
CashDrawerAmountModel replacedRow(
    const CashDrawerAmountInfoModel &row, const QString &cashierShiftId, const QString &by, const DateTime &at)
{
    CashDrawerAmountModel old;
    old.id = row.id;
    old.cashier_shift_id = cashierShiftId;
    old.currency_id = row.currency_id;
    old.currency_name = row.currency_name;
    old.format = row.format;
    old.exchange_rate = row.exchange_rate;
    old.transaction_type_name = row.transaction_type;
    old.amount = row.amount;
    old.base_currency_amount = row.base_currency_amount;
    old.multiplier_value = row.multiplier_value;
    old.created_by = row.created_by;
    old.created_date = row.created_date;
    // The same moment is used for the change and the deletion, so the two stamps agree.
    old.last_modified_date = at;
    old.is_deleted = true;
    old.deleted_by = by;
    old.deleted_date = at;
    return old;
}

// Needs every posted row to agree with the statement; a single one that does not makes the whole
// count "not there".
QCoro::Task<server_read::Answer<Rows>> findKeptCount(unsettled::Post post)
{
    using Answer = server_read::Answer<Rows>;
    std::vector<CashDrawerAmountModel> sent;
    try {
        sent = json::listFromText<CashDrawerAmountModel>(post.body);
    } catch (const JsonError &) {
        co_return Answer::notThere();
    }
    if (sent.empty())
        co_return Answer::notThere();
    // The first row's day and shift stand for the whole count, so the rows of one post must belong
    // to the same shift.
    auto reading
        = drawer_statement::readForCheck(text(sent.front().working_day_id), text(sent.front().cashier_shift_id));
    const server_read::Answer<Rows> statement = co_await reading;
    if (!statement.read)
        co_return Answer::unreadable(statement.failure);
    const Rows counted = countOf(*statement.found);
    Rows found;
    for (const CashDrawerAmountModel &row : sent) {
        // A replaced row is sought by its id alone. A counted row is sought by type, currency and
        // creation time, and must have an id on the statement. Its amount is not compared.
        const auto it = std::find_if(counted.begin(), counted.end(), [&row](const CashDrawerAmountInfoModel &held) {
            return row.is_deleted == true ? sameId(text(held.id), text(row.id))
                                          : uuid::isEmpty(text(held.id)) == false
                    && text(held.transaction_type) == text(row.transaction_type_name)
                    && held.currency_id == row.currency_id
                    && post_match::sameMoment(held.created_date, row.created_date);
        });
        // A row it replaced still listed, or a row it counted not there: the post did not go through.
        if ((it != counted.end()) == (row.is_deleted == true))
            co_return Answer::notThere();
        // Only counted rows reach this point with a match, so the result holds the server's rows
        // of the new count and none of those it replaced.
        if (it != counted.end())
            found.push_back(*it);
    }
    co_return Answer::of(found);
}

} // namespace drawer_check
