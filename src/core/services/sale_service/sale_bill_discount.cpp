#include "core/services/sale_service/sale_bill_discount.h"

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

bool holdLineDiscounts(SaleModel &bill)
{
    bool lowered = false;
    for (SaleProductModel &line : bill.get_sale_products()) {
        if (!isActive(line) || isPercent(line.sale_product_discount_type))
            continue;
        const double base = line.get_sub_total();
        if (base >= 0 && line.sale_product_discount_value > base) {
            line.sale_product_discount_value = base;
            lowered = true;
        }
    }
    return lowered;
}

bool isBillDiscountHeld(const SaleModel &bill)
{
    return bill.sale_discount_type != QLatin1String("Percent")
        && bill.sale_discount_value > bill.get_discountable_amount();
}

bool dropDiscountsOutOfBounds(SaleModel &bill)
{
    bool dropped = false;
    bool anyActive = false;
    for (SaleProductModel &line : bill.get_sale_products()) {
        if (!isActive(line))
            continue;
        anyActive = true;
        const bool percent = isPercent(line.sale_product_discount_type);
        const double value = line.sale_product_discount_value;
        const double base = line.get_sub_total();
        if (!isValidValue(percent, value) || (!percent && base >= 0 && value > base)) {
            line.sale_product_discount_value = 0;
            dropped = true;
        }
    }
    const bool percent = bill.sale_discount_type == QLatin1String("Percent");
    const double value = bill.sale_discount_value;
    // A new bill has nothing to discount yet: a table's amount waits for the lines and is held to them.
    const bool overBase = !percent && anyActive && value > bill.get_discountable_amount();
    if (!isValidValue(percent, value) || overBase) {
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
    if (part)
        part->sale_product_discount_value = part->is_free == true ? 0.0 : value - keptShare;
}

void joinPart(SaleProductModel &into, const SaleProductModel &part)
{
    into.quantity += part.quantity;
    if (!isPercent(into.sale_product_discount_type) && !isPercent(part.sale_product_discount_type))
        into.sale_product_discount_value += part.sale_product_discount_value;
}
