#pragma once

// Posts whose outcome is not known (a time-out, a connection dropped after the request left, a 5xx, a 2xx whose
// body was cut): the server may have committed them. Each is kept in the station's own local store until it is
// settled, so leaving the page, signing out or a restart never forgets it. The writes use it (bill_write.h,
// record_write.h), in this order:
//
//   1. Before a record is posted, an unsettled post of that record is looked for and settled first; nothing is
//      posted while one is kept and cannot be read.
//   2. The record is posted through postKept, which keeps it first, with exactly the body posted, so that a page
//      left, a sign-out or a restart while it is on its way still finds it; an answer (taken or refused) drops it,
//      a post whose outcome is not known stays kept.
//   3. Then it is settled (the kind's check reads the record back, matching it with post_match): found, the record
//      is dropped from the store and the page goes on as after a success; not there (a second read a moment later
//      agrees): dropped, the same post may go again; not read: kept, and the next press settles it again.
//
// `kind` names the record kind ("sale", "check_in", "cash_drawer", ...); `key` names the record: a bill's or a
// record's id, a new record's form ("form:<uuid>"), a table, a drawer's open day, ... `context` holds what else the
// check needs (known ids, the stamp read before the post, ...). Each kept post carries an id of its own: settling
// one drops that post only, never a newer post of the same record kept meanwhile.
//
// The store is read entry by entry, once when it opens: an entry that cannot be read as a post is set aside in a file
// of its own and named at the start-up, the others stay kept; nothing in the store can throw into a page or block
// one.

#include "core/app/local_store.h"
#include "core/models/json_codec.h"
#include "core/writes/save_check.h"

#include <QCoroTask>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>
#include <vector>

