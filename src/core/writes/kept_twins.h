#pragma once

// Which of the records read back as made like a kept new record (by the same user in the same second) is that post's
// own. Two stations signed in as one user, or one station in one second, may each make such a record, and the post may
// never have reached the server: a record made alike is then another post's. What the server's row itself tells
// decides first:
//
//   - one made at the very instant of the post, to the millisecond, on a server that keeps milliseconds, is the post's
//     own save, whatever another station changed on it since (the write's carry then weighs what was typed);
//   - one never changed since it was made (where the kind's record tells that) holds what its maker posted:
//     differing from the post in what was typed, or made on another station, it is another post's, never this one's;
//   - one changed since that holds the post as typed is the post's;
//   - one changed since that differs from it in what was typed may be its save changed since or another's record:
//     that cannot be told, and the post is never taken for saved without a word (it stays kept, the cashier is told).
//
// The posts of the kind this station keeps are paired one to one with the records read (post_match::pairUp), each
// first with the one made at its instant, then with one that holds it as typed.

#include "core/models/date_time.h"
#include "core/reads/read_answer.h"
#include "core/writes/kept_lookup.h"
#include "core/writes/post_match.h"
#include "core/writes/unsettled_posts.h"

#include <QCoroTask>
#include <functional>
#include <optional>
#include <vector>

namespace kept_twins {

// What a record, or a post, shows of how it was made.
struct Marks
{
    std::optional<DateTime> made;
    // Never changed since it was made, as far as the record tells (each kind tells it its own way; where it cannot,
    // never): then it holds what its maker posted.
    bool unchanged = false;
    // The station that made it; none where the kind has none.
    std::optional<QString> station;
};

// Last changed at the moment it was made, by its maker, and not deleted: for a kind every save of which stamps when and
// by whom.
bool leftAsMade(const std::optional<DateTime> &made, const std::optional<QString> &madeBy,
    const std::optional<DateTime> &changed, const std::optional<QString> &changedBy, bool deleted);
// The post was made at a moment with a millisecond of its own, and `held` was made at that very millisecond: a server
// that keeps whole seconds (or none of it) never shows that.
bool atInstant(const Marks &held, const Marks &posted);
// Both name a station, and not the same one.
bool otherStation(const Marks &held, const Marks &posted);

template <class Held, class Sent> struct Rule
{
    // What a kept post of the kind posted as a new record; nothing for one that is not (an edit, a delete).
    std::function<std::optional<Sent>(const unsettled::Post &)> sentOf;
    // `held` was made as `sent` was made (by the same user, in the same second, as the kind tells it), so that it
    // may be its record.
    std::function<bool(const Held &held, const Sent &sent)> madeAs;
    // `held` holds what was typed for `sent`.
    std::function<bool(const Held &held, const Sent &sent)> asTyped;
    std::function<Marks(const Held &)> marksOf;
    std::function<Marks(const Sent &)> postedMarks;
};

// The answer for `post` among `read`, the records its check read back.
template <class Held, class Sent>
server_read::Answer<Held> pick(const unsettled::Post &post, const std::vector<Held> &read, const Rule<Held, Sent> &rule)
{
    using Answer = server_read::Answer<Held>;
    std::vector<Sent> posts;
    if (std::optional<Sent> sent = rule.sentOf(post))
        posts.push_back(std::move(*sent));
    else
        return Answer::notThere();
    // The other posts of the kind kept here: a record that is one of theirs is not this one's.
    for (const unsettled::Post &other : unsettled::all(post.kind)) {
        if (other.id == post.id && other.key == post.key)
            continue;
        if (std::optional<Sent> sent = rule.sentOf(other))
            posts.push_back(std::move(*sent));
    }
    const auto instant
        = [&rule](const Held &held, const Sent &sent) { return atInstant(rule.marksOf(held), rule.postedMarks(sent)); };
    // A record as its maker left it is that maker's post as typed: one that differs is another's.
    const auto may = [&rule](const Held &held, const Sent &sent) {
        if (!rule.madeAs(held, sent))
            return false;
        const Marks marks = rule.marksOf(held);
        return !marks.unchanged || (rule.asTyped(held, sent) && !otherStation(marks, rule.postedMarks(sent)));
    };
    const std::vector<int> pairs = post_match::pairUp(posts, read, may, instant, rule.asTyped);
    if (pairs.front() < 0)
        return Answer::notThere();
    const Held &held = read[std::size_t(pairs.front())];
    return instant(held, posts.front()) || rule.asTyped(held, posts.front()) ? Answer::of(held) : Answer::undecided();
}

// The answer for `post`, a new record `createdBy` made at `made`, among every record `head` lists of its creator's on
// the days around that moment (kept_lookup.h).
template <class T>
QCoro::Task<server_read::Answer<T>> findMadeBy(
    QString head, unsettled::Post post, std::optional<QString> createdBy, std::optional<DateTime> made, Rule<T, T> rule)
{
    auto reading = kept_lookup::everyRow<T>(std::move(head), kept_lookup::madeBy(createdBy, made));
    const server_read::Rows<T> read = co_await reading;
    if (!read.rows)
        co_return server_read::Answer<T>::unreadable(read.failure);
    co_return pick(post, *read.rows, rule);
}

} // namespace kept_twins
