#pragma once

#include <functional>

// Runs the event loop until the condition holds or the time is up, and says whether it holds.
// QTest::qWaitFor naps 10 ms after every look; this sleeps in the event loop instead and looks again
// after each event, so a condition that a reply, a timer or a signal makes true is seen at once.
[[nodiscard]] bool waitUntil(const std::function<bool()> &condition, int timeoutMs = 5000);

// Whether every request of the server client has had its answer (or failed).
bool isNetworkIdle();
// Waits until it is, so that a request an action started is recorded by the back office before a
// test looks for it, or for its absence.
[[nodiscard]] bool waitNetworkIdle(int timeoutMs = 10000);
