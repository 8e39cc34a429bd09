#pragma once

#include "core/controllers/park_item_controllers/park_sale_detail_controller.h"

// The detail of the sale behind a parked line: the sale with only its lines that are parked and not yet
// redeemed. Its reprint sends the park-item receipt again.
class ParkItemDetailController : public ParkSaleDetailController
{
    Q_OBJECT
public:
    Observable<SaleModel> sale;

    QCoro::Task<void> onInitPark(QString saleId);
    QCoro::Task<void> _onPrintParkSlip(QString note);

    SaleModel currentSale() const override { return sale(); }

protected:
    void takeSale(SaleModel loaded) override { sale = std::move(loaded); }
    QCoro::Task<void> printWithNote(QString note) override { return _onPrintParkSlip(std::move(note)); }
};
