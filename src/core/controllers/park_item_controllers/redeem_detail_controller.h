#pragma once

#include "core/controllers/park_item_controllers/park_sale_detail_controller.h"

// The detail of the sale that redeemed parked lines: the sale with only those lines. Its reprint offers
// the park-item receipt or the sale receipt (setting 82, for a sale with a parked line) and prints the
// receipt in the layout of setting 18, chosen when there are several.
class RedeemDetailController : public ParkSaleDetailController
{
    Q_OBJECT
public:
    // Empty until the first successful read.
    Observable<std::optional<SaleModel>> sale;

    QCoro::Task<void> onInitRedeem(QString saleId);
    QCoro::Task<void> _onPrintProcess(QString note);
    QCoro::Task<void> _onPrintParkSlip(QString note);
    QCoro::Task<void> onPrintBillPressed(QString note);

    SaleModel currentSale() const override { return sale().value_or(SaleModel {}); }

protected:
    void takeSale(SaleModel loaded) override { sale = std::move(loaded); }
    QCoro::Task<void> printWithNote(QString note) override { return _onPrintProcess(std::move(note)); }
};
