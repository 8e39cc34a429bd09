#pragma once

#include "core/models/clock.h"

#include <memory>

// A clock whose time only moves when told to, or by the waits that code under test asks for.
// A wait completes on the next turn of the event loop after moving the time forward.
class FakeClock : public IClock
{
public:
    explicit FakeClock(DateTime start = DateTime::local(2026, 1, 15, 9, 30));
    ~FakeClock() override;

    DateTime now() const override { return m_now; }
    QCoro::Task<void> sleep(std::chrono::milliseconds duration) override;

    void set(DateTime t) { m_now = t; }
    void advance(std::chrono::milliseconds d) { m_now = m_now.addMSecs(d.count()); }
    int sleeps() const { return m_sleeps; }
    // Waits asked for that have not ended yet: none left means everything waiting on the clock has run on.
    int pendingSleeps() const { return *m_pending; }

private:
    DateTime m_now;
    int m_sleeps = 0;
    std::shared_ptr<int> m_pending = std::make_shared<int>(0); // shared: a wait may end after the clock
};

// Installs the clock for the scope of a test.
class ScopedClock
{
public:
    explicit ScopedClock(IClock *c) { clock_source::set(c); }
    ~ScopedClock() { clock_source::set(nullptr); }
};
