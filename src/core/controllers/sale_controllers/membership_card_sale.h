#pragma once

#include "core/models/sale_models/sale_discount_selected_model.h"

#include <QString>
#include <optional>

struct SaleModel;
struct CustomerCardModel;

// What the membership-card dialog needs of the sale controller of the open bill: its barcode switch,
// its discount step and the bill. The sale controller implements it and installs itself while it lives.
class IMembershipCardSale
{
public:
    virtual ~IMembershipCardSale() = default;

    // The sale screen's own barcode switch (SaleController.isScanEnabled).
    virtual bool isScanEnabled() const = 0;
    virtual void setScanEnabled(bool on) = 0;
    // SaleController.onDiscountConfirm with isBack true: applies the discount to the whole bill with the
    // note, redraws the bill, records its history and closes the dialog. False when the sale refused it
    // (the dialog stays open and the bill unchanged).
    virtual bool onDiscountConfirm(
        const SaleDiscountSelectedModel &discount, const std::optional<QString> &discountNote)
        = 0;
    // The open bill, edited in place; refreshSale redraws it.
    virtual SaleModel &sale() = 0;
    virtual void refreshSale() = 0;
};

namespace membership_card_sale {
// The installed sale side, or nullptr while no bill is open.
IMembershipCardSale *get();
// The sale controller installs itself when it starts and nullptr when it closes; tests install a fake.
void install(IMembershipCardSale *sale);
// The discount a card gives: its type ("Percent" when missing) and value on the whole bill.
SaleDiscountSelectedModel discountOf(const CustomerCardModel &card);
// Once the card's discount is applied: the bill carries "MSC_" and the card's code, and the card's holder.
void stampOnBill(SaleModel &bill, const CustomerCardModel &card);
// Asked before the card's discount is applied: a card of another holder would take the bill's customer away from a
// charge it owes (bill_customer.h). Shows why and answers true when it would.
bool refusesHolder(const SaleModel &bill, const CustomerCardModel &card);
} // namespace membership_card_sale
