#pragma once

// Writing any record but a bill (a drawer movement, an expense, a customer, a note, a voucher's top-ups or refund,
// a working day or shift, the counted cash, and the closes, deletes and edits), in the order of steps every write
// takes (write_steps.h):
//
//   1. settle: a post of this record kept unsettled earlier (its answer lost, its page left, the terminal started
//      again) is read back first. Found, nothing is posted now; not readable, nothing may be posted in its place.
//      The posts other forms of the kind kept are read back and told too; they block nothing. A post still on its
//      way (posts_on_their_way.h) is waited for, never read back meanwhile.
//   2. read fresh: the working day and shift the record goes into, the record itself for an edit, a delete or a
//      close, and whatever else the road must read. A change elsewhere refuses the post.
//   3. post, kept among the unsettled posts while it is on its way.
//   4. read back when the outcome is not known: a time-out, a dropped connection, a 5xx, or a 2xx whose body does
//      not carry the posted record's identity.
//
// A new record is kept under the key its form was given when it opened (formKey), so that a record keyed afresh is
// never taken for a kept one; a record that exists is kept under its own id. A kept post is found by what this
// station set on the record when it made it, or by the changes the post made, never by a field another station may
// change (records/*_check.h). The page maps the outcome to what it shows.

#include "core/app/app.h"
#include "core/languages/language.h"
#include "core/models/uuid.h"
#include "core/writes/records/record_fields.h"
#include "core/writes/sale_save_freshness.h"
#include "core/writes/save_check.h"
#include "core/writes/unsettled_earlier.h"
#include "core/writes/unsettled_posts.h"
#include "core/writes/write_outcome.h"
#include "core/writes/write_settle.h"
#include "core/writes/write_steps.h"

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

// Tells the cashier that the form holds what was typed since a save of it that went through, not saved yet: the form
// took the saved record and the next press saves it over that record. Queued behind what the check said.
void tellTypedSince(const QString &title);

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

// How a kind carries what a form typed after its post (record_fields.h).
template <class T> struct Carry
{
    // What the form holds now; nothing when the form is gone or holds another record.
    std::function<std::optional<T>()> form;
    // The body posted, as the form's record.
    std::function<std::optional<T>(const QString &body)> posted;
    // The kind's carry: what `form` typed since `posted`, onto `found`; and the copy the next press compares with.
    std::function<bool(const T &posted, const T &form)> typedSince;
    std::function<T(const T &found, const T &posted, const T &form)> onto;
    std::function<T(const T &found, const T &posted)> compareWith;

    explicit operator bool() const { return form && posted && typedSince && onto && compareWith; }
};

// A kind's carry from its field list.
template <class T>
Carry<T> carryBy(const record_fields::Fields<T> &fields, std::function<std::optional<T>()> form,
    std::function<std::optional<T>(const QString &body)> posted)
{
    Carry<T> c;
    c.form = std::move(form);
    c.posted = std::move(posted);
    c.typedSince = [&fields](const T &p, const T &f) { return !record_fields::typedSince(p, f, fields).isEmpty(); };
    c.onto = [&fields](const T &found, const T &p, const T &f) { return record_fields::carried(found, p, f, fields); };
    c.compareWith = [&fields](const T &found, const T &p) { return record_fields::postedAsFound(found, p, fields); };
    return c;
}

