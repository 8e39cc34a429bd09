#pragma once

// Which of the records read back as made like a kept new record (by the same user at the same moment) is that
// post's own. Two stations signed in as one user, or one station in one second, may each make such a record, and the
// post may never have reached the server: a record made alike is then another post's. The posts of the kind this
// station keeps are paired one to one with the records read (post_match::pairUp), each first with one that holds it
// as it was typed. This post's pair holding it as typed was its save; no pair left, it is not there; a pair that
// differs from it in what was typed may be its save changed since or another's record: that cannot be told, and the
// post is never taken for saved without a word (it stays kept and the cashier is told).

#include "core/reads/read_answer.h"
#include "core/writes/post_match.h"
#include "core/writes/unsettled_posts.h"

#include <functional>
#include <optional>
#include <vector>

namespace kept_twins {

template <class Held, class Sent> struct Rule
{
    // What a kept post of the kind posted as a new record; nothing for one that is not (an edit, a delete).
    std::function<std::optional<Sent>(const unsettled::Post &)> sentOf;
    // `held` was made as `sent` was made (the fields no edit rewrites), so that it may be its record.
    std::function<bool(const Held &held, const Sent &sent)> madeAs;
    // `held` holds what was typed for `sent`.
    std::function<bool(const Held &held, const Sent &sent)> asTyped;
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
    const std::vector<int> pairs = post_match::pairUp(posts, read, rule.madeAs, rule.asTyped);
    if (pairs.front() < 0)
        return Answer::notThere();
    const Held &held = read[std::size_t(pairs.front())];
    return rule.asTyped(held, posts.front()) ? Answer::of(held) : Answer::undecided();
}

} // namespace kept_twins
