/*
 * Supplies the redeem-specific parts of the parked-items list: the read path, the filter, the
 * detail route and the bottom sheet. The paging and the totals run in ParkListController, which is
 * given the kind "redeem" on construction.
 */
#include "core/controllers/park_item_controllers/redeem_controller.h"

#include "core/app/app.h"
#include "core/controllers/park_item_controllers/park_item_routes.h"
#include "core/models/clock.h"

RedeemController::RedeemController() : ParkListController(QStringLiteral("redeem"))
{
}

QString RedeemController::readPath() const
{
    // The comma before the last closing parenthesis is what the server has always been sent.
    return QStringLiteral("SaleProduct?$expand=sale($expand=customer($select=customer_name_en,customer_name_kh,"
                          "phone_1,phone_2),)&$orderby=created_date desc&");
}

// The expiry must lie strictly after the current time, while the working-date range includes both
// its ends. customerCondition() is appended directly, so it has to bring its own leading space and
// "and".
QString RedeemController::getFilter() const
{
    return QStringLiteral("$filter=is_deleted eq false and is_redeem_park eq true and park_expired_date gt ")
        + App::systemDateFormat(clock_source::now()) + QStringLiteral("  and sale/is_deleted eq false")
        + QStringLiteral(" and sale/working_date ge ") + App::systemDateFormat(fromDate())
        + QStringLiteral(" and sale/working_date le ") + App::systemDateFormat(toDate()) + customerCondition();
}

QString RedeemController::detailRoute() const
{
    return park_item_routes::redeemDetailScreen;
}

QString RedeemController::bottomSheet() const
{
    return park_item_routes::redeemBottomSheet;
}
