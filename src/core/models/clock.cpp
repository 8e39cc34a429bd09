#include "core/models/clock.h"

#include <QCoroTimer>
#include <QDateTime>
#include <QTimer>

DateTime SystemClock::now() const
{
    return DateTime::fromMSecsSinceEpoch(QDateTime::currentMSecsSinceEpoch());
}

QCoro::Task<void> SystemClock::sleep(std::chrono::milliseconds duration)
{
    // A precise timer: an ordinary one may end a wait up to 5 % early, and the loops count on whole waits.
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    timer.start(duration);
    co_await timer;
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
