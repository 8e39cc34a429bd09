/*
 * Narrows the sale read to parked, unredeemed lines with a filter nested in the expand; loadSale()
 * does the reading and sendParkSlip() the reprint.
 */
#include "core/controllers/park_item_controllers/park_item_detail_controller.h"

QCoro::Task<void> ParkItemDetailController::onInitPark(QString saleId)
{
    return loadSale(std::move(saleId),
        QStringLiteral("sale_products($filter=is_park eq true and redeem_sale_product_id eq null),"
                       "customer($select=customer_name_en,customer_name_kh,phone_1,phone_2,status)"));
}

QCoro::Task<void> ParkItemDetailController::_onPrintParkSlip(QString note)
{
    sendParkSlip(note);
    co_return;
}
