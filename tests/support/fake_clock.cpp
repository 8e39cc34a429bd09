/*
 * Moves the fake time at once on each wait, then yields for a real millisecond.
 */
#include "fake_clock.h"

#include <QCoroTimer>

FakeClock::FakeClock(DateTime start)
    : m_now(start)
{
}

FakeClock::~FakeClock()
{
    if (&clock_source::current() == this)
        clock_source::set(nullptr);
}

QCoro::Task<void> FakeClock::sleep(std::chrono::milliseconds duration)
{
    ++m_sleeps;
    advance(duration);
    // The coroutine's own copy keeps the counter alive for the decrement if the clock is gone by
    // then.
    const std::shared_ptr<int> pending = m_pending;
    ++*pending;
    co_await QCoro::sleepFor(std::chrono::milliseconds(1));
    --*pending;
}
