#pragma once

// The posts on their way, for the whole process: a post is on its way from the moment it is kept, just before its
// request leaves, until the page that posted it has its outcome (its answer, its deadline, and the read back of an
// answer lost), and while a settle reads a kept post back. The server may still commit such a post, and a post read
// back once must end once, so no other form or page reads it back meanwhile: a settle waits for it, and then reads
// back only what is still kept.

#include "core/writes/unsettled_posts.h"

#include <QCoroTask>
#include <QString>
#include <functional>
#include <memory>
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

// A kept post taken to be read back, marked on its way while `mark` lives: any other settle of it waits until the
// read back has ended, and then finds it dropped (found, or not there) or reads it again (still not known).
struct Taken
{
    std::optional<Post> post; // as it is kept now; nothing when it was settled meanwhile
    std::unique_ptr<OnItsWay> mark;
};

// Waits while `post` is on its way (its page's post, or another settle reading it back; on the station's clock),
// then takes it as it is kept now. Nothing runs between the end of the wait and the mark, so two settles never read
// one post back at once. A settle that holds a post must not take it again: it would wait for itself.
QCoro::Task<Taken> takeAfterItsWay(Post post);

// Waits on the station's clock until `stillWaiting` says no more; the one poll of the writes.
QCoro::Task<void> waitWhile(std::function<bool()> stillWaiting);

} // namespace unsettled
