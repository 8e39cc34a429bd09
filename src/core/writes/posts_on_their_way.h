#pragma once

// The posts on their way, for the whole process: a post is on its way from the moment it is kept, just before its
// request leaves, until the page that posted it has its outcome (its answer, its deadline, and the read back of an
// answer lost). The server may still commit such a post, so no other form or page reads it back meanwhile: a settle
// waits for it, and then reads back only what is still kept.

#include "core/writes/unsettled_posts.h"

#include <QCoroTask>
#include <QString>
#include <functional>
#include <optional>

namespace unsettled {

// Marks a post as on its way for as long as it lives (a write that ends, or whose frame goes, frees it).
class OnItsWay
{
public:
    explicit OnItsWay(const Post &post);
    ~OnItsWay();
    OnItsWay(const OnItsWay &) = delete;
    OnItsWay &operator=(const OnItsWay &) = delete;

private:
    QString m_id;
};

bool isOnItsWay(const Post &post);

// Waits while `post` is on its way (on the station's clock), then gives it as it is kept now: nothing when its page
// settled it meanwhile.
QCoro::Task<std::optional<Post>> afterItsWay(Post post);

// Waits on the station's clock until `stillWaiting` says no more; the one poll of the writes.
QCoro::Task<void> waitWhile(std::function<bool()> stillWaiting);

} // namespace unsettled
