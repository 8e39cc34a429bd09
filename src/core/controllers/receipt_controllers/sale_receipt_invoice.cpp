/*
 * Turns a sale into the rows and strings an invoice displays, with no drawing of its own. Each
 * function takes the sale or one of its lines and can be called alone, and the `wide` flag picks
 * between the two layouts where they differ. Amounts come from the sale's own getters and pass
 * through App's formatters, so the results are text and not meant for further arithmetic. Two
 * calls also change the sale they are given, although it is const: sortLines reorders its lines
 * and the wide totalRows stores the summed discount.
 */
#include "core/controllers/receipt_controllers/sale_receipt_invoice.h"

#include "core/app/app.h"
#include "core/app/money_precision.h"
#include "core/languages/language.h"
#include "core/models/optional_values.h"

#include <algorithm>

namespace sale_receipt_invoice {

namespace {

using optional_values::text;

bool isPercent(const std::optional<QString> &type)
{
    // A missing type compares unequal, so it is treated as an amount; the match is case-sensitive.
    return type == QStringLiteral("Percent");
}

TotalRow row(const QString &key, const QString &label, const QString &value, bool red = false)
{
    return TotalRow { key, label, value, red };
}

TotalRow taxRow(const QString &key, const std::optional<QString> &name, double rate, double amount)
{
    // The rate is a fraction and percentFormat gets it times 100: 0.1 is passed as 10. A missing
    // name leaves a blank before the bracket.
    return row(key,
        name.value_or(QStringLiteral(" ")) + QStringLiteral(" (") + App::percentFormat(rate * 100)
            + QStringLiteral(")"),
        App::mainCurrencyFormat(amount));
}

} // namespace

std::vector<SaleProductModel> &sortLines(const SaleModel &sale)
{
    // The getter hands out a mutable reference from a const sale, so the new order stays in the
    // sale and later readers of its lines see it.
    std::vector<SaleProductModel> &lines = sale.get_sale_products();
    std::stable_sort(lines.begin(), lines.end(), [](const SaleProductModel &a, const SaleProductModel &b) {
        // A missing status counts as 0: lines with statuses 2, missing and 1 come out as missing,
        // 1, 2.
        return a.status_id.value_or(0) < b.status_id.value_or(0);
    });
    return lines;
}

std::vector<InformationRow> informationRows(const SaleModel &sale)
{
    using Link = InformationRow::Link;
    std::vector<InformationRow> rows;
    auto add = [&rows](const QString &key, const QString &value, Link link = Link::None) {
        // The key serves both as the row's identity and as the translation key of its label.
        rows.push_back({ key, translate(key), value, link });
    };
    // A sale without a closing date shows the day it was created.
    add(QStringLiteral("invoice_date"), App::dateFormat(sale.closed_date ? sale.closed_date : sale.created_date));
    add(QStringLiteral("station"), text(sale.station_name_en));
    add(QStringLiteral("cash_drawer"), text(sale.cash_drawer_name));
    // The link marks which report the row leads to; rows added without one keep Link::None.
    add(QStringLiteral("working_day_no"), text(sale.working_day_number), Link::WorkingDay);
    add(QStringLiteral("cashier_shift_no"), text(sale.cashier_shift_number), Link::CashierShift);
    add(QStringLiteral("dining_option"), text(sale.sale_type));
    // From here on a row appears only when it has something to show, while the rows above are
    // listed even when blank.
    if (!text(sale.table_name).isEmpty())
        add(QStringLiteral("table"), text(sale.table_name));
    if (!text(sale.sale_seat).isEmpty())
        add(QStringLiteral("seat_number"), text(sale.sale_seat));
    // The test above 0 also guards the dereference, since a missing count reads as 0.
    if (sale.guest_cover.value_or(0) > 0)
        add(QStringLiteral("guest_cover"), QString::number(*sale.guest_cover));
    return rows;
}

std::vector<TotalRow> totalRows(const SaleModel &sale, bool wide)
{
    std::vector<TotalRow> rows;
    rows.push_back(row(QStringLiteral("total_quantity"), translate(QStringLiteral("total_quantity")),
        App::numberFormat(sale.get_total_quantity())));
    rows.push_back(row(QStringLiteral("sub_total"), translate(QStringLiteral("sub_total")),
        App::mainCurrencyFormat(sale.get_sub_total())));

    const double itemsDiscount = sale.get_sale_product_discount_amount();
    const double billDiscount = sale.get_sale_discount_amount();
    if (itemsDiscount != 0)
        rows.push_back(row(QStringLiteral("items_discount"), translate(QStringLiteral("items_discount")),
            App::mainCurrencyFormat(itemsDiscount)));
    if (billDiscount != 0) {
        QString label = translate(QStringLiteral("bill_discount"));
        // The discount value is already in percent and is passed as it stands, 10 for 10%, unlike
        // the tax rates, which are multiplied by 100.
        if (isPercent(sale.sale_discount_type) && sale.sale_discount_value > 0)
            label += QStringLiteral(" (") + App::percentFormat(sale.sale_discount_value) + QStringLiteral(")");
        rows.push_back(row(QStringLiteral("bill_discount"), label, App::mainCurrencyFormat(billDiscount)));
    }
    const double totalDiscount = billDiscount + itemsDiscount;
    // With items 5 and bill 0 the sum would only repeat the row above, so the narrow invoice
    // leaves it out; the wide one shows 5. With 5 and 3 both show 8.
    bool showTotalDiscount = itemsDiscount != 0 && billDiscount != 0;
    if (wide) {
        // Stored even when the sum is 0, so no earlier value remains in the sale.
        sale.total_discount_amount = totalDiscount;
        showTotalDiscount = totalDiscount != 0;
    }
    if (showTotalDiscount)
        rows.push_back(row(QStringLiteral("total_discount"), translate(QStringLiteral("total_discount")),
            App::mainCurrencyFormat(totalDiscount)));

    // Only the tax names come from the app's current rule; rates and amounts are the sale's own. A
    // tax whose amount is 0 gets no row.
    const TaxRuleModel &rule = App::taxRule;
    if (const double a = sale.get_tax_1_amount(); a != 0)
        rows.push_back(taxRow(QStringLiteral("tax_1"), rule.tax_1_name, sale.get_tax_1_rate(), a));
    if (const double a = sale.get_tax_2_amount(); a != 0)
        rows.push_back(taxRow(QStringLiteral("tax_2"), rule.tax_2_name, sale.get_tax_2_rate(), a));
    if (const double a = sale.get_tax_3_amount(); a != 0)
        rows.push_back(taxRow(QStringLiteral("tax_3"), rule.tax_3_name, sale.get_tax_3_rate(), a));

    const double coupon = sale.couponAmount();
    // The coupon is the one red row, and its minus sign is put in front of the formatted positive
    // amount.
    if (coupon > 0)
        rows.push_back(row(QStringLiteral("coupon"),
            translate(QStringLiteral("coupon")) + QStringLiteral(": #")
                + App::getValueCouponCodeFormat(sale.coupon_number),
            QStringLiteral("- ") + App::mainCurrencyFormat(coupon), true));

    rows.push_back(row(QStringLiteral("grand_total"), translate(QStringLiteral("grand_total")),
        App::mainCurrencyFormat(sale.get_total_amount())));
    return rows;
}

PaymentRows paymentRows(const SaleModel &sale, bool wide)
{
    PaymentRows out;
    std::vector<PaymentDataModel> entries;
    try {
        entries = sale.payment_datas();
    } catch (const JsonError &) {
        // Returned before anything is filled in: no entries, divider, total or change.
        return out;
    }
    // Entries can carry different symbols and formats, so the sums use the base amounts, which are
    // shown in the main currency.
    double baseSum = 0;
    double baseFeeSum = 0;
    for (const PaymentDataModel &e : entries) {
        std::optional<QString> format = e.format;
        if (!wide && !format)
            format = QStringLiteral("#,###,##0.####");
        const QString symbol = text(e.symbol);
        const double fee = e.payment_fee_amount.value_or(0);
        QString label = App::textTranslate(e.payment_type_name_en, e.payment_type_name_kh);
        if (fee > 0)
            label += QStringLiteral(" (") + translate(QStringLiteral("fee")) + QLatin1Char(' ') + symbol
                + QLatin1Char(' ') + App::numberFormat(fee, format) + QStringLiteral(" )");
        // The amount shown includes the fee: 100 paid with a fee of 2 reads 102, and the label
        // names the 2.
        out.entries.push_back(row(QStringLiteral("payment"), label,
            symbol + QLatin1Char(' ') + App::numberFormat(e.payment_amount.value_or(0) + fee, format)));
        // The fee is part of baseSum; baseFeeSum keeps it apart only for the label of the total.
        // Base amounts 10 with fee 0.5 and 20 without give 30.5, labelled with a fee of 0.5.
        baseSum += e.base_payment_amount.value_or(0) + e.base_payment_fee_amount.value_or(0);
        baseFeeSum += e.base_payment_fee_amount.value_or(0);
    }
    // A single entry is its own total, so the divider and the total row need at least two.
    if (entries.size() >= 2) {
        out.hasDivider = true;
        QString label = translate(QStringLiteral("total_payment_receive"));
        if (baseFeeSum > 0)
            label += QStringLiteral(" (") + translate(QStringLiteral("fee")) + QLatin1Char(' ')
                + App::mainCurrencyFormat(baseFeeSum) + QStringLiteral(")");
        out.total = row(QStringLiteral("total_payment_receive"), label, App::mainCurrencyFormat(baseSum));
    }
    // The change is read from the first entry alone, and the row is left out unless it is above 0.
    if (!entries.empty() && entries.front().change_amount.value_or(0) > 0)
        out.change = row(QStringLiteral("changed_amount"), translate(QStringLiteral("changed_amount")),
            App::mainCurrencyFormat(*entries.front().change_amount));
    return out;
}

QString balanceDue(const SaleModel &sale, bool wide)
{
    // The shown grand total less what the bill holds, as shown: the amount due its payment page asks for (a rounding
    // past the total shows below 0 on the narrow receipt).
    const double total = sale.get_total_amount();
    // Total less balance is the part already covered: total 50 and balance 20 give 30, and the
    // helper then works out the difference between 50 and 30.
    const double balance = money_precision::shownDifferenceInMain(total, total - sale.get_balance());
    return App::mainCurrencyFormat(wide && balance < 0 ? 0.0 : balance);
}

QString customerText(const SaleModel &sale)
{
    if (!sale.customer)
        return translate(QStringLiteral("general_customer"));
    // The code is taken from the sale itself, the name from the customer record.
    return text(sale.customer_code) + QStringLiteral(" - ") + sale.customer->getCustomerName();
}

QString customerPhone(const SaleModel &sale)
{
    return sale.customer ? sale.customer->phone() : QString();
}

QStringList footerLines(const SaleModel &sale)
{
    QStringList lines;
    if (!text(sale.created_by).isEmpty())
        lines << translate(QStringLiteral("created_by_on"),
            { { QStringLiteral("by"), text(sale.created_by) },
                { QStringLiteral("on"), App::dateTimeFormat(sale.created_date) } });
    // This line depends on the closed flag, not on a name as the other two do, so a closing name
    // on a sale that is not closed stays hidden.
    if (sale.is_closed.value_or(false))
        lines << translate(QStringLiteral("closed_by_on_sale_receipt"),
            { { QStringLiteral("by"), text(sale.closed_by) },
                { QStringLiteral("on"), App::dateTimeFormat(sale.closed_date) } });
    if (!text(sale.last_modified_by).isEmpty())
        lines << translate(QStringLiteral("last_modified_by_on"),
            { { QStringLiteral("by"), text(sale.last_modified_by) },
                { QStringLiteral("on"), App::dateTimeFormat(sale.last_modified_date) } });
    return lines;
}

QString lineName(const SaleProductModel &line, bool wide)
{
    // The wide name ends in a blank that separates it from the bracket: "Tea (Large)" when wide,
    // "Tea(Large)" when narrow.
    QString name = wide ? text(line.product_name_en) + QLatin1Char(' ')
                        : App::textTranslate(line.product_name_en, line.product_name_kh);
    const QString portion = text(line.portion_name);
    // A line without a portion reads like a "Normal" one rather than with empty brackets.
    if (!portion.isEmpty() && portion != QStringLiteral("Normal"))
        name += QStringLiteral("(") + portion + QStringLiteral(")");
    return name;
}

QString lineDiscount(const SaleProductModel &line)
{
    // The computed amount is tested, not the entered value, so a discount that comes to 0 shows
    // nothing.
    if (line.get_sale_product_discount_amount() == 0)
        return QString();
    return isPercent(line.sale_product_discount_type) ? App::percentFormat(line.sale_product_discount_value)
                                                      : App::mainCurrencyFormat(line.sale_product_discount_value);
}

QString lineAmount(const SaleProductModel &line)
{
    // A sub-total of 12 with a line discount of 2 shows 10.
    return App::mainCurrencyFormat(line.get_sub_total() - line.get_sale_product_discount_amount());
}

QStringList modifierLines(const SaleProductModel &line)
{
    QStringList out;
    // The modifiers are optional, and a line without them gives an empty list.
    if (!line.sale_product_modifiers)
        return out;
    for (const SaleProductModifierModel &m : *line.sale_product_modifiers)
        out << QStringLiteral("- ") + text(m.modifier_name) + QStringLiteral(" (") + App::mainCurrencyFormat(m.price)
                + QStringLiteral(")");
    return out;
}

QStringList parkLines(const SaleProductModel &line)
{
    // A missing flag counts as not parked, and a note or expiry on such a line is not shown.
    if (!line.is_park.value_or(false))
        return {};
    // No-break spaces round the colon: a narrow column wraps the label, never its value away from it.
    const QString colon = QStringLiteral("\u00A0:\u00A0");
    QStringList out;
    if (!text(line.park_note).isEmpty())
        out << translate(QStringLiteral("park")) + colon + text(line.park_note);
    // An expiry never set is not shown as today's.
    if (line.park_expired_date)
        out << translate(QStringLiteral("expiry_on_date")) + colon + App::dateFormat(*line.park_expired_date);
    return out;
}

QStringList noteLines(const SaleProductModel &line, bool wide)
{
    QStringList out;
    // The prefixes here are fixed text, not translation keys, so they read the same in every
    // interface language.
    if (!text(line.note).isEmpty())
        out << QStringLiteral("Note: ") + text(line.note);
    if (!text(line.deleted_note).isEmpty())
        out << QStringLiteral("Deleted Note: ") + text(line.deleted_note);
    if (wide && !text(line.discount_note).isEmpty())
        out << QStringLiteral("Discount Note: ") + text(line.discount_note);
    return out;
}

} // namespace sale_receipt_invoice