// Carries what the form typed since the post onto the record the outcome holds, when it went through (record_write
// and the pages that settle a kept post themselves).
template <class T> void carryTyped(const Carry<T> &carry, const QString &title, writes::Outcome<T> &o);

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
    // Whether a kept post can be read as the post it was (its check has a record to look for); one that cannot is
    // set aside and named, never checked. Without it, every post can.
    unsettled::ReadsAsPost readsAsPost;
    Answered<T> answer;
    Reads reads = Reads::none();
    // What the cashier is told when the post is read back not there; empty: that it did not reach the server (or the
    // server did not keep it).
    QString notThere;
    // The posts other forms of this kind kept that a press settles and tells first (all when it accepts each); none
    // without it. `foundEarlier` runs for each found on the server, as the page goes on after its success.
    std::function<bool(const unsettled::Post &)> others;
    std::function<void(const unsettled::Post &, const T &)> foundEarlier;
    // Whether a post of this record kept earlier stands for this press when it is found; without it, every one does.
    // One that does not (a start another form made, whose period has closed since) ends as its page ends it
    // (`foundEarlier`), told as the earlier save it was, and the press goes on.
    std::function<bool(const unsettled::Post &, const T &found)> standsFor;
    // The page that posts: gone by the time the post ends, a post whose outcome is not known stays kept for the next
    // page of that record, and is not read back now.
    QPointer<QObject> page;
    // What the form typed since the post: when the post (or a post of this record kept earlier) went through and the
    // form holds more than was posted, that is carried onto the record found, field by field, unsaved, and told.
    Carry<T> carry;
    // A post of this record kept earlier that this press does not stand for (an edit kept when a delete is pressed):
    // found, it is told and the press goes on, made over the record found (`body` may be made anew from it); nothing
    // when every kept post stands for it.
    std::function<bool(const writes::Outcome<T> &earlier, std::optional<QString> &body)> goesOnAfter;
    // An edit of this record kept under another kind than this press's (a delete pressed after an edit of the same
    // record was kept): settled first, by its own check, before this press's own kept post is looked at; found, the
    // press goes on over the record it left (goesOnAfter), as with an edit kept under the press's own kind; not
    // readable, nothing is posted.
    struct KeptEdit
    {
        QString kind;
        unsettled::CheckOf<T> check;
        unsettled::ReadsAsPost readsAsPost;
    };
    std::optional<KeptEdit> keptEdit;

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
// post of the write's record is kept, it was not there (it is dropped) or it was found and does not stand for this
// press (standsFor: ended and told), else the outcome Earlier (found) or Unknown (the server could not be asked; the
// cashier was told).
template <class T> QCoro::Task<std::optional<writes::Outcome<T>>> settleKept(Write<T> w);

// Settles the posts other forms of `kind` kept (those `accepts` takes, all but `key`'s) and tells the cashier what
// became of each, as a form opening or a press does before its own post; `foundEarlier` runs for each one found. A
// call while another settles the kind waits for it; a post on its way is waited for; one that cannot be read as a
// post is set aside and named.
template <class T>
QCoro::Task<void> settleOthers(QString kind, QString key, QString title, unsettled::CheckOf<T> check,
    std::function<bool(const unsettled::Post &)> accepts,
    std::function<void(const unsettled::Post &, const T &)> foundEarlier = {}, unsettled::ReadsAsPost readsAsPost = {});

namespace detail {
// The write's four steps, before what was typed since is carried.
template <class T> QCoro::Task<writes::Outcome<T>> steps(Write<T> w);
// The period's verdict in the words of a record: nothing was saved.
QCoro::Task<SaleFreshness> readPeriod();
// What the cashier is told of a kept post read back: went through, did not reach the server (an unreadable check
// has told its own).
void tellKept(const QString &title, const QString &what, bool found);
bool sameId(const QString &a, const QString &b);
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
    std::function<void(const unsettled::Post &, const T &)> foundEarlier, unsettled::ReadsAsPost readsAsPost)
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
    for (unsettled::Post &each : kept) {
        auto reading = write_settle::one<T>(std::move(each), write_settle::How<T>::of(title, check, readsAsPost));
        const write_settle::Settled<T> settled = co_await reading;
        // Nothing to tell of a post its page settled meanwhile, one set aside (named), or one whose check could not
        // read (told what its read answered; it stays kept).
        const bool found = settled.became == write_settle::Became::Found;
        if (!found && settled.became != write_settle::Became::NotThere)
            continue;
        detail::tellKept(title, settled.what, found);
        if (found && foundEarlier)
            foundEarlier(settled.post, *settled.found);
    }
}

template <class T> QCoro::Task<std::optional<writes::Outcome<T>>> settleKept(Write<T> w)
{
    auto settling = write_settle::kept<T>(w.kind, w.key, write_settle::How<T>::of(w.title, w.check, w.readsAsPost));
    write_settle::Settled<T> settled = co_await settling;
    if (settled.became == write_settle::Became::Found) {
        detail::tellKept(w.title, settled.what, true);
        if (w.standsFor && !w.standsFor(settled.post, *settled.found)) {
            if (w.foundEarlier)
                w.foundEarlier(settled.post, *settled.found);
            co_return std::nullopt;
        }
    }
    std::optional<writes::Outcome<T>> o = write_settle::earlier(std::move(settled));
    if (o)
        o->told = true;
    co_return o;
}

