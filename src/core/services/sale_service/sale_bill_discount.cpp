#include "core/services/sale_service/sale_bill_discount.h"

void spreadBillDiscount(SaleModel &bill, bool clearsCodes)
{
    std::vector<SaleProductModel> &lines = bill.get_sale_products();
    if (bill.get_sale_discount_amount() > 0) {
        const bool percent = bill.sale_discount_type == QStringLiteral("Percent");
        double share = bill.sale_discount_value;
        if (!percent) {
            const double base = bill.get_discountable_amount();
            share = base > 0 ? bill.sale_discount_value / base * 100 : 0.0;
        }
        for (SaleProductModel &line : lines) {
            if (line.get_sale_product_discount_amount() > 0 || line.is_allow_discount != true)
                continue;
            line.sale_product_discount_type = QStringLiteral("Percent");
            line.sale_discount_value = share;
            if (percent) {
                line.discount_note = QStringLiteral("");
                line.discount_code = QStringLiteral("");
            }
        }
        return;
    }
    for (SaleProductModel &line : lines) {
        if (line.get_sale_discount_amount() > 0) {
            line.sale_discount_value = 0;
            line.sale_discount_amount = 0;
            if (clearsCodes) {
                line.discount_code = QStringLiteral("");
                line.discount_note = QStringLiteral("");
            }
        }
    }
}
