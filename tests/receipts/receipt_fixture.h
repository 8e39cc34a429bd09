#pragma once

// A signed-in station in the fixture's open working day (2024-06-01) on a later day (the clock reads
// 2024-06-03, so the working day and today differ), with closed and deleted sales of its drawer, and the
// receipt controllers started on them.

#include "core/app/locator.h"
#include "core/app/registry.h"
#include "core/controllers/receipt_controllers/close_sale_controller.h"
#include "core/controllers/receipt_controllers/void_sale_controller.h"
#include "core/controllers/widget_controllers/refresh_controller.h"
#include "core/services/load_data_service/i_load_data_service.h"
#include "working_period/period_fixture.h"

#include <QCoroTask>

namespace receipt_fixture {

using namespace period_fixture;

inline const QString kDrawer = QStringLiteral("cd000001-0000-4000-8000-000000000001");
inline const QString kOutlet = QStringLiteral("0a000001-0000-4000-8000-000000000001");
inline const QString kSophea = QStringLiteral("c0000001-0000-4000-8000-000000000001");

inline bool startStation(Station &station)
{
    station.clock.set(DateTime::local(2024, 6, 3, 12, 0));
    if (!station.start() || !readOpenPeriod(station))
        return false;
    // The home screen reads the shifts when it opens.
    if (App::shiftList.empty() && !QCoro::waitFor(locator().get<ILoadDataService>().getShiftList()))
        return false;
    if (App::currentWorkingDay.working_date.value_or(DateTime()).toLocal().date() != QDate(2024, 6, 1))
        return false;
    station.bo->clear();
    station.fakeUi().reset();
    return true;
}

// Registers the closed controller as the receipt screen does (which registers the void one) and
// waits for both starts to end.
inline CloseSaleController *startController(Station &station)
{
    CloseSaleController *c = Registry::instance().put<CloseSaleController>();
    if (!c || !c->voidSaleController)
        return nullptr;
    VoidSaleController *v = c->voidSaleController;
    if (!waitUntil([&] { return !c->isLoading() && !v->isLoading() && !v->sortOrderList().empty(); }, 8000)
        || !station.settle())
        return nullptr;
    station.bo->clear();
    station.fakeUi().reset();
    return c;
}

// The decoded targets of the sale reads, in order.
inline QStringList saleReads(const BackOffice &bo)
{
    QStringList out;
    for (const auto &r : bo.requestsTo(QStringLiteral("Sale")))
        out << r.target();
    return out;
}

// The parameters the summary procedure was called with, in order.
inline QStringList summaryParameters(const BackOffice &bo)
{
    QStringList out;
    for (const auto &r : bo.requestsTo(QStringLiteral("GetData"))) {
        const Json body = r.json();
        if (body.value("procedure_name", std::string()) == "sp_get_close_receipt_summary")
            out << QString::fromStdString(body.value("procedure_parameter", std::string()));
    }
    return out;
}

} // namespace receipt_fixture
