#include "core/writes/posts_on_their_way.h"

#include "core/models/clock.h"

#include <QHash>
#include <chrono>

namespace unsettled {

namespace {

// By the post's own id; counted, so that a post marked twice stays on its way until both marks go.
QHash<QString, int> &onTheirWay()
{
    static QHash<QString, int> ids;
    return ids;
}

} // namespace

OnItsWay::OnItsWay(const Post &post) : m_id(post.id)
{
    if (!m_id.isEmpty())
        ++onTheirWay()[m_id];
}

OnItsWay::~OnItsWay()
{
    if (m_id.isEmpty())
        return;
    auto it = onTheirWay().find(m_id);
    if (it != onTheirWay().end() && --*it <= 0)
        onTheirWay().erase(it);
}

bool isOnItsWay(const Post &post)
{
    return !post.id.isEmpty() && onTheirWay().contains(post.id);
}

QCoro::Task<void> waitWhile(std::function<bool()> stillWaiting)
{
    while (stillWaiting()) {
        auto nap = clock_source::current().sleep(std::chrono::milliseconds(20));
        co_await nap;
    }
}

QCoro::Task<Taken> takeAfterItsWay(Post post)
{
    // The wait's last look and the mark run in one go: no other settle can take the post in between.
    while (isOnItsWay(post)) {
        auto nap = clock_source::current().sleep(std::chrono::milliseconds(20));
        co_await nap;
    }
    Taken taken;
    taken.post = kept(post);
    if (taken.post)
        taken.mark = std::make_unique<OnItsWay>(*taken.post);
    co_return taken;
}

} // namespace unsettled
