#pragma once

// A signed-in station on the fixture's open working day 2024-06-01 (the clock says so too), with the parked
// and redeemed sales of the back office, a totals procedure that answers by tab, and the two list
// controllers started as the page starts them.

#include "core/app/registry.h"
#include "core/controllers/park_item_controllers/park_item_controller.h"
#include "core/controllers/park_item_controllers/redeem_controller.h"
#include "core/controllers/widget_controllers/refresh_controller.h"
#include "working_period/period_fixture.h"

#include <QCoroTask>

namespace park_fixture {

// Adds the parked and redeemed sales to the back office's bills.
inline bool loadParkedSales(BackOffice &bo)
{
    bo.loadParkedSales();
    return true;
}

using namespace period_fixture;

inline const QString kDrawer = QString::fromLatin1(backoffice::kCashDrawerId);
inline const QString kSophea = QStringLiteral("c0000001-0000-4000-8000-000000000001");

inline const QString kParkRead = QStringLiteral(
    "SaleProduct?$expand=sale($expand=customer($select=customer_name_en,customer_name_kh,phone_1,phone_2))"
    "&$orderby=created_date desc&$filter=is_deleted eq false and is_park eq true and redeem_sale_product_id eq "
    "null and sale/closed_cash_drawer_id eq cd000001-0000-4000-8000-000000000001 and sale/working_date ge "
    "2024-06-01 and sale/working_date le 2024-06-01  and sale/is_deleted eq false&$top=20&$skip=0&keyword=");
inline const QString kRedeemRead = QStringLiteral(
    "SaleProduct?$expand=sale($expand=customer($select=customer_name_en,customer_name_kh,phone_1,phone_2),)"
    "&$orderby=created_date desc&$filter=is_deleted eq false and is_redeem_park eq true and park_expired_date gt "
    "2024-06-01  and sale/is_deleted eq false and sale/working_date ge 2024-06-01 and sale/working_date le "
    "2024-06-01&$top=20&$skip=0&keyword=");

// The totals the procedure gives: the park tab's carry an amount, the redeem tab's do not.
inline Json parkTotals()
{
    return Json { { "total_item", 2 }, { "total_amount", 32.0 }, { "total_qty", 7 } };
}
inline Json redeemTotals()
{
    return Json { { "total_item", 1 }, { "total_qty", 1.5 } };
}

inline void answerTotals(BackOffice &bo)
{
    bo.setProcedure(QStringLiteral("sp_get_park_remeed_summary"), [](const QString &parameter) {
        return BackOffice::Reply::json(parameter.endsWith(QStringLiteral("'redeem'")) ? redeemTotals() : parkTotals());
    });
}

// Starts the station on the working day, with the parked sales; print requests go to the server.
inline bool startStation(Station &station, const QString &username = QStringLiteral("admin"))
{
    station.clock.set(DateTime::local(2024, 6, 1, 10, 0));
    if (!station.start(username) || !readOpenPeriod(station))
        return false;
    if (!loadParkedSales(*station.bo))
        return false;
    answerTotals(*station.bo);
    App::isPrintOnLocal = false;
    station.bo->clear();
    station.fakeUi().reset();
    return true;
}

// Creates a list controller as the page does and waits for its start to end.
template <class C> C *startList(Station &station)
{
    C *c = Registry::instance().put<C>();
    if (!waitUntil([&] { return !c->isLoading(); }, 8000) || !station.settle())
        return nullptr;
    return c;
}

// Lets a reload scheduled for a later turn of the event loop start, then waits for it.
inline bool settleScheduled(Station &station)
{
    QCoreApplication::processEvents();
    return station.settle();
}

// Adds a closed sale of the working day with n parked lines, one minute apart.
inline void addParkedLines(BackOffice &bo, int n)
{
    Json sale = *bo.store().findById(QStringLiteral("Sale"), QString::fromLatin1(backoffice::kParkedSaleId));
    sale["id"] = "5b000099-0000-4000-8000-000000000099";
    sale["customer_id"] = nullptr;
    Json line = sale["sale_products"][0];
    sale["sale_products"] = Json::array();
    for (int i = 0; i < n; ++i) {
        line["id"] = QStringLiteral("5c000099-%1-4000-8000-000000000099").arg(i, 4, 10, QLatin1Char('0')).toStdString();
        line["sale_id"] = sale["id"];
        line["created_date"] = QStringLiteral("2024-06-01T07:%1:00.000").arg(i, 2, 10, QLatin1Char('0')).toStdString();
        sale["sale_products"].push_back(line);
    }
    bo.collection(QStringLiteral("Sale")).push_back(sale);
}

inline QStringList targets(const BackOffice &bo, const QString &path)
{
    QStringList out;
    for (const auto &r : bo.requestsTo(path))
        out << r.target();
    return out;
}

// The parameters the totals procedure was called with, in order.
inline QStringList totalsParameters(const BackOffice &bo)
{
    QStringList out;
    for (const auto &r : bo.requestsTo(QStringLiteral("GetData"))) {
        const Json body = r.json();
        if (body.value("procedure_name", std::string()) == "sp_get_park_remeed_summary")
            out << QString::fromStdString(body.value("procedure_parameter", std::string()));
    }
    return out;
}

inline QStringList lineIds(const std::vector<SaleProductModel> &rows)
{
    QStringList out;
    for (const SaleProductModel &r : rows)
        out << r.id.value_or(QString());
    return out;
}

} // namespace park_fixture
