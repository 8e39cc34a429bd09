#pragma once

// What a record kind gives the writes to read back a post that is kept (see unsettled_posts.h): its check as a
// function of the kept post alone (its body and context), so that a post kept before a restart is checked the same
// way.

#include "core/app/app.h"
#include "core/models/uuid.h"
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

// The context key of the form a new record's post was made on (record_write::formKey), where its record is kept under
// a key every form of it shares (a day's or a shift's start, under the station's drawer): only that form's press is
// the one that made it.
inline constexpr char kFormKey[] = "form_key";

// The context key of the shift a post was made in, its id and its name as the station held them when the post went:
// an entry written when the post is found later names that shift, closed since or not, without a read.
inline constexpr char kMadeInShift[] = "made_in_shift";

// Keeps the station's shift with a post's context (kMadeInShift), unless one is kept already.
inline void keepShift(Json &context)
{
    if (context.contains(kMadeInShift) || uuid::isEmpty(App::currentCashierShift.id.value_or(QString())))
        return;
    context[kMadeInShift] = Json { { "id", json::write(App::currentCashierShift.id.value_or(QString())) },
        { "name", json::write(App::currentCashierShift.shift_name.value_or(QString())) } };
}

// The name kept with a post (kMadeInShift) of the shift `shiftId`; nothing when the post kept another shift, or none.
inline std::optional<QString> shiftNameKept(const Json &context, const std::optional<QString> &shiftId)
{
    const auto it = context.find(kMadeInShift);
    if (it == context.end() || !it->is_object())
        return std::nullopt;
    const Json id = it->value("id", Json());
    const Json name = it->value("name", Json());
    if (!id.is_string() || !name.is_string() || !shiftId)
        return std::nullopt;
    if (json::str(id.get<std::string>()).compare(*shiftId, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return json::str(name.get<std::string>());
}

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