namespace unsettled {

struct Post
{
    QString kind;
    QString key;
    QString body; // exactly what was posted
    Json context = Json::object();
    QString id {}; // given when it is kept
    // What the cashier is told the post is: a translation key ("cash_in", "refund", ...) and its amount as shown.
    QString label {};
    QString amount {};
    qint64 keptAt = 0; // when it was kept, station time in microseconds
};

// The post with an id of its own (the one it has, else a new one), so that the page can settle that post only.
Post identified(Post post);

// Keeps (or replaces) the unsettled post of this record; false when the store could not write it (it is still
// kept in memory for this run).
bool keep(const Post &post);
std::optional<Post> find(const QString &kind, const QString &key);
// Every unsettled post of a kind, oldest first.
std::vector<Post> all(const QString &kind);
// This post as it is kept (the one of its id; without an id, the one of its record with the same body); nothing
// when a newer post of the same record has taken its place, or none is kept.
std::optional<Post> kept(const Post &post);
// Whether it is kept, as kept() tells, without a copy of it.
bool isKept(const Post &post);
// Drops this post as kept; a newer post of the same record stays kept.
void drop(const Post &post);

// What a kept post is, for the cashier: what it is, its amount and when it was kept.
QString describe(const Post &post);

// Sets aside the kept entry of this post, one its record kind cannot read as the post it was, as a damaged entry of
// the store is: written to a file of its own and dropped from the store, so it blocks nothing. Gives what the
// cashier is told of it now (where it was kept, and that the save may have gone through); empty when none is kept.
QString setAside(const Post &post);

// Whether a 2xx answer's body is the record that was posted (a body cut short, a proxy's page or a server fault after
// the commit is not).
using IsRecord = std::function<bool(const QString &content)>;

// A reply's body read as a T; nothing when it is not one.
template <class T> std::optional<T> recordOf(const QString &content)
{
    try {
        return T::fromJson(json::parse(content));
    } catch (const JsonError &) {
        return std::nullopt;
    }
}

// A 2xx answer whose body `isRecord` does not accept becomes an outcome not known: the server may have committed.
void holdToRecord(POSTResponse &reply, const IsRecord &isRecord);

// Posts `body` to `path` on the station's server with `post` kept while it is on its way: dropped once the server
// answered (taken or refused), still kept when the outcome is not known. With `isRecord`, a 2xx answer whose body
// it does not accept is an outcome not known too: the server may have committed, and the post stays kept.
QCoro::Task<POSTResponse> postKept(QString path, std::optional<QString> body, Post post, IsRecord isRecord = {});

// The store's name among the station's local stores.
inline constexpr char16_t kStoreName[] = u"unsettledPosts";

// What the start-up tells the cashier when the store was not read whole: the file set aside (`file`, as the
// station's stores reported it) or entries set aside, that those saves may have gone through, and the posts
// still kept. Empty when there is nothing to tell; each damage is told once.
QString takeDamageNotice(const std::optional<LocalStore::Unread> &file);

// How long the second read waits after a first "not there" (a server may commit after its first answer).
std::chrono::milliseconds secondReadDelay();
void setSecondReadDelay(std::chrono::milliseconds delay);

// Reads with `check`; a first "not there" is read again a moment later. Keeps nothing, says nothing.
template <class T> QCoro::Task<server_read::Answer<T>> readTwice(save_check::Check<T> check);

// Reads the record back with `check` as readTwice does. Found or not there: the post is dropped from the store;
// not read: it stays kept. Says nothing on the screen.
template <class T> QCoro::Task<server_read::Answer<T>> readBack(Post post, save_check::Check<T> check);

// The same, as the pages show it: the save may have gone through and is being checked; once that is cleared, the
// post's own failure (`failureKey`, translated) when it was not kept, or, when the check could not read, what its
// read answered and what is kept. A found record is the page's to act on. An empty `failureKey` says nothing when
// the record is not there (the page posts again at once).
template <class T>
QCoro::Task<server_read::Answer<T>> settle(Post post, QString title, QString failureKey, save_check::Check<T> check);

namespace detail {
QCoro::Task<void> pause();
void settled(const Post &post, bool read);
// What the end of a check says: nothing when found; `failureKey` when not there; the read's failure and `what`
// when not read.
void tell(const QString &title, const QString &failureKey, bool read, bool found, const QString &failure,
    const QString &what);
// Tells the cashier that whether `post` (known as `what`) went through cannot be told, and offers to set it aside (it
// is checked no more) or keep checking it (the next press or opening reads it again).
void offerSetAside(const QString &title, const Post &post, const QString &what);
} // namespace detail

template <class T> QCoro::Task<server_read::Answer<T>> readTwice(save_check::Check<T> check)
{
    auto first = check();
    server_read::Answer<T> answer = co_await first;
    if (answer.read && !answer.found) {
        auto wait = detail::pause();
        co_await wait;
        auto second = check();
        answer = co_await second;
    }
    co_return answer;
}

template <class T> QCoro::Task<server_read::Answer<T>> readBack(Post post, save_check::Check<T> check)
{
    auto reading = readTwice<T>(std::move(check));
    server_read::Answer<T> answer = co_await reading;
    detail::settled(post, answer.read);
    co_return answer;
}

template <class T>
QCoro::Task<server_read::Answer<T>> settle(Post post, QString title, QString failureKey, save_check::Check<T> check)
{
    // Said over whatever is on screen, so that it is seen and what follows replaces it.
    auto before = App::onCloseSnackBar();
    co_await before;
    save_check::sayChecking(title);
    const QString what = describe(kept(post).value_or(post));
    const Post asked = post;
    auto reading = readBack<T>(std::move(post), std::move(check));
    server_read::Answer<T> answer = co_await reading;
    auto clearing = save_check::clearChecking();
    co_await clearing;
    if (answer.cannotTell)
        detail::offerSetAside(title, asked, what);
    else
        detail::tell(title, failureKey, answer.read, answer.found.has_value(), answer.failure, what);
    co_return answer;
}

} // namespace unsettled
