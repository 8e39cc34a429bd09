#pragma once

// Writing any record but a bill (a drawer movement, an expense, a customer, a note, a voucher's top-ups or refund,
// a working day or shift, the counted cash, and the closes, deletes and edits), in the order of steps a bill's
// write takes (bill_write.h):
//
//   1. settle: a post of this record kept unsettled earlier (its answer lost, its page left, the terminal started
//      again) is read back first. Found, nothing is posted now; not readable, nothing may be posted in its place.
//      The posts other forms of the kind kept are read back and told too; they block nothing.
//   2. read fresh: the working day and shift the record goes into, the record itself for an edit, a delete or a
//      close, and whatever else the road must read. A change elsewhere refuses the post.
//   3. post, kept among the unsettled posts while it is on its way.
//   4. read back when the outcome is not known: a time-out, a dropped connection, a 5xx, or a 2xx whose body does
//      not carry the posted record's identity.
//
// A new record is kept under the key its form was given when it opened (formKey), so that a record keyed afresh is
// never taken for a kept one; a record that exists is kept under its own id. The page maps the outcome to what it
// shows.

#include "core/app/app.h"
#include "core/languages/language.h"
#include "core/models/uuid.h"
#include "core/writes/sale_save_freshness.h"
#include "core/writes/save_check.h"
#include "core/writes/unsettled_earlier.h"
#include "core/writes/unsettled_posts.h"
#include "core/writes/write_outcome.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace record_write {

using Read = std::function<QCoro::Task<SaleFreshness>()>;

// What is read just before the post, in this order; each may refuse it. A road names its reads by a constructor.
struct Reads
{
    std::vector<Read> steps;

    // Nothing is read.
    static Reads none();
    // A record of the station's open working day and cashier shift: both must still be open.
    static Reads intoPeriod();
    // A record that exists (an edit, a delete, a close): `record` reads it by its id and compares it with the copy
    // this station read.
    static Reads ofRecord(Read record);
    // A read of the road's own after these (a voucher's balances, the drawer's balance).
    Reads then(Read more) &&;
};

// What a road's own read answers when it refused the post and told the cashier why.
inline SaleFreshness told()
{
    return SaleFreshness { SaleFreshness::Kind::Told, QString() };
}

// A fresh key for a new record's form, given when the form opens.
QString formKey();

// A new record's key among the kept posts of its kind: a record that exists by its id, a new one by its form's key.
QString keyOf(const std::optional<QString> &id, const QString &formKey);

// The record a 2xx answer carries when it is the one posted; nothing when it is not (the outcome is not known).
template <class T> using Answered = std::function<std::optional<T>(const QString &content)>;

// A 2xx answer read as a T with the posted record's identity: its id as posted, or, for a new record (no id posted),
// a new id and the fields this station set (`isTheNewOne`).
template <class T>
Answered<T> identifiedBy(std::optional<QString> postedId, std::function<bool(const T &)> isTheNewOne);
// A post whose answer is `true` when it is done (a delete, a refund, a guest count); `done` is the record it ends
// with.
template <class T> Answered<T> answersTrue(T done);

template <class T> struct Write
{
    QString title; // what the cashier is told while a post is read back, and its failure
    QString kind; // the record kind of the kept posts
    QString key;
    QString path;
    std::optional<QString> body;
    Json context = Json::object(); // what else the check of the kept post needs
    QString label; // what the cashier is told the post is (a translation key), and its amount as shown
    QString amount;
    unsettled::CheckOf<T> check; // the check of a kept post, from the post alone
    Answered<T> answer;
    Reads reads = Reads::none();
    // The posts other forms of this kind kept that a press settles and tells first (all when it accepts each); none
    // without it. `foundEarlier` runs for each found on the server, as the page goes on after its success.
    std::function<bool(const unsettled::Post &)> others;
    std::function<void(const unsettled::Post &, const T &)> foundEarlier;
    // The page that posts: gone by the time the post ends, a post whose outcome is not known stays kept for the next
    // page of that record, and is not read back now.
    QPointer<QObject> page;

    static Write of(QString title, QString kind, QString key, QString path)
    {
        Write w;
        w.title = std::move(title);
        w.kind = std::move(kind);
        w.key = std::move(key);
        w.path = std::move(path);
        return w;
    }
};

