/*
 * Runs the paging steps of a list as coroutines. Refresh and load more go through readPulled,
 * which ends the pull indicator around the plain read, while readFirstPage calls read directly.
 * After each wait the owner is checked before a member is touched, since the loader goes with it.
 */
#include "core/controllers/list_controllers/paged_list_loader.h"

#include "core/app/app.h"
#include "core/controllers/widget_controllers/refresh_controller.h"

#include <QPointer>

void PagedListLoader::start(std::function<QCoro::Task<void>()> initState)
{
    // The lambda captures nothing and takes its values as parameters, which are copied into the
    // coroutine's frame; captures would die with the lambda object when start returns.
    auto run = [](PagedListLoader *self, QPointer<QObject> owner,
                   std::function<QCoro::Task<void>()> initState) -> QCoro::Task<void> {
        auto state = initState();
        co_await state;
        if (owner)
            self->m_busy() = false;
    };
    run(this, QPointer<QObject>(m_owner), std::move(initState));
}

QCoro::Task<bool> PagedListLoader::read(bool isReplace)
{
    QPointer<QObject> owner(m_owner);
    // The number is taken before the query is built, so even a refused read makes an earlier one
    // still under way drop its reply.
    const quint64 seq = ++m_lastRead;
    m_busy() = true;
    const std::optional<QString> query = m_query();
    if (!query) {
        m_busy() = false;
        co_return false;
    }
    auto reading = API::ODATA_GET(App::localApi, *query);
    // With read 3 out and read 4 started, reply 3 finds 3 != 4 and changes nothing; the busy flag
    // stays on for read 4.
    const ODATAGETResponse r = co_await reading;
    // Gone, or a later read (another keyword, filter or page) has taken this one's place.
    if (!owner || seq != m_lastRead)
        co_return false;
    const bool applied = m_take(r, isReplace);
    m_busy() = false;
    co_return applied;
}

QCoro::Task<PagedListLoader::Outcome> PagedListLoader::readPulled(bool isReplace)
{
    QPointer<QObject> owner(m_owner);
    // Must come before read(), which takes this very number as it starts.
    const quint64 mine = nextRead();
    auto load = read(isReplace);
    co_await load;
    if (!owner)
        co_return Outcome::Gone;
    // A failed read ends the indicator as well.
    m_refresh->loadComplete();
    m_refresh->refreshCompleted();
    co_return isLatest(mine) ? Outcome::Latest : Outcome::Overtaken;
}

QCoro::Task<void> PagedListLoader::refresh(std::function<void()> then, When when)
{
    m_busy() = true;
    m_page = 1;
    auto load = readPulled(true);
    const Outcome outcome = co_await load;
    if (outcome == Outcome::Gone)
        co_return;
    if (then && when == When::AnyReply)
        then();
    // When a later read took this one's place, that read sets the page and the busy flag.
    if (outcome == Outcome::Latest) {
        if (then && when == When::Latest)
            then();
        // Set after the step given by the caller, so that step still runs before page 2 is named
        // as the next.
        m_page = 2;
        m_busy() = false;
    }
}

QCoro::Task<void> PagedListLoader::readFirstPage()
{
    QPointer<QObject> owner(m_owner);
    m_page = 1;
    const quint64 mine = nextRead();
    auto load = read(true);
    co_await load;
    if (owner && isLatest(mine))
        m_page = 2;
}

QCoro::Task<void> PagedListLoader::loadMore()
{
    m_busy() = true;
    auto load = readPulled(false);
    if (co_await load == Outcome::Latest)
        m_busy() = false;
}
