#pragma once

// A signed-in station whose home controller has read the open working day and cashier shift of the
// back office, and helpers to wait for what the working-period controllers post.

#include "core/app/registry.h"
#include "core/controllers/cash_drawer_controllers/pending_order_controller.h"
#include "core/controllers/home_controllers/home_routes.h"
#include "core/controllers/sale_controllers/sale_controller.h"
#include "core/models/uuid.h"
#include "home/home_fixture.h"

#include <QCoroTask>
#include <algorithm>
#include <cmath>
#include <functional>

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

// The cashier pays the pending bill `id` from the pending orders' list, as the list opens it: the sale screen, a quick
// payment in cash, and the sale screen left again. `sayYes` answers the quick payment's question on a screen of
// widgets; without it the fake screen answers yes. What was paid; 0 when the list does not hold the bill or the server
// does not hold it paid.
inline double payFromPendingList(Station &station, const QString &id, const std::function<void()> &sayYes = {})
{
    PendingOrderController *pending = Registry::instance().find<PendingOrderController>();
    if (!pending)
        return 0;
    const auto &bills = pending->saleList();
    const auto bill = std::find_if(bills.begin(), bills.end(), [&id](const SaleModel &s) { return s.id == id; });
    if (bill == bills.end())
        return 0;
    App::makeOrderUser = App::currentUser;
    App::makeOrderUserName = App::currentUser.username.value_or(QString());
    pending->onPendingOrderPressed(false, *bill);
    SaleController *sale = Registry::instance().put<SaleController>();
    if (!QTest::qWaitFor([sale] { return !sale->isLoading(); }, 10000))
        return 0;
    const double total = sale->sale().get_total_amount();
    station.fakeUi().confirmAnswer = FakeUi::ConfirmAnswer::Yes;
    QCoro::waitFor(sale->onQuickPaymentPressed());
    if (sayYes)
        sayYes();
    const bool paid = QTest::qWaitFor(
        [&] {
            const std::optional<Json> stored = station.bo->store().findById(QStringLiteral("Sale"), id);
            return stored && stored->value("is_closed", Json(false)) == Json(true);
        },
        10000);
    // The sale screen goes on to its next bill; a page that reads every second may be open under it.
    if (!paid || !QTest::qWaitFor([sale] { return !sale->isLoading(); }, 10000))
        return 0;
    station.fakeUi().confirmAnswer = FakeUi::ConfirmAnswer::Leave;
    Registry::instance().remove<SaleController>();
    // A bill of a table leaves the sale screen by itself once paid.
    if (ui_port::get().currentRoute() == home_routes::sale)
        ui_port::get().back();
    return total;
}

inline double number(const Json &j, const char *key)
{
    const auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<double>() : std::nan("");
}

} // namespace period_fixture