template <class T> QCoro::Task<writes::Outcome<T>> write(Write<T> w);
// The same, posted by `page` (Write::page).
template <class T> QCoro::Task<writes::Outcome<T>> write(Write<T> w, QObject *page)
{
    w.page = page;
    return write(std::move(w));
}

// Step 1 alone, for a page that must know what became of its kept post before it asks anything: nothing when no
// post of the write's record is kept or it was not there (it is dropped), else the outcome Earlier (found) or
// Unknown (the server could not be asked; the cashier was told).
template <class T> QCoro::Task<std::optional<writes::Outcome<T>>> settleKept(Write<T> w);

// Settles the posts other forms of `kind` kept (those `accepts` takes, all but `key`'s) and tells the cashier what
// became of each, as a form opening or a press does before its own post; `foundEarlier` runs for each one found. A
// call while another settles the kind waits for it.
template <class T>
QCoro::Task<void> settleOthers(QString kind, QString key, QString title, unsettled::CheckOf<T> check,
    std::function<bool(const unsettled::Post &)> accepts,
    std::function<void(const unsettled::Post &, const T &)> foundEarlier = {});

namespace detail {
// The period's verdict in the words of a record: nothing was saved.
QCoro::Task<SaleFreshness> readPeriod();
// What the cashier is told of a kept post read back: went through, did not reach the server (an unreadable check
// has told its own).
void tellKept(const QString &title, const QString &what, bool found);
bool sameId(const QString &a, const QString &b);
QString failureOf(const POSTResponse &reply);
// The kinds a settleOthers runs over now, so that a second waits for the first.
bool isSettling(const QString &kind);
QCoro::Task<void> whileSettling(QString kind);
// Marks a kind as settling for as long as it lives (a settle that ends, or whose frame goes, frees the kind).
class Settling
{
public:
    explicit Settling(QString kind);
    ~Settling();
    Settling(const Settling &) = delete;
    Settling &operator=(const Settling &) = delete;

private:
    QString m_kind;
};
} // namespace detail

template <class T> Answered<T> identifiedBy(std::optional<QString> postedId, std::function<bool(const T &)> isTheNewOne)
{
    return [postedId = postedId.value_or(QString()), isTheNewOne](const QString &content) -> std::optional<T> {
        std::optional<T> answered = unsettled::recordOf<T>(content);
        if (!answered)
            return std::nullopt;
        const QString id = answered->id.value_or(QString());
        if (uuid::isEmpty(id))
            return std::nullopt;
        const bool isIt
            = !uuid::isEmpty(postedId) ? detail::sameId(id, postedId) : (!isTheNewOne || isTheNewOne(*answered));
        return isIt ? answered : std::nullopt;
    };
}

template <class T> Answered<T> answersTrue(T done)
{
    return [done = std::move(done)](const QString &content) -> std::optional<T> {
        try {
            const Json j = json::parse(content);
            if (j.is_boolean() && j.get<bool>())
                return done;
        } catch (const JsonError &) {
        }
        return std::nullopt;
    };
}

template <class T>
QCoro::Task<void> settleOthers(QString kind, QString key, QString title, unsettled::CheckOf<T> check,
    std::function<bool(const unsettled::Post &)> accepts,
    std::function<void(const unsettled::Post &, const T &)> foundEarlier)
{
    auto waiting = detail::whileSettling(kind);
    co_await waiting;
    std::vector<unsettled::Post> kept;
    for (unsettled::Post &post : unsettled::all(kind)) {
        if (post.key != key && (!accepts || accepts(post)))
            kept.push_back(std::move(post));
    }
    if (kept.empty())
        co_return;
    const detail::Settling settling(kind);
    for (const unsettled::Post &post : kept) {
        // Settled meanwhile by the page that kept it.
        if (!unsettled::kept(post))
            continue;
        const QString what = unsettled::describe(post);
        auto reading = unsettled::settle<T>(post, title, QString(), unsettled::checkFor<T>(check, post));
        const server_read::Answer<T> answer = co_await reading;
        if (!answer.read)
            continue; // told what the check's read answered; it stays kept
        detail::tellKept(title, what, answer.found.has_value());
        if (answer.found && foundEarlier)
            foundEarlier(post, *answer.found);
    }
}

