#pragma once

// The two steps of a page's save of a record that may hold an unsettled post (see unsettled_posts.h): before it
// posts, the earlier post of that record is settled; after a post whose outcome is not known (postKept keeps it),
// that post is settled at once. Each record kind gives its check as a function of the kept post alone (its body and
// context), so a post kept before a restart is checked the same way.

#include "core/writes/unsettled_posts.h"

#include <functional>
#include <optional>
#include <utility>

namespace unsettled {

// A record kind's check of a kept post.
template <class T> using CheckOf = std::function<QCoro::Task<save_check::Answer<T>>(Post)>;

template <class T> save_check::Check<T> checkFor(CheckOf<T> checkOf, Post post)
{
    return [checkOf = std::move(checkOf), post = std::move(post)] { return checkOf(post); };
}

// The posted body read back as the record it was; nothing when it cannot be (a store written by hand).
template <class T> std::optional<T> bodyAs(const Post &post)
{
    try {
        return T::fromJson(json::parse(post.body));
    } catch (const JsonError &) {
        return std::nullopt;
    }
}

template <class T> struct Earlier
{
    std::optional<Post> post; // the earlier post, when one was kept
    save_check::Answer<T> answer = save_check::Answer<T>::notThere();

    // The page posts nothing now: the earlier post went through (the page goes on as after its success) or the
    // server could not be asked (the next press asks again).
    bool blocks() const { return post && (!answer.read || answer.found); }
};

// Settles the earlier post of this record, when one is kept. Not there: it is dropped and nothing is said, the
// page posts at once.
template <class T> QCoro::Task<Earlier<T>> settleEarlier(QString kind, QString key, QString title, CheckOf<T> checkOf)
{
    Earlier<T> out;
    out.post = find(kind, key);
    if (!out.post)
        co_return out;
    auto settling = settle<T>(*out.post, std::move(title), QString(), checkFor<T>(std::move(checkOf), *out.post));
    out.answer = co_await settling;
    co_return out;
}

// Settles, as the page shows it, a post whose outcome is not known (postKept kept it while it was on its way).
template <class T>
QCoro::Task<save_check::Answer<T>> settleKept(Post post, QString title, QString failureKey, CheckOf<T> checkOf)
{
    save_check::Check<T> check = checkFor<T>(std::move(checkOf), post);
    auto settling = settle<T>(std::move(post), std::move(title), std::move(failureKey), std::move(check));
    co_return co_await settling;
}

} // namespace unsettled
