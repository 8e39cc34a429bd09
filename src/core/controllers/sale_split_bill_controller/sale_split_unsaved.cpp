/*
 * Works out whether the bill open on the sale screen carries edits that the server's copy lacks,
 * and marks it so the split posts it. The marking coroutine finds that bill among the split's
 * bills, reads the server's copy, and hands both to a comparison that goes from bill fields to
 * lines matched by id. Its wait on the server means the page and its list must be looked up again
 * afterwards. A separate helper copies bill-level terms from one bill onto another.
 */
#include "core/controllers/sale_split_bill_controller/sale_split_unsaved.h"

#include "core/app/app.h"
#include "core/controllers/sale_split_bill_controller/sale_split_bill_controller.h"
#include "core/languages/language.h"
#include "core/models/optional_values.h"
#include "core/models/uuid.h"
#include "core/services/sale_service/sale_coupon.h"
#include "core/writes/post_match.h"
#include "core/writes/sale_save_freshness.h"

#include <QHash>

namespace {

// The server keeps money to the cent: a difference below half a cent is no change.
bool sameAmount(double a, double b)
{
    return post_match::sameAmount(a, b);
}

// An absent amount counts as zero, so a field the server leaves out equals one the page holds as
// 0.
bool sameAmount(const std::optional<double> &a, const std::optional<double> &b)
{
    return sameAmount(a.value_or(0.0), b.value_or(0.0));
}

// Deleted modifiers add neither price nor count. The count is reset here, so the caller needs no
// starting value, but the pointer must not be null.
double shownModifiersWorth(const SaleProductModel &line, int *count)
{
    double sum = 0.0;
    *count = 0;
    for (const SaleProductModifierModel &m :
        line.sale_product_modifiers.value_or(std::vector<SaleProductModifierModel> {})) {
        if (m.is_deleted == true)
            continue;
        ++*count;
        sum += m.price;
    }
    return sum;
}

bool sameAsSavedLine(const SaleProductModel &a, const SaleProductModel &b)
{
    int countA = 0;
    int countB = 0;
    // The sum alone is not enough: one modifier at 2.00 and two at 1.00 both give 2.00, but the
    // counts 1 and 2 differ. The counts are filled by the calls left of &&, so they must be
    // compared after it.
    const bool sameModifiers
        = sameAmount(shownModifiersWorth(a, &countA), shownModifiersWorth(b, &countB)) && countA == countB;
    // The discount type is compared only when a discount is present; a leftover type on a line
    // with no discount is no change.
    const bool ownA = a.sale_product_discount_value > 0;
    const bool ownB = b.sale_product_discount_value > 0;
    return sameModifiers && optional_values::isTrue(a.is_deleted) == optional_values::isTrue(b.is_deleted)
        && sameAmount(a.quantity, b.quantity) && sameAmount(a.price, b.price)
        && optional_values::isTrue(a.is_free) == optional_values::isTrue(b.is_free) && a.portion_id == b.portion_id
        && optional_values::isTrue(a.is_park) == optional_values::isTrue(b.is_park) && ownA == ownB
        && sameAmount(a.sale_product_discount_value, b.sale_product_discount_value)
        && (!ownA
            || optional_values::text(a.sale_product_discount_type)
                == optional_values::text(b.sale_product_discount_type));
}

} // namespace

