// Applying a chosen discount: to the whole bill, to the lines of chosen product groups, or to one line.

#include "core/controllers/sale_controllers/sale_controller.h"

#include "core/app/app.h"
#include "core/app/money_precision.h"
#include "core/languages/language.h"
#include "core/services/history_service/i_history_service.h"
#include "core/services/sale_service/sale_bill_discount.h"

namespace {

const QString kPercent = QStringLiteral("Percent");

bool allowsDiscount(const SaleProductModel &line)
{
    return line.is_allow_discount == true;
}

bool isActive(const SaleProductModel &line)
{
    return line.is_deleted != true;
}

bool hasOwnDiscount(const SaleProductModel &line)
{
    return line.hasOwnDiscount();
}

// The translation key of the reason a discount cannot be applied, or nothing when it fits: a percent lies
// in 0..100 and an amount in 0..the base it is taken from, so no discount raises a bill or takes it below 0.
std::optional<QString> outOfBounds(const QString &type, double value, double base)
{
    const bool percent = type == kPercent;
    if (!(value >= 0) || (percent && !(value <= 100)))
        return QStringLiteral("discount_value_out_of_range");
    // An amount of exactly its base is within it, though the base adds up a hair below (3 x 0.70).
    if (!percent && !money_precision::withinLimitInMain(value, base))
        return QStringLiteral("discount_amount_over_discountable_amount");
    return std::nullopt;
}

// Every active line that may share the bill discount loses its own code and note and takes its share.
void shareBillDiscount(SaleModel &bill)
{
    for (SaleProductModel &line : bill.get_sale_products()) {
        if (!isActive(line) || !allowsDiscount(line) || hasOwnDiscount(line))
            continue;
        line.discount_code = QString();
        line.discount_note = QString();
    }
    bill.spreadBillDiscount();
}

} // namespace

bool SaleController::onDiscountConfirm(std::optional<SaleDiscountSelectedModel> choice,
    std::optional<QString> discountNote, bool isBack, std::optional<int> saleProductIndex)
{
    SaleModel &bill = sale.raw();
    std::vector<SaleProductModel> &lines = bill.get_sale_products();
    const QString reason = discountNote.value_or(QString());
    const double value = choice ? choice->discountValue : 0.0;
    const auto closing = [this, isBack] {
        if (isBack)
            _onDiscountModalClosed();
    };

    SaleProductModel *line = nullptr;
    if (saleProductIndex) {
        if (*saleProductIndex < 0 || *saleProductIndex >= int(lines.size()))
            return false;
        line = &lines[*saleProductIndex];
    }

    // Typed by the cashier or read from a card, a code or a promotion: out of bounds, nothing is applied.
    if (choice && (!line || allowsDiscount(*line))) {
        const double base = line ? line->get_sub_total() : bill.get_discountable_amount();
        if (const std::optional<QString> refusal = outOfBounds(choice->discountType, value, base)) {
            App::warning(translate(line ? QStringLiteral("discount_on_item") : QStringLiteral("discount_on_bill")),
                translate(*refusal));
            return false;
        }
    }

    if (line) {
        if (allowsDiscount(*line)) {
            line->sale_product_discount_type = choice ? std::optional<QString>(choice->discountType) : std::nullopt;
            line->sale_discount_value = 0;
            line->discount_code = choice ? std::optional<QString>(choice->discountCode) : std::nullopt;
            line->discount_note = reason;
            line->sale_product_discount_value = value;
            // Without a discount of its own the line takes its share of the bill discount back.
            if (value == 0 && bill.sale_discount_value > 0)
                bill.spreadBillDiscount();
        }
    } else if (choice && choice->discountValue == 0 && choice->isAllProductGroup) {
        // Nothing on the bill: both levels go from every line that allows a discount.
        bill.sale_discount_value = 0;
        bill.discount_code = QString();
        bill.discount_note = discountNote;
        for (SaleProductModel &l : lines) {
            if (!allowsDiscount(l))
                continue;
            l.sale_discount_value = 0;
            l.sale_product_discount_value = 0;
        }
        redrawGuardedChange();
        closing();
        return true;
    } else if (choice && choice->discountType == kPercent) {
        if (choice->isAllProductGroup) {
            bill.discount_code = choice->discountCode;
            bill.discount_note = reason;
            bill.sale_discount_value = value;
            bill.sale_discount_type = kPercent;
            shareBillDiscount(bill);
        } else if (!choice->productGroupIds.isEmpty()) {
            // Product-group discounts are the lines' own; the bill's fields stay.
            for (const QString &idText : choice->productGroupIds.split(u',')) {
                bool ok = false;
                const int groupId = idText.toInt(&ok);
                if (!ok)
                    continue;
                for (SaleProductModel &l : lines) {
                    if (!isActive(l) || !allowsDiscount(l) || l.product_group_id != groupId)
                        continue;
                    l.sale_discount_value = 0;
                    l.discount_code = choice->discountCode;
                    l.discount_note = reason;
                    l.sale_product_discount_value = value;
                    l.sale_product_discount_type = kPercent;
                }
            }
        } else {
            App::warning(translate(QStringLiteral("discount_on_bill")),
                translate(QStringLiteral("please_select_product_group_to_apply_discount")));
            redrawGuardedChange();
            closing();
            return true;
        }
    } else {
        bill.discount_code = QString();
        bill.discount_note = reason;
        bill.sale_discount_value = value;
        bill.sale_discount_type = QStringLiteral("Amount");
        shareBillDiscount(bill);
    }

    redrawGuardedChange();
    historyService.discountSaveHistory(reason, bill, line);
    closing();
    return true;
}

void SaleController::holdDiscountsWithinBases()
{
    SaleModel &bill = sale.raw();
    // The change is written into the lines: each takes its share of the bill discount as the totals give it.
    if (!bill.holdsSpreadShares())
        bill.spreadBillDiscount();
    const int linesHeld = heldLineDiscounts(bill);
    const bool lineLowered = linesHeld > m_lineDiscountsHeld;
    m_lineDiscountsHeld = linesHeld;
    const bool billHeld = isBillDiscountHeld(bill);
    const bool billLowered = billHeld && !m_billDiscountHeld;
    m_billDiscountHeld = billHeld;
    if ((lineLowered || billLowered) && !m_puttingSaleOnScreen)
        App::warning(translate(QStringLiteral("warning")), translate(QStringLiteral("discount_held_to_its_base")));
}