template <class T> QCoro::Task<std::optional<writes::Outcome<T>>> settleKept(Write<T> w)
{
    const std::optional<unsettled::Post> kept = unsettled::find(w.kind, w.key);
    if (!kept)
        co_return std::nullopt;
    const QString what = unsettled::describe(*kept);
    auto settling = unsettled::settle<T>(*kept, w.title, QString(), unsettled::checkFor<T>(w.check, *kept));
    server_read::Answer<T> answer = co_await settling;
    if (answer.read && !answer.found)
        co_return std::nullopt;
    writes::Outcome<T> o;
    o.told = true;
    if (!answer.read) {
        o.kind = writes::Ended::Unknown;
        co_return o;
    }
    detail::tellKept(w.title, what, true);
    o.kind = writes::Ended::Earlier;
    writes::held(o) = std::move(*answer.found);
    o.body = kept->body;
    co_return o;
}

template <class T> QCoro::Task<writes::Outcome<T>> write(Write<T> w)
{
    using Outcome = writes::Outcome<T>;
    using Kind = writes::Ended;
    Outcome o;

    // 1. This record's post kept earlier: found, it was the save; not readable, nothing goes in its place.
    {
        auto settling = settleKept<T>(w);
        if (std::optional<Outcome> earlier = co_await settling)
            co_return std::move(*earlier);
    }
    // The posts of other forms are settled and told; they do not stand for this one.
    if (w.others) {
        auto settling = settleOthers<T>(w.kind, w.key, w.title, w.check, w.others, w.foundEarlier);
        co_await settling;
    }

    // 2. What the post must not overwrite.
    for (const Read &read : w.reads.steps) {
        auto reading = read();
        SaleFreshness verdict = co_await reading;
        if (!verdict.isFresh()) {
            o.kind = Kind::Stale;
            o.verdict = std::move(verdict);
            co_return o;
        }
    }

    // 3. The post, kept while it is on its way.
    unsettled::Post post = unsettled::identified({ w.kind, w.key, w.body.value_or(QString()), w.context });
    post.label = w.label;
    post.amount = w.amount;
    const Answered<T> answer = w.answer;
    const unsettled::IsRecord isRecord = answer
        ? unsettled::IsRecord([answer](const QString &content) { return answer(content).has_value(); })
        : unsettled::IsRecord();
    const bool hasPage = !w.page.isNull();
    auto posting = unsettled::postKept(w.path, w.body, post, isRecord);
    const POSTResponse reply = co_await posting;
    o.body = w.body.value_or(QString());
    if (reply.isSuccess) {
        o.kind = Kind::Saved;
        if (answer)
            writes::held(o) = answer(reply.content).value_or(T {});
        co_return o;
    }
    if (!reply.isOutcomeUnknown()) {
        o.kind = Kind::Refused;
        o.message = detail::failureOf(reply);
        co_return o;
    }

    // 4. Not known: read back before anything else is posted. Not there, it did not reach the server.
    if (hasPage && !w.page) {
        o.kind = Kind::Unknown;
        co_return o;
    }
    const QString notReached = save_check::notThere(reply.statusCode, translate(detail::failureOf(reply)));
    auto settling = unsettled::settle<T>(post, w.title, notReached, unsettled::checkFor<T>(w.check, post));
    server_read::Answer<T> found = co_await settling;
    o.told = !found.found;
    if (!found.read) {
        o.kind = Kind::Unknown;
    } else if (found.found) {
        o.kind = Kind::Saved;
        writes::held(o) = std::move(*found.found);
    } else {
        o.kind = Kind::Refused;
        o.message = notReached;
    }
    co_return o;
}

} // namespace record_write
