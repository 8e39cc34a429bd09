#include "core/models/clock.h"

#include <QCoroTimer>
#include <QDateTime>

DateTime SystemClock::now() const
{
    return DateTime::fromMSecsSinceEpoch(QDateTime::currentMSecsSinceEpoch());
}

QCoro::Task<void> SystemClock::sleep(std::chrono::milliseconds duration)
{
    co_await QCoro::sleepFor(duration);
}

namespace clock_source {

namespace {
SystemClock &systemClock()
{
    static SystemClock c;
    return c;
}
IClock *&installed()
{
    static IClock *c = nullptr;
    return c;
}
} // namespace

IClock &current()
{
    return installed() ? *installed() : systemClock();
}

void set(IClock *clock)
{
    installed() = clock;
}

} // namespace clock_source
