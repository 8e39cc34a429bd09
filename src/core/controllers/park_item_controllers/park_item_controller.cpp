/*
 * Supplies the parked-items tab's part of the list read, while the base class builds the whole
 * query, pages through it and loads the totals. readPath() ends in "&" because readQuery() appends
 * getFilter() and then the paging straight after it.
 */
#include "core/controllers/park_item_controllers/park_item_controller.h"

#include "core/app/app.h"
#include "core/controllers/park_item_controllers/park_item_routes.h"

ParkItemController::ParkItemController() : ParkListController(QStringLiteral("park_item"))
{
}

QString ParkItemController::readPath() const
{
    return QStringLiteral("SaleProduct?$expand=sale($expand=customer($select=customer_name_en,customer_name_kh,"
                          "phone_1,phone_2))&$orderby=created_date desc&");
}

QString ParkItemController::getFilter() const
{
    // "ge" and "le" include both ends, so the two dates may be the same. The drawer id stands
    // unquoted here, hence filtersOnDrawer() is true and readQuery() checks the id.
    return QStringLiteral("$filter=is_deleted eq false and is_park eq true and redeem_sale_product_id eq null and "
                          "sale/closed_cash_drawer_id eq ")
        + App::currentStation.cash_drawer_id.value_or(QString()) + QStringLiteral(" and sale/working_date ge ")
        + App::systemDateFormat(fromDate()) + QStringLiteral(" and sale/working_date le ")
        + App::systemDateFormat(toDate()) + QStringLiteral("  and sale/is_deleted eq false") + customerCondition();
}

QString ParkItemController::detailRoute() const
{
    return park_item_routes::parkItemDetailScreen;
}

QString ParkItemController::bottomSheet() const
{
    return park_item_routes::parkItemBottomSheet;
}

void ParkItemController::onCurrentIndexSelected(int index)
{
    title = index != 0 ? QStringLiteral("redeem") : QStringLiteral("park_item");
    currentIndex = index;
}
