#pragma once

// One pass of the table plan's loop over the sale list (a pass that finds the shift closed leaves the plan and its
// pages), then the loop stopped and what the pass started settled.

#include "core/controllers/table_plan_controllers/table_plan_controller.h"
#include "sale/sale_fixture.h"

#include <QPointer>
#include <QTest>

namespace plan_loop {

inline bool onePass(TablePlanController *plan, sale_fixture::SaleStation &station)
{
    QPointer<TablePlanController> alive(plan);
    int passes = 0;
    const auto pass = QObject::connect(plan, &TablePlanController::streamSaleListEvent, plan, [&passes] { ++passes; });
    plan->streamSaleList();
    const bool read = QTest::qWaitFor([&] { return passes >= 1; }, 10000);
    if (alive) {
        alive->cancelStreamSaleList();
        QObject::disconnect(pass);
    }
    return read && QTest::qWaitFor([&] { return !alive || !alive->isStreamRunning(); }, 10000) && station.settle();
}

} // namespace plan_loop
