#pragma once

// The one order of steps every write takes, a bill's (bill_write.h) and any other record's (record_write.h):
//
//   1. settle: a post of this record kept unsettled earlier is read back first. Found, nothing is posted now; not
//      readable, nothing may be posted in its place.
//   2. read fresh: whatever the post must not overwrite. A change elsewhere refuses the post.
//   3. post, kept among the unsettled posts and marked on its way (posts_on_their_way.h) until its outcome is known.
//   4. read back when the outcome is not known: a time-out, a dropped connection, a 5xx, or a 2xx whose body is not
//      the record. Not there, the post did not reach the server (or the server did not keep it). A post that never
//      left, or that the server turned away unread, is not read back: nothing was saved.
//
// Each write says what its steps are; this runs them and ends in the outcome every page maps to what it shows.

#include "core/languages/language.h"
#include "core/writes/posts_on_their_way.h"
#include "core/writes/save_check.h"
#include "core/writes/unsettled_posts.h"
#include "core/writes/write_outcome.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>
#include <utility>

namespace write_steps {

// What step 2 read: its verdict, and the server's copy when the write reads one.
template <class T> struct Read
{
    SaleFreshness verdict;
    T copy {};
};

// What step 3 posts.
struct Posting
{
    std::optional<QString> body;
    unsettled::Post post; // kept while it is on its way; its body is `body`
    unsettled::IsRecord isRecord; // a 2xx whose body it does not accept is an outcome not known
};

template <class T> struct Steps
{
    QString title; // what the cashier is told while a post is read back, and its failure
    QString path;
    std::function<QCoro::Task<std::optional<writes::Outcome<T>>>()> settle;
    std::function<QCoro::Task<Read<T>>()> read;
    // The post made from what was read; nothing refuses it.
    std::function<std::optional<Posting>(const T &read)> posting;
    // The record a 2xx answer that was accepted carries.
    std::function<T(const QString &content, const T &read)> answered;
    std::function<QCoro::Task<server_read::Answer<T>>(unsettled::Post)> check;
    // The write's own failure, told when the post is refused or read back not there; empty: the server's message,
    // or, read back not there, that the save did not reach the server (save_check::notThere).
    QString failure;
    // What the cashier is told when the post is read back not there, when the write knows better than that it did
    // not reach the server; empty: as above.
    QString notThere;
    // A write that tells its failures itself has nothing said when a post is read back not there.
    bool saysNotThere = true;
    // While the server is asked about the post, the page starts no other post of it.
    std::function<void(bool)> asking;
    // A page that posts and is gone by the time the post ends: a post whose outcome is not known stays kept for the
    // next page of that record, and is not read back now.
    QPointer<QObject> page;
    bool hasPage = false;
};

// The server's message of a failed post as a translation key ("." removed), "error" without one.
QString failureOf(const POSTResponse &reply);

template <class T> QCoro::Task<writes::Outcome<T>> run(Steps<T> s)
{
    using Outcome = writes::Outcome<T>;
    using Kind = writes::Ended;

    // 1. A post of this record kept earlier.
    if (s.settle) {
        auto settling = s.settle();
        if (std::optional<Outcome> earlier = co_await settling)
            co_return std::move(*earlier);
    }

    // 2. What the post must not overwrite.
    Outcome o;
    if (s.read) {
        auto reading = s.read();
        Read<T> fresh = co_await reading;
        o.read = std::move(fresh.copy);
        if (!fresh.verdict.isFresh()) {
            o.kind = Kind::Stale;
            o.verdict = std::move(fresh.verdict);
            co_return o;
        }
    }

    // 3. The post, identified before it goes so that reading it back settles this post only.
    std::optional<Posting> p = s.posting(o.read);
    if (!p) {
        o.kind = Kind::Refused;
        o.message = QStringLiteral("error");
        co_return o;
    }
    p->post.body = p->body.value_or(QString());
    const unsettled::Post post = unsettled::identified(std::move(p->post));
    const unsettled::OnItsWay onItsWay(post);
    auto posting = unsettled::postKept(s.path, p->body, post, p->isRecord);
    const POSTResponse reply = co_await posting;
    o.body = post.body;
    o.context = post.context;
    if (reply.isSuccess) {
        o.kind = Kind::Saved;
        if (s.answered)
            writes::held(o) = s.answered(reply.content, o.read);
        co_return o;
    }
    const QString replied = failureOf(reply);
    if (reply.isNothingSaved()) {
        // Nothing was saved and the post is no longer kept: it may go again. Never the server's no, so a road that
        // meets it keeps its intent for the next opening.
        o.kind = Kind::Refused;
        o.notThere = true;
        o.neverLeft = reply.neverSent;
        o.message = reply.neverSent ? QStringLiteral("server_could_not_be_reached")
            : s.failure.isEmpty()   ? replied
                                    : s.failure;
        co_return o;
    }
    if (!reply.isOutcomeUnknown()) {
        o.kind = Kind::Refused;
        o.message = s.failure.isEmpty() ? replied : s.failure;
        co_return o;
    }

    // 4. Not known: read back before anything else is posted.
    if (s.hasPage && !s.page) {
        o.kind = Kind::Unknown;
        co_return o;
    }
    const QString notThere = !s.notThere.isEmpty() ? s.notThere
        : s.failure.isEmpty()                      ? save_check::notThere(reply.statusCode, translate(replied))
                                                   : s.failure;
    if (s.asking)
        s.asking(true);
    auto check = s.check;
    auto settling = unsettled::settle<T>(
        post, s.title, s.saysNotThere ? notThere : QString(), [check, post] { return check(post); });
    server_read::Answer<T> answer = co_await settling;
    if (s.asking)
        s.asking(false);
    o.told = !answer.read || (!answer.found && s.saysNotThere);
    if (!answer.read) {
        o.kind = Kind::Unknown;
    } else if (answer.found) {
        o.kind = Kind::Saved;
        o.readBack = true;
        writes::held(o) = std::move(*answer.found);
    } else {
        // The page's own word for it, as a key: the write's, the server's fault, or that it did not reach the server.
        o.kind = Kind::Refused;
        o.notThere = true;
        const bool serverFault = reply.statusCode >= 500 && reply.statusCode < 600;
        o.message = !s.notThere.isEmpty() ? s.notThere
            : !s.failure.isEmpty()        ? s.failure
            : serverFault                 ? replied
                                          : QStringLiteral("save_not_reached_server");
    }
    co_return o;
}

} // namespace write_steps
