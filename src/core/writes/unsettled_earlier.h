#pragma once

// What a record kind gives the writes to read back a post that is kept (see unsettled_posts.h): its check as a
// function of the kept post alone (its body and context), so that a post kept before a restart is checked the same
// way.

#include "core/writes/unsettled_posts.h"

#include <functional>
#include <optional>
#include <utility>

namespace unsettled {

// A record kind's check of a kept post.
template <class T> using CheckOf = std::function<QCoro::Task<server_read::Answer<T>>(Post)>;

// Whether a kept post can be read as the post of its kind (a body or a context its check can look for).
using ReadsAsPost = std::function<bool(const Post &)>;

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

// The context key of the copy of a record an edit was made from, kept with its post: its check compares the edit's
// own changes with it.
inline constexpr char kReadBefore[] = "read_before";

// The context key of who made a post where its body does not say (the acting user when it went): what is found of
// it later names them, never whoever acts by then.
inline constexpr char kMadeBy[] = "made_by";

// What the writes kept with a post under `key` of its context (the copy an edit was made from, ...), read as a T;
// nothing when it has none or it cannot be read.
template <class T> std::optional<T> contextAs(const Post &post, const char *key)
{
    const auto it = post.context.find(key);
    if (it == post.context.end() || !it->is_object())
        return std::nullopt;
    try {
        return T::fromJson(*it);
    } catch (const JsonError &) {
        return std::nullopt;
    }
}

// A kept post whose body reads as a T.
template <class T> bool readsAs(const Post &post)
{
    return bodyAs<T>(post).has_value();
}

} // namespace unsettled
