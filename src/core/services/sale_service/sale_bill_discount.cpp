#include "core/services/sale_service/sale_bill_discount.h"

#include "core/app/money_precision.h"

#include <cmath>

namespace {

bool isPercent(const std::optional<QString> &type)
{
    return type && *type == QLatin1String("Percent");
}

bool isActive(const SaleProductModel &line)
{
    return line.is_deleted != true;
}

// A percent within 0..100, an amount from 0 up; both numbers.
bool isValidValue(bool percent, double value)
{
    return std::isfinite(value) && value >= 0 && (!percent || value <= 100);
}

} // namespace

void spreadBillDiscount(SaleModel &bill, bool clearsCodes)
{
    bill.spreadBillDiscount(clearsCodes);
}

int heldLineDiscounts(const SaleModel &bill)
{
    int held = 0;
    for (const SaleProductModel &line : bill.get_sale_products()) {
        if (!isActive(line) || isPercent(line.sale_product_discount_type))
            continue;
        const double base = line.plainSubTotal();
        if (base >= 0 && !money_precision::withinLimitInMain(line.sale_product_discount_value, base))
            ++held;
    }
    return held;
}

bool isBillDiscountHeld(const SaleModel &bill)
{
    return bill.sale_discount_type != QLatin1String("Percent")
        && !money_precision::withinLimitInMain(bill.sale_discount_value, bill.get_discountable_amount());
}

bool dropDiscountsOutOfBounds(SaleModel &bill)
{
    // Only a value no station saves is dropped: an amount above its base is held by the computation, as on the
    // screen that saved it, so the bill opens at the total it was saved with.
    bool dropped = false;
    for (SaleProductModel &line : bill.get_sale_products()) {
        if (!isActive(line))
            continue;
        if (!isValidValue(isPercent(line.sale_product_discount_type), line.sale_product_discount_value)) {
            line.sale_product_discount_value = 0;
            dropped = true;
        }
    }
    if (!isValidValue(bill.sale_discount_type == QLatin1String("Percent"), bill.sale_discount_value)) {
        bill.sale_discount_value = 0;
        dropped = true;
    }
    return dropped;
}

void shareAmountDiscount(SaleProductModel &kept, SaleProductModel *part, double partQuantity)
{
    const double value = kept.sale_product_discount_value;
    if (isPercent(kept.sale_product_discount_type) || value == 0)
        return;
    const double whole = kept.quantity + partQuantity;
    const double keptShare = whole > 0 ? value * (kept.quantity / whole) : 0.0;
    kept.sale_product_discount_value = keptShare;
    // A free part keeps its share as typed and applies none of it while free: charged again, it is the part it was.
    if (part)
        part->sale_product_discount_value = value - keptShare;
}

void joinPart(SaleProductModel &into, const SaleProductModel &part)
{
    into.quantity += part.quantity;
    if (!isPercent(into.sale_product_discount_type) && !isPercent(part.sale_product_discount_type))
        into.sale_product_discount_value += part.sale_product_discount_value;
}
