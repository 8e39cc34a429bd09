#pragma once

// The settle of one kept post (unsettled_posts.h), the same for every kind and every caller: a write's first step
// (write_steps.h) for its own record, and a page or the opening that scans the posts other forms kept.
//
//   1. A post still on its way from another page, or read back by another settle, is waited for; settled meanwhile,
//      nothing is left. While this settle reads it back, it is on its way for every other.
//   2. One its kind cannot read as the post it was is set aside and named, never checked.
//   3. The kind's check reads it back: found (dropped), not there (dropped: the same post may go again), or not read
//      (it stays kept; nothing may be posted in its place).
//
// What each caller tells of a post found or not there is its own (a snackbar, a line of the opening's list); this
// gives it what became of the post and what the cashier knows it as.

#include "core/app/app.h"
#include "core/writes/posts_on_their_way.h"
#include "core/writes/unsettled_earlier.h"
#include "core/writes/unsettled_posts.h"
#include "core/writes/write_outcome.h"

#include <QCoroTask>
#include <QString>
#include <functional>
#include <optional>
#include <utility>

namespace write_settle {

enum class Became {
    Gone, // nothing kept, or settled meanwhile by the page it was on its way from: nothing to tell
    SetAside, // not readable as the post it was: set aside, never checked
    Found, // the server holds it: it went through
    NotThere, // the server does not hold it: nothing was saved
    Unread, // the server could not be asked: it stays kept
    CannotTell, // read, but what the server holds cannot tell whether it went through: it stays kept
};

template <class T> struct Settled
{
    Became became = Became::Gone;
    unsettled::Post post; // as it was kept when it was checked
    QString what; // what the cashier knows the post as (unsettled::describe)
    std::optional<T> found;
    QString setAside; // set aside: where it went, as the cashier is told
};

template <class T> struct How
{
    QString title;
    unsettled::CheckOf<T> check;
    unsettled::ReadsAsPost readsAsPost; // none: every post reads as one
    // On screen: the check is said while it runs, a read that failed and a post set aside are told at once. Off:
    // nothing is said; the caller gathers what it tells.
    bool onScreen = true;
    // While the server is asked, the page starts no other post of the record.
    std::function<void(bool)> asking;

    static How of(QString title, unsettled::CheckOf<T> check, unsettled::ReadsAsPost readsAsPost = {})
    {
        How how;
        how.title = std::move(title);
        how.check = std::move(check);
        how.readsAsPost = std::move(readsAsPost);
        return how;
    }
};

template <class T> QCoro::Task<Settled<T>> one(unsettled::Post each, How<T> how)
{
    Settled<T> s;
    // Held until the read back has ended: a second settle of this post (a close's and a page's at once) waits, then
    // finds it dropped, so that what follows a post found runs once.
    auto taking = unsettled::takeAfterItsWay(std::move(each));
    unsettled::Taken taken = co_await taking;
    if (!taken.post)
        co_return s;
    s.post = std::move(*taken.post);
    if (how.readsAsPost && !how.readsAsPost(s.post)) {
        s.became = Became::SetAside;
        s.setAside = unsettled::setAside(s.post);
        if (how.onScreen)
            App::warning(how.title, s.setAside);
        co_return s;
    }
    s.what = unsettled::describe(s.post);
    if (how.asking)
        how.asking(true);
    auto check = unsettled::checkFor<T>(how.check, s.post);
    auto reading = how.onScreen ? unsettled::settle<T>(s.post, how.title, QString(), std::move(check))
                                : unsettled::readBack<T>(s.post, std::move(check));
    server_read::Answer<T> answer = co_await reading;
    if (how.asking)
        how.asking(false);
    s.became = answer.cannotTell ? Became::CannotTell
        : !answer.read           ? Became::Unread
        : answer.found           ? Became::Found
                                 : Became::NotThere;
    s.found = std::move(answer.found);
    co_return s;
}

// The kept post of `kind` and `key`, settled as `one` does.
template <class T> QCoro::Task<Settled<T>> kept(QString kind, QString key, How<T> how)
{
    std::optional<unsettled::Post> post = unsettled::find(kind, key);
    if (!post)
        co_return Settled<T> {};
    auto settling = one<T>(std::move(*post), std::move(how));
    co_return co_await settling;
}

// A write's first step from its own kept post: nothing when none was kept or it was not there; the outcome Earlier
// (found: the record the server holds, the body that post sent) or Unknown (not read, or set aside: told, and
// nothing may be posted in its place).
template <class T> std::optional<writes::Outcome<T>> earlier(Settled<T> s)
{
    if (s.became == Became::Gone || s.became == Became::NotThere)
        return std::nullopt;
    writes::Outcome<T> o;
    if (s.became != Became::Found) {
        o.kind = writes::Ended::Unknown;
        o.told = true;
        return o;
    }
    o.kind = writes::Ended::Earlier;
    o.body = std::move(s.post.body);
    o.context = std::move(s.post.context);
    writes::held(o) = std::move(*s.found);
    return o;
}

} // namespace write_settle