template <class T>
void carryTyped([[maybe_unused]] const Carry<T> &carry, [[maybe_unused]] const QString &title,
    [[maybe_unused]] writes::Outcome<T> &o)
{
    // Only a record the server gave an id can take a correction as an edit.
    if constexpr (requires(const T &t) { t.id.value_or(QString()); }) {
        if (!carry || !o.wentThrough() || uuid::isEmpty(writes::held(o).id.value_or(QString())))
            return;
        const std::optional<T> posted = carry.posted(o.body);
        const std::optional<T> form = carry.form();
        if (!posted || !form || !carry.typedSince(*posted, *form))
            return;
        const T found = writes::held(o);
        writes::held(o) = carry.onto(found, *posted, *form);
        o.compareWith = carry.compareWith(found, *posted);
        o.carried = true;
        tellTypedSince(title);
    }
}

template <class T> QCoro::Task<writes::Outcome<T>> write(Write<T> w)
{
    auto running = detail::steps(w);
    writes::Outcome<T> o = co_await running;
    carryTyped(w.carry, w.title, o);
    co_return o;
}

template <class T> QCoro::Task<writes::Outcome<T>> detail::steps(Write<T> w)
{
    write_steps::Steps<T> s;
    s.title = w.title;
    s.path = w.path;
    s.page = w.page;
    s.hasPage = !w.page.isNull();
    s.notThere = w.notThere;
    // 1. This record's post kept earlier: found, it was the save; not readable, nothing goes in its place. The posts
    // of other forms are settled and told; they do not stand for this one.
    auto body = std::make_shared<std::optional<QString>>(w.body);
    s.settle = [w, body]() -> QCoro::Task<std::optional<writes::Outcome<T>>> {
        // A kept post this press does not stand for: found, the press goes on over what it left.
        const auto goesOn = [&w, &body](const writes::Outcome<T> &earlier) {
            return earlier.kind == writes::Ended::Earlier && w.goesOnAfter && w.goesOnAfter(earlier, *body);
        };
        if (w.keptEdit) {
            Write<T> edit = w;
            edit.kind = w.keptEdit->kind;
            edit.check = w.keptEdit->check;
            edit.readsAsPost = w.keptEdit->readsAsPost;
            auto settlingEdit = settleKept<T>(std::move(edit));
            if (std::optional<writes::Outcome<T>> earlier = co_await settlingEdit; earlier && !goesOn(*earlier))
                co_return earlier;
        }
        // This press's own kept post stands for it, unless the edit is kept under the press's own kind (goesOnAfter
        // tells them apart).
        auto settling = settleKept<T>(w);
        if (std::optional<writes::Outcome<T>> earlier = co_await settling; earlier && (w.keptEdit || !goesOn(*earlier)))
            co_return earlier;
        if (w.others) {
            auto others = settleOthers<T>(w.kind, w.key, w.title, w.check, w.others, w.foundEarlier, w.readsAsPost);
            co_await others;
        }
        co_return std::nullopt;
    };
    // 2. What the post must not overwrite.
    s.read = [reads = w.reads]() -> QCoro::Task<write_steps::Read<T>> {
        for (const Read &read : reads.steps) {
            auto reading = read();
            SaleFreshness verdict = co_await reading;
            if (!verdict.isFresh())
                co_return write_steps::Read<T> { std::move(verdict), T {} };
        }
        co_return write_steps::Read<T> {};
    };
    // 3. The post, as the write gives it.
    const Answered<T> answer = w.answer;
    s.posting = [w, answer, body](const T &) {
        write_steps::Posting p;
        p.body = *body;
        p.post = unsettled::Post { w.kind, w.key, body->value_or(QString()), w.context };
        // The shift it was made in, for its entry wherever it is found.
        unsettled::keepShift(p.post.context);
        p.post.label = w.label;
        p.post.amount = w.amount;
        if (answer)
            p.isRecord = [answer](const QString &content) { return answer(content).has_value(); };
        return std::optional<write_steps::Posting>(std::move(p));
    };
    s.answered = [answer](const QString &content, const T &) { return answer ? answer(content).value_or(T {}) : T {}; };
    // 4. Read back by the kind's check.
    s.check = w.check;
    return write_steps::run<T>(std::move(s));
}

} // namespace record_write
