#pragma once

// A signed-in station whose home controller has read the open working day and cashier shift of the
// back office, and helpers to wait for what the working-period controllers post.

#include "core/app/registry.h"
#include "core/models/uuid.h"
#include "home/home_fixture.h"

#include <QCoroTask>
#include <cmath>

#define JCOMPARE(actual, expected)                                                                                     \
    QCOMPARE(QString::fromStdString(Json(actual).dump()), QString::fromStdString(Json(expected).dump()))

namespace period_fixture {

using namespace home_fixture;

// Runs a task to its end.
template <class T> T wait(QCoro::Task<T> task)
{
    return QCoro::waitFor(std::move(task));
}
inline void wait(QCoro::Task<void> task)
{
    QCoro::waitFor(std::move(task));
}

// The home controller reads the open day and shift into App, as its status loop does.
inline bool readOpenPeriod(Station &station)
{
    HomeController *home = station.home();
    wait(home->onInitState());
    return QTest::qWaitFor([&] { return station.app->backgroundWork() == 0; }, 10000);
}

// Closes the fixture's open day and shift, so the station has none.
inline void closeFixturePeriod(BackOffice &bo)
{
    for (const char *entity : { "WorkingDay", "CashierShift" }) {
        for (Json &row : bo.collection(QLatin1String(entity)))
            row["is_closed"] = true;
    }
}

// The bodies posted to a path, in order.
inline QList<Json> posted(const BackOffice &bo, const QString &path)
{
    QList<Json> out;
    for (const auto &r : bo.requestsTo(path))
        out << r.json();
    return out;
}

// Every history entry posted so far with this title.
inline QList<Json> histories(const BackOffice &bo, const QString &title)
{
    QList<Json> out;
    for (const auto &r : bo.requestsTo(QStringLiteral("History/Save"))) {
        const Json body = r.json();
        if (body.is_object() && body.value("title", Json()) == Json(title.toStdString()))
            out << body;
    }
    return out;
}

inline double number(const Json &j, const char *key)
{
    const auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<double>() : std::nan("");
}

} // namespace period_fixture