namespace split_unsaved {

bool differs(const SaleModel &shown, const SaleModel &saved)
{
    const bool billSame = sameAmount(shown.sale_discount_value, saved.sale_discount_value)
        && (shown.sale_discount_value == 0 || shown.sale_discount_type == saved.sale_discount_type)
        && optional_values::text(shown.coupon_voucher_id) == optional_values::text(saved.coupon_voucher_id)
        && sameAmount(shown.coupon_voucher_amount, saved.coupon_voucher_amount)
        && optional_values::isTrue(shown.is_sale_use_tax_1) == optional_values::isTrue(saved.is_sale_use_tax_1)
        && optional_values::isTrue(shown.is_sale_use_tax_2) == optional_values::isTrue(saved.is_sale_use_tax_2)
        && optional_values::isTrue(shown.is_sale_use_tax_3) == optional_values::isTrue(saved.is_sale_use_tax_3)
        && optional_values::text(shown.customer_id) == optional_values::text(saved.customer_id);
    if (!billSame)
        return true;
    // Ids are lowered on both sides, so the same id written in another letter case still finds its
    // line.
    QHash<QString, const SaleProductModel *> savedLines;
    for (const SaleProductModel &line : saved.get_sale_products())
        savedLines.insert(optional_values::text(line.id).toLower(), &line);
    int shownCount = 0;
    for (const SaleProductModel &line : shown.get_sale_products()) {
        const QString id = optional_values::text(line.id).toLower();
        // A line without an id has not been given one by the server, so it is unsaved by itself.
        if (uuid::isEmpty(id))
            return true;
        const SaleProductModel *other = savedLines.value(id);
        if (!other || !sameAsSavedLine(line, *other))
            return true;
        ++shownCount;
    }
    // Catches lines that only the server holds: with two shown lines that both match and three
    // saved ones, 2 != 3 reports a difference.
    return shownCount != int(saved.get_sale_products().size());
}

// The assignments cover bill-level terms only, and the coupon steps run last, on a bill that
// already has the other's discount and taxes.
void refillAsShown(SaleModel &saved, const SaleModel &filled)
{
    saved.sale_discount_type = filled.sale_discount_type;
    saved.sale_discount_value = filled.sale_discount_value;
    saved.discount_code = filled.discount_code;
    saved.discount_note = filled.discount_note;
    // The lines take the taxes of the bill they join: those they were shown with.
    saved.is_sale_use_tax_1 = filled.is_sale_use_tax_1;
    saved.is_sale_use_tax_2 = filled.is_sale_use_tax_2;
    saved.is_sale_use_tax_3 = filled.is_sale_use_tax_3;
    sale_coupon::keepAsShown(saved);
    sale_coupon::takeCoupon(saved, filled);
}

// True lets the split go on, whether or not the bill was marked; false means the page is gone or
// the read failed.
QCoro::Task<bool> takeUnsavedChanges(QPointer<SaleSplitBillController> split)
{
    if (!split)
        co_return false;
    int at = -1;
    const auto &bills = split->bills();
    for (int i = 0; i < int(bills.size()); ++i) {
        if (split->isCurrentBill(bills[size_t(i)]))
            at = i;
    }
    // Nothing to read when no bill here is the current one, when it is already marked, or when it
    // has no server id to read by.
    if (at < 0 || bills[size_t(at)].isUpdated == true
        || uuid::isEmpty(optional_values::text(bills[size_t(at)].sale.id)))
        co_return true;
    // Copied before the wait, because the list may change during it; neither the index nor the
    // reference is used afterwards.
    const SaleModel shown = bills[size_t(at)].sale;
    auto read = sale_freshness::readBillCopy(shown, false);
    const BillRead server = co_await read;
    if (!split)
        co_return false;
    if (server.verdict.kind == SaleFreshness::Kind::ReadFailed) {
        App::error(translate(QStringLiteral("split_bills")), translate(server.verdict.message));
        co_return false;
    }
    // A bill changed or closed elsewhere is left to the reads before the posts, which say so.
    if (!server.verdict.isFresh() || differs(shown, server.bill)) {
        const QString key = shown.id.value_or(QString());
        // The bill is found again by its ids instead of its old position. Both the sale id and the
        // group's own id must match, so another group carrying the same sale id stays unmarked.
        split->bills.update([&key, &shown](std::vector<GroupSaleModel> &all) {
            for (GroupSaleModel &g : all) {
                if (g.sale.id == shown.id && g.generateId.compare(key, Qt::CaseInsensitive) == 0)
                    g.isUpdated = true;
            }
        });
    }
    co_return true;
}

} // namespace split_unsaved
