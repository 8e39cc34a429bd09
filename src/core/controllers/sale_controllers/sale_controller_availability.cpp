// Which bill and line actions the sale screens offer and enable. Every getter
// reads the controller's state at the moment of the call; "printed" is the
// bill's is_print_invoice being true.

#include "core/controllers/sale_controllers/sale_controller.h"

#include "core/app/app.h"

namespace {

// A setting counts as on only when its text is exactly "1"; "0", "true" or a missing value all
// read as off.
bool isOn(int settingId)
{
    return App::settingValue(settingId) == QStringLiteral("1");
}

// A line without a status id is looked up as status 0. The result can be empty, so callers test it
// before reading a permission from it, and treat an empty one as no permission.
std::optional<SaleProductStatusModel> statusOf(const SaleProductModel &line)
{
    return App::getSaleProductStatus(line.status_id.value_or(0));
}

// Scans the loaded product list from the front and returns the first match, or null when the id is
// not there. The pointer aims into App::productList itself, so use it at once and don't keep it
// across anything that may change that list.
const ProductModel *productOf(const SaleProductModel &line)
{
    const int id = line.product_id.value_or(0);
    for (const ProductModel &p : App::productList) {
        if (p.id == id)
            return &p;
    }
    return nullptr;
}

bool isTip(const SaleProductModel &line)
{
    // A tip product id of 0 means no tip product is set up. Without the second test, a line with
    // no product id, also read as 0, would pass for a tip.
    return line.product_id.value_or(0) == App::tipProductId() && App::tipProductId() != 0;
}

} // namespace

bool SaleController::isInvoicePrinted() const
{
    return sale().is_print_invoice == true;
}

bool SaleController::getIsCheckInTable() const
{
    return App::systemHasFeature(QStringLiteral("CHIO")) && table().require_check_in == true;
}

bool SaleController::isCanVoidItem() const
{
    const auto &line = selectedSaleProduct();
    if (!line)
        return false;
    // The time-charge product's id, read as a whole number; a text that is none names no product.
    bool isNumber = false;
    // toInt gives 0 for unreadable text, the same value a line without a product id falls back to,
    // so isNumber must be checked before the two are compared. " 12 " is trimmed and names product
    // 12; "abc" leaves isNumber false and the time-charge rule is skipped.
    const int timeCharge = App::settingValue(110).value_or(QStringLiteral("0")).trimmed().toInt(&isNumber);
    // On a check-in table, the time-charge line can no longer be voided once the bill is checked
    // out, whatever its status allows.
    if (isNumber && getIsCheckInTable() && line->product_id.value_or(0) == timeCharge && sale().is_checked_out == true)
        return false;
    const auto status = statusOf(*line);
    return status && status->allow_void_or_cancel_order == true;
}

bool SaleController::isVoidedDisabled() const
{
    const auto &line = selectedSaleProduct();
    // This must come first: a tip stays voidable even on a printed bill and without its status
    // being consulted.
    if (line && isTip(*line))
        return false;
    if (!line || !isCanVoidItem())
        return true;
    return isInvoicePrinted();
}

bool SaleController::isCanChangeQuantity() const
{
    const auto &line = selectedSaleProduct();
    if (!line)
        return false;
    // The right to append has to come from both the line's status and its product, but a gap is
    // treated differently: an unknown status refuses the change, while a product absent from the
    // list does not.
    const auto status = statusOf(*line);
    if (!status || status->allow_append_quantity != true)
        return false;
    if (line->is_time_charge == true)
        return false;
    if (const ProductModel *p = productOf(*line); p && p->allow_append_quantity != true)
        return false;
    return true;
}

bool SaleController::isDisableQuantity() const
{
    const auto &line = selectedSaleProduct();
    if (!isCanChangeQuantity() || isInvoicePrinted() || (line && line->is_redeem_park == true))
        return true;
    // A parked line that carries a park_sale_product_id keeps its quantity locked; a parked line
    // without one stays editable if the checks above passed.
    return line && line->is_park == true && line->park_sale_product_id.has_value();
}

bool SaleController::isDisablePrice() const
{
    const auto &line = selectedSaleProduct();
    // Tips are let through before the free, printed and redeemed checks, so their price stays
    // editable in all those states.
    if (line && isTip(*line))
        return false;
    // Only is_allow_change_price equal to false locks the price here, not merely the lack of a
    // true.
    if (!line || line->is_free == true || line->is_allow_change_price == false)
        return true;
    if (isInvoicePrinted())
        return true;
    return line->is_redeem_park == true;
}

// Opposite of isRemoveFreeVisibled, so exactly one of the two actions shows. With no line selected
// this one shows, and isDisableFree keeps it disabled.
bool SaleController::isFreeVisibled() const
{
    const auto &line = selectedSaleProduct();
    return !line || line->is_free != true;
}

bool SaleController::isDisableFree() const
{
    const auto &line = selectedSaleProduct();
    if (!line || line->is_allow_free == false || isInvoicePrinted())
        return true;
    return line->is_redeem_park == true;
}

bool SaleController::isRemoveFreeVisibled() const
{
    const auto &line = selectedSaleProduct();
    return line && line->is_free == true;
}

bool SaleController::isDisableRemoveFree() const
{
    const auto &line = selectedSaleProduct();
    if (!line || isInvoicePrinted())
        return true;
    return line->is_redeem_park == true;
}

