// Applying a chosen discount to a line of the bill.

#include "core/controllers/sale_controllers/sale_controller.h"

#include "core/app/app.h"
#include "core/services/history_service/i_history_service.h"

void SaleController::onDiscountConfirm(std::optional<SaleDiscountSelectedModel> choice,
    std::optional<QString> discountNote, bool isBack, std::optional<int> saleProductIndex)
{
    Q_UNUSED(isBack);
    std::vector<SaleProductModel> &lines = sale.raw().get_sale_products();
    if (!saleProductIndex || *saleProductIndex < 0 || *saleProductIndex >= int(lines.size()))
        return;
    const QString reason = discountNote.value_or(QString());
    SaleProductModel &line = lines[*saleProductIndex];
    const SaleModel &bill = sale();
    if (line.is_allow_discount == true) {
        const double value = choice ? choice->discountValue : 0.0;
        line.sale_product_discount_type = choice ? std::optional<QString>(choice->discountType) : std::nullopt;
        line.sale_discount_value = 0;
        line.discount_code = choice ? std::optional<QString>(choice->discountCode) : std::nullopt;
        line.discount_note = reason;
        line.sale_product_discount_value = value;
        if (value == 0 && bill.sale_discount_value > 0) {
            // Without a discount of its own the line takes its share of the bill
            // discount back.
            line.sale_product_discount_type = QStringLiteral("Percent");
            if (bill.sale_discount_type == QStringLiteral("Percent")) {
                line.sale_discount_value = bill.sale_discount_value;
            } else {
                const double base = bill.get_discountable_amount();
                line.sale_discount_value = base > 0 ? bill.sale_discount_value / base * 100 : 0.0;
            }
        }
    }
    historyService.discountSaveHistory(reason, sale.raw(), &sale.raw().get_sale_products()[*saleProductIndex]);
    sale.refresh();
    refreshSelectedSaleProduct();
    sendSaleToDisplay();
}
