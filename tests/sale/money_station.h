#pragma once

// Where every money test starts and ends: the fixture's open bill with no gate in the way of the steps, a driver over
// it (money_driver.h), and the steps of a row as text.

#include "money_driver.h"

#include <memory>

namespace money {

// Opens the fixture's open bill in English, with no PIN, no reason and no permission gate in the way of the steps.
inline bool openWithoutGates(GuardedStation &s)
{
    Language::setCurrent(QStringLiteral("en"));
    if (!s.open())
        return false;
    for (int id : { 30, 31, 33, 34, 38, 39, 40, 41, 42, 43, 67, 68, 73, 74, 83 })
        setSetting(id, QStringLiteral("0"));
    return true;
}

// The open bill without gates, and a driver that puts the store back for each sequence.
inline bool startDriver(GuardedStation &s, std::unique_ptr<Driver> &driver)
{
    if (!openWithoutGates(s))
        return false;
    driver = std::make_unique<Driver>(s);
    driver->restoresStore = true;
    return true;
}

inline void stopDriver(GuardedStation &s, std::unique_ptr<Driver> &driver)
{
    driver->endSplit();
    driver->endPayments();
    driver.reset();
    s.close();
}

// "press 203; qty 3" as its steps.
inline QStringList stepsOf(const QString &text)
{
    QStringList steps;
    for (const QString &step : text.split(u';', Qt::SkipEmptyParts))
        steps << step.trimmed();
    return steps;
}

} // namespace money