bool SaleController::isDisableDiscountOnItem() const
{
    const auto &line = selectedSaleProduct();
    if (!line || line->is_free == true || isInvoicePrinted())
        return true;
    return line->is_redeem_park == true;
}

// With setting 55 on, a parked line shows the remove action and any other line shows this one;
// with it off, neither shows. No selection counts as not parked.
bool SaleController::isVisibledParkItem() const
{
    const auto &line = selectedSaleProduct();
    if (line && line->is_park == true)
        return false;
    return isOn(55);
}

bool SaleController::isDisableParkItem() const
{
    const auto &line = selectedSaleProduct();
    if (!line || isInvoicePrinted() || line->is_park == true)
        return true;
    // A time-charge line cannot be parked, even on an unprinted bill.
    return line->is_time_charge == true;
}

bool SaleController::isVisibledRemoveParkItem() const
{
    const auto &line = selectedSaleProduct();
    return line && line->is_park == true && isOn(55);
}

bool SaleController::isEnableRemoveParkItem() const
{
    const auto &line = selectedSaleProduct();
    if (!line || isInvoicePrinted())
        return false;
    return line->is_park == true;
}

bool SaleController::isCanRedeemItem() const
{
    return !(isOn(55) && sale().is_print_invoice == false);
}

bool SaleController::isCanReOrder() const
{
    const auto &line = selectedSaleProduct();
    if (!line || isInvoicePrinted() || line->is_time_charge == true)
        return true;
    const ProductModel *p = productOf(*line);
    if (!p)
        return false;
    return p->allow_append_quantity != true;
}

// Notes follow the same status permission as quantity changes, allow_append_quantity, but without
// the product and time-charge checks. A line whose status is unknown cannot take a note.
bool SaleController::isNoteItemDisabled() const
{
    const auto &line = selectedSaleProduct();
    if (isInvoicePrinted() || !line)
        return true;
    const auto status = statusOf(*line);
    return !(status && status->allow_append_quantity == true);
}

bool SaleController::isKitchenMessageVisibled() const
{
    return isOn(111) && isSaleSaved() && !isInvoicePrinted();
}

bool SaleController::isDiscountBillDisabled() const
{
    if (getCountSaleProduct() == 0)
        return true;
    return isInvoicePrinted();
}

bool SaleController::isDisablePayment() const
{
    return getCountSaleProduct() == 0;
}

bool SaleController::isAllowPayment() const
{
    // A saved bill on a station that is not an order station is allowed without looking at its
    // lines. Every other case, an unsaved bill or any bill on an order station, needs at least one
    // line and the order station payment permission.
    if (isSaleSaved() && App::currentStation.is_order_station != true)
        return true;
    return getCountSaleProduct() > 0 && App::orderStationAllowPayment();
}

bool SaleController::isAllowQuickPayment() const
{
    return isOn(96) && isAllowPayment();
}

bool SaleController::isDisablePrintBill() const
{
    if (getCountSaleProduct() > 0)
        return false;
    // An empty bill can still be printed if it has been saved; only an empty, unsaved one is
    // refused.
    return !isSaleSaved();
}

bool SaleController::isCheckOutVisibled() const
{
    return isSaleSaved() && getIsCheckInTable();
}

bool SaleController::isNotCheckedOut() const
{
    if (!getIsCheckInTable())
        return true;
    return sale().is_checked_out == true;
}

bool SaleController::canChangeTable() const
{
    if (mergeSale())
        return false;
    return !isInvoicePrinted();
}

// Stricter than canChangeTable: a check-in table also fixes the sale type, though the table itself
// may still be changed.
bool SaleController::canChangeSaleType() const
{
    if (mergeSale())
        return false;
    return !isInvoicePrinted() && !getIsCheckInTable();
}

bool SaleController::getApplyCouponVoucher() const
{
    // A missing voucher amount counts as 0. A bill totalling 20 with no voucher qualifies; once a
    // voucher amount of 5 is on it, it no longer does.
    return App::systemHasFeature(QStringLiteral("CPV")) && sale().temp_total_amount() > 0
        && !(sale().coupon_voucher_amount.value_or(0.0) > 0);
}

bool SaleController::isItemCanDrag() const
{
    return !isInvoicePrinted();
}

bool SaleController::isVisibledSubmitSmallScreen() const
{
    if (isSaleSaved())
        return true;
    return getCountSaleProduct() > 0;
}

// Counts lines, not units: one line with a quantity of 3 adds 1. A bill whose line list is absent
// counts as 0.
int SaleController::getCountSaleProduct() const
{
    return int(sale().sale_products.value_or(std::vector<SaleProductModel> {}).size());
}

std::optional<SaleProductModel> SaleController::getLastSaleProductOrder() const
{
    const auto &line = selectedSaleProduct();
    // lastProduct is a product and line a sale line, hence the comparison of id with product_id.
    // The selected line is returned only while it still holds that last product; selecting a line
    // of another product gives an empty result.
    if (lastProduct && line && lastProduct->id == line->product_id)
        return line;
    return std::nullopt;
}

bool SaleController::isTimeChargeItem() const
{
    const std::optional<SaleProductModel> last = getLastSaleProductOrder();
    const int productId = last ? last->product_id.value_or(0) : 0;
    // Compared as text, so a setting of "12" matches product 12, and a missing setting matches
    // nothing.
    return App::settingValue(110) == QString::number(productId);
}
