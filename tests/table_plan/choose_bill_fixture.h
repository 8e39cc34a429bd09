#pragma once

// The bill view of one table opened over the table plan of a signed-in station, with what the back office
// received from it: the bills read one by one and the print requests by action.

#include "core/controllers/table_plan_controllers/table_plan_choose_bill_controller.h"
#include "core/controllers/table_plan_controllers/table_plan_routes.h"
#include "core/languages/language.h"
#include "sale/sale_fixture.h"

namespace choose_bill_fixture {

using namespace sale_fixture;

// A bill as the plan's list read gives it: the stored row without its lines.
inline SaleModel listed(BackOffice &bo, const QString &id)
{
    Json row = bo.store().findById(QStringLiteral("Sale"), id).value();
    row.erase("sale_products");
    return SaleModel::fromJson(row);
}

struct ChooseBillStation
{
    std::unique_ptr<SaleStation> station;
    QPointer<TablePlanController> plan;

    FakeUi &ui() { return station->fakeUi(); }
    BackOffice &bo() { return *station->bo; }

    // A fresh station signed in as this user, on the loaded table plan, with nothing recorded yet.
    bool restart(const QString &user)
    {
        Registry::instance().remove<TablePlanChooseBillController>();
        plan = nullptr;
        station.reset();
        station = std::make_unique<SaleStation>();
        if (!station->startSale(user))
            return false;
        App::isPrintOnLocal = false;
        Language::setCurrent(QStringLiteral("en"));
        App::currentLanguage = QStringLiteral("en");
        plan = Registry::instance().put<TablePlanController>();
        if (!QTest::qWaitFor([this] { return !plan->isLoading(); }, 10000))
            return false;
        Registry::instance().remove<TablePlanChooseBillController>();
        bo().clear();
        ui().reset();
        return true;
    }
    void closeStation()
    {
        Registry::instance().remove<TablePlanChooseBillController>();
        station.reset();
    }

    // The bill view of a table opened over the plan with these bills, with a controller of its own.
    TablePlanChooseBillController *openBills(const TableModel &t, std::vector<SaleModel> sales)
    {
        Registry::instance().remove<TablePlanChooseBillController>();
        plan->selectedTable = t;
        plan->tableSaleList = std::move(sales);
        ui().showDialog(choose_sale_dialog::name, {});
        return Registry::instance().put<TablePlanChooseBillController>();
    }
    QList<Json> printed(const QString &action) const { return station->printed(action); }
    // The bill ids read one by one, in order.
    QStringList billReads() const
    {
        QStringList out;
        for (const auto &r : station->bo->requests()) {
            if (r.path.startsWith(QStringLiteral("Sale(")))
                out.append(r.path.mid(5, 36));
        }
        return out;
    }
};

} // namespace choose_bill_fixture
