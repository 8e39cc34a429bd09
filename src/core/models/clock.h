#pragma once

#include "core/models/date_time.h"

#include <QCoroTask>
#include <chrono>
#include <memory>

// Time as the terminal sees it. Everything that reads the time or waits goes through the current
// clock so that tests can fix the time and run loops without real waiting.
class IClock
{
public:
    virtual ~IClock() = default;
    virtual DateTime now() const = 0; // local time
    virtual QCoro::Task<void> sleep(std::chrono::milliseconds duration) = 0;
};

class SystemClock : public IClock
{
public:
    DateTime now() const override;
    QCoro::Task<void> sleep(std::chrono::milliseconds duration) override;
};

namespace clock_source {
IClock &current();
// Installs a clock (tests); nullptr restores the system clock. The caller keeps ownership.
void set(IClock *clock);
inline DateTime now() { return current().now(); }
} // namespace clock_source
