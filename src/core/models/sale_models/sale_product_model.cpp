/*
 * Computes the money amounts of one bill line and converts the line to and from JSON. The amounts
 * form a chain: modifiers and price give the sub-total, the line's own discount and its share of
 * the bill discount give the net sale, and taxes 1 to 3 build on those in that order. The getters
 * recompute their part of the chain on each call and store the result in the line, although they
 * are const. amountsWith runs the same chain once without storing anything, and computeAmounts
 * copies its result into the fields before writing. Tax rules and taxable rates come from shared
 * App state, so changing those changes the result for an unchanged line.
 */
#include "core/models/sale_models/sale_product_model.h"

#include "core/models/json_record_writer.h"
#include "core/models/optional_values.h"

#include "core/app/app.h"

#include <cmath>

namespace {
using optional_values::isTrue;
using optional_values::orZero;
using optional_values::withinBase;

// The comparison is exact and case-sensitive. An absent type or any other text means that the
// discount value is a fixed amount.
bool isPercent(const std::optional<QString> &type)
{
    return type && *type == QLatin1String("Percent");
}

// A plain multiplication for any base: a negative sub-total gives a negative share.
double percentOf(double base, double percent)
{
    // The percentage is given in whole points: 10 percent of 20 is 20 * (10 / 100) = 2.
    return orZero(base * (percent / 100));
}
} // namespace

// Price of one unit with its modifiers, before quantity and discounts. It does not look at
// is_free, so a free line still shows its price here while its sub-total is 0.
double SaleProductModel::total_price() const
{
    return price + get_total_modifier_amount();
}

// Refreshes the stored modifier amount from the list and returns it. With modifiers of 1.00 and
// 0.50 and a deleted one of 2.00 the result is 1.50.
double SaleProductModel::get_total_modifier_amount() const
{
    // Without modifiers the line keeps the amount it was read with.
    if (sale_product_modifiers && !sale_product_modifiers->empty()) {
        double sum = 0.0;
        for (const auto &modifier : *sale_product_modifiers) {
            // A list whose modifiers are all deleted still counts as a list: the sum is 0 and
            // replaces the stored amount. Only a missing or empty list keeps it.
            if (!isTrue(modifier.is_deleted))
                sum += modifier.price;
        }
        total_modifier_amount = orZero(sum);
    }
    return total_modifier_amount;
}

// Changes nothing in the line, which lets amountsWith try out a discount on a const line without
// side effects. The rule for modifiers must stay the same as in get_total_modifier_amount, or the
// two routes to the amounts would disagree.
double SaleProductModel::plainSubTotal() const
{
    // Returning before the modifiers are looked at makes them free as well.
    if (isTrue(is_free))
        return 0.0;
    // The modifiers' sum as get_total_modifier_amount gives it, without storing it.
    double unit = price + total_modifier_amount;
    if (sale_product_modifiers && !sale_product_modifiers->empty()) {
        double sum = 0.0;
        for (const auto &modifier : *sale_product_modifiers) {
            if (!isTrue(modifier.is_deleted))
                sum += modifier.price;
        }
        unit = price + orZero(sum);
    }
    // Modifiers are charged per unit: a price of 4.00 with modifiers of 1.50 and a quantity of 2
    // gives 2 * 5.50 = 11.00.
    return orZero(quantity * unit);
}

double SaleProductModel::get_sub_total() const
{
    // plainSubTotal works the modifiers out for itself, so this call is only there to bring the
    // stored total_modifier_amount up to date with the sub-total, on a free line too.
    get_total_modifier_amount();
    sub_total = plainSubTotal();
    return sub_total;
}

// A value of 10 on a sub-total of 20 gives 2 when the type is "Percent" and 10 otherwise. A fixed
// value is for the whole line and is not multiplied by the quantity.
double SaleProductModel::discountOf(double subTotal, double value) const
{
    return isPercent(sale_product_discount_type) ? percentOf(subTotal, value) : orZero(value);
}

// The line's own discount is measured against the full sub-total. It has to be known before the
// bill's share, which may only use what is left.
double SaleProductModel::ownDiscountOf(double subTotal) const
{
    return withinBase(discountOf(subTotal, sale_product_discount_value), subTotal);
}

// Uses the share value and the discount type stored in the line; the longer overload takes both
// from the caller.
double SaleProductModel::shareOf(double subTotal, double ownDiscount) const
{
    return shareOf(subTotal, ownDiscount, sale_discount_value, isPercent(sale_product_discount_type));
}

// The percentage is taken from the full sub-total, not from what the own discount leaves. With a
// sub-total of 20, an own discount of 2 and a share of 10 percent, the share is 2, not 1.8, and it
// is then held against the remaining 18.
double SaleProductModel::shareOf(double subTotal, double ownDiscount, double shareValue, bool sharePercent) const
{
    const double share = sharePercent ? percentOf(subTotal, shareValue) : orZero(shareValue);
    // A negative sub-total skips the limit, so 10 percent of -20 stays -2 and reduces the size of
    // the negative line.
    return subTotal >= 0 ? withinBase(share, subTotal - ownDiscount) : share;
}

bool SaleProductModel::hasOwnDiscount() const
{
    // Judged by the value as given, either type: what it comes to on a free or price-0 line is 0.
    return sale_product_discount_value > 0;
}

// Goes through get_sub_total, so a changed price, quantity or modifier is taken into account
// without any earlier call.
double SaleProductModel::get_sale_product_discount_amount() const
{
    sale_product_discount_amount = ownDiscountOf(get_sub_total());
    return sale_product_discount_amount;
}

double SaleProductModel::get_sale_discount_amount() const
{
    // One discount type for both values: spreading a bill discount sets it to "Percent".
    const double subTotal = get_sub_total();
    // The own discount is worked out afresh instead of read from sale_product_discount_amount,
    // which may still hold a value from before the last change.
    sale_discount_amount = shareOf(subTotal, ownDiscountOf(subTotal));
    return sale_discount_amount;
}

double SaleProductModel::get_total_discount_amount() const
{
    total_discount_amount = orZero(get_sale_product_discount_amount() + get_sale_discount_amount());
    return total_discount_amount;
}

// Sub-total less both discounts: 20 with an own discount of 2 and a share of 2 gives 16. The
// discounts are already refreshed by the call, so no order is asked of the caller.
double SaleProductModel::get_net_sale() const
{
    const double subTotal = get_sub_total();
    net_sale = orZero(subTotal - get_total_discount_amount());
    return net_sale;
}

// Cost is per unit and taxes play no part: a net sale of 16 with a cost of 3 and a quantity of 4
// gives 4. A free line still bears its cost, so a cost of 3 and a quantity of 2 give -6.
double SaleProductModel::get_profit() const
{
    profit = orZero(get_net_sale() - cost * quantity);
    return profit;
}

// Works on the amounts handed in and stores nothing, so the getters and amountsWith can share it.
// With a sub-total of 20, a net sale of 16 and a taxable rate of 0.5 it gives 8 when the tax is
// taken after discount and 10 when it is not.
double SaleProductModel::taxable1Of(double subTotal, double netSale) const
{
    if (!isTrue(is_sale_use_tax_1))
        return 0.0;
    const double t = isTrue(App::taxRule.calc_tax_1_after_discount) ? netSale : subTotal;
    return orZero(t * App::stationTax1TaxableRate);
}

// Needs the finished amount of tax 1, since the rule may tax that as well.
double SaleProductModel::taxable2Of(double subTotal, double netSale, double tax1) const
{
    if (!isTrue(is_sale_use_tax_2))
        return 0.0;
    const TaxRuleModel &rule = App::taxRule;
    const double r2 = App::stationTax2TaxableRate;
    // The taxable rate is applied once, before or after tax 1 is added.
    const bool rateAfterTax1 = isTrue(rule.calc_tax_2_taxable_rate_after_adding_tax_1);
    // The place of the rate matters only when tax 1 is added. Starting from 100 with a rate of 0.5
    // and a tax 1 of 10, applying the rate first gives 50 + 10 = 60, and applying it last gives
    // 110 * 0.5 = 55. Without the addition both give 50.
    double t = isTrue(rule.calc_tax_2_after_discount) ? netSale : subTotal;
    if (!rateAfterTax1)
        t = orZero(t * r2);
    if (isTrue(rule.calc_tax_2_after_adding_tax_1))
        t = orZero(t + tax1);
    if (rateAfterTax1)
        t = orZero(t * r2);
    return t;
}

// Works in two stages, one for tax 1 and one for tax 2, the second starting from the result of the
// first. Both earlier taxes must be final before this is called.
double SaleProductModel::taxable3Of(double subTotal, double netSale, double tax1, double tax2) const
{
    if (!isTrue(is_sale_use_tax_3))
        return 0.0;
    const TaxRuleModel &rule = App::taxRule;
    const double r3 = App::stationTax3TaxableRate;
    // The taxable rate is applied in each of the two stages, as the back office computes it.
    double t = isTrue(rule.calc_tax_3_after_discount) ? netSale : subTotal;

    // First stage. Starting from 100 with a rate of 0.5 and a tax 1 of 10, it gives 60 with the
    // rate applied first and 55 with the rate applied last.
    const bool rateAfterTax1 = isTrue(rule.calc_tax_3_taxable_rate_after_adding_tax_1);
    if (!rateAfterTax1)
        t = orZero(t * r3);
    if (isTrue(rule.calc_tax_3_after_adding_tax_1))
        t = orZero(t + tax1);
    if (rateAfterTax1)
        t = orZero(t * r3);

    // Second stage, with its own switch. A first result of 60 and a tax 2 of 6 give 60 * 0.5 + 6 =
    // 36 with the rate first. With the rate last in both stages it is (55 + 6) * 0.5 = 30.5. Even
    // with neither tax added the rate counts twice: 100 becomes 25.
    const bool rateAfterTax2 = isTrue(rule.calc_tax_3_taxable_rate_after_adding_tax_2);
    if (!rateAfterTax2)
        t = orZero(t * r3);
    if (isTrue(rule.calc_tax_3_after_adding_tax_2))
        t = orZero(t + tax2);
    if (rateAfterTax2)
        t = orZero(t * r3);
    return t;
}

double SaleProductModel::get_tax_1_taxable_amount() const
{
    // Checked here as well as in taxable1Of, so that a line without this tax does not run the
    // sub-total and net sale getters for nothing.
    const bool applies = isTrue(is_sale_use_tax_1);
    tax_1_taxable_amount = applies ? taxable1Of(get_sub_total(), get_net_sale()) : 0.0;
    return tax_1_taxable_amount;
}

double SaleProductModel::get_tax_2_taxable_amount() const
{
    const bool applies = isTrue(is_sale_use_tax_2);
    // The order in which C++ evaluates these arguments is not fixed. That does no harm, because
    // each getter works from the line's inputs and not from what another getter stored.
    tax_2_taxable_amount = applies ? taxable2Of(get_sub_total(), get_net_sale(), get_tax_1_amount()) : 0.0;
    return tax_2_taxable_amount;
}

// Asks for tax 1 and tax 2, and tax 2 may ask for tax 1 again, so this route repeats much of the
// chain. Where several amounts are needed, computeAmounts fills the same fields in one pass.
double SaleProductModel::get_tax_3_taxable_amount() const
{
    const bool applies = isTrue(is_sale_use_tax_3);
    tax_3_taxable_amount
        = applies ? taxable3Of(get_sub_total(), get_net_sale(), get_tax_1_amount(), get_tax_2_amount()) : 0.0;
    return tax_3_taxable_amount;
}

// The tax rate is a fraction, unlike the discount percentages: a taxable amount of 80 at a rate of
// 0.1 gives 8. A rate stored as 10 would give 800.
double SaleProductModel::get_tax_1_amount() const
{
    tax_1_amount = orZero(get_tax_1_taxable_amount() * tax_1_rate);
    return tax_1_amount;
}

double SaleProductModel::get_tax_2_amount() const
{
    tax_2_amount = orZero(get_tax_2_taxable_amount() * tax_2_rate);
    return tax_2_amount;
}

double SaleProductModel::get_tax_3_amount() const
{
    tax_3_amount = orZero(get_tax_3_taxable_amount() * tax_3_rate);
    return tax_3_amount;
}

// Adds the taxes after refreshing each one, so the three stored tax amounts agree with the stored
// total.
double SaleProductModel::get_total_tax_amount() const
{
    const double t1 = get_tax_1_amount();
    const double t2 = get_tax_2_amount();
    const double t3 = get_tax_3_amount();
    total_tax_amount = orZero(t1 + t2 + t3);
    return total_tax_amount;
}

// Taxes are added on top of the net sale: 16 with 1.60 of tax gives 17.60.
double SaleProductModel::get_total_amount() const
{
    const double net = get_net_sale();
    total_amount = orZero(net + get_total_tax_amount());
    return total_amount;
}

// Computes the amounts for a bill share chosen by the caller and leaves the line as it is.
// sharePercent governs the share only; the own discount keeps following the line's type. Without
// taxes the result ends at the profit, and the tax amounts and the total keep the values Amounts
// starts with.
SaleProductModel::Amounts SaleProductModel::amountsWith(double shareValue, bool sharePercent, bool withTaxes) const
{
    // The getters' formulas, each amount computed once from the one before it.
    Amounts a;
    // The order is fixed, as each step reads the one before. For 2 units at 10 without modifier
    // amounts, an own discount of 10 percent and a share of 5 percent, the sub-total is 20, the
    // discounts are 2 and 1, and the net sale is 17. A unit cost of 6 leaves a profit of 5.
    a.subTotal = plainSubTotal();
    a.ownDiscount = ownDiscountOf(a.subTotal);
    a.share = shareOf(a.subTotal, a.ownDiscount, shareValue, sharePercent);
    a.totalDiscount = orZero(a.ownDiscount + a.share);
    a.netSale = orZero(a.subTotal - a.totalDiscount);
    a.profit = orZero(a.netSale - cost * quantity);
    if (!withTaxes)
        return a;
    // Tax 1 has to be finished before the base of tax 2, and both before the base of tax 3,
    // because the rules may add them in.
    a.taxable1 = taxable1Of(a.subTotal, a.netSale);
    a.tax1 = orZero(a.taxable1 * tax_1_rate);
    a.taxable2 = taxable2Of(a.subTotal, a.netSale, a.tax1);
    a.tax2 = orZero(a.taxable2 * tax_2_rate);
    a.taxable3 = taxable3Of(a.subTotal, a.netSale, a.tax1, a.tax2);
    a.tax3 = orZero(a.taxable3 * tax_3_rate);
    a.totalTax = orZero(a.tax1 + a.tax2 + a.tax3);
    a.total = orZero(a.netSale + a.totalTax);
    return a;
}

// Stores in one pass what the getters would store one by one.
void SaleProductModel::computeAmounts(bool withTaxes) const
{
    // amountsWith does not store the modifier amount, so it has to be refreshed separately.
    get_total_modifier_amount();
    const Amounts a = amountsWith(sale_discount_value, isPercent(sale_product_discount_type), withTaxes);
    sub_total = a.subTotal;
    sale_product_discount_amount = a.ownDiscount;
    sale_discount_amount = a.share;
    total_discount_amount = a.totalDiscount;
    net_sale = a.netSale;
    profit = a.profit;
    // Without taxes the stored tax fields and total_amount keep their earlier values and may not
    // match the new net sale.
    if (!withTaxes)
        return;
    tax_1_taxable_amount = a.taxable1;
    tax_1_amount = a.tax1;
    tax_2_taxable_amount = a.taxable2;
    tax_2_amount = a.tax2;
    tax_3_taxable_amount = a.taxable3;
    tax_3_amount = a.tax3;
    total_tax_amount = a.totalTax;
    total_amount = a.total;
}

// The usual portion "Normal" is left out, but both separating spaces stay: "Tea" with portion
// "Large" and modifier "Less ice" reads "Tea Large Less ice", and with "Normal" there are two
// spaces after "Tea".
QString SaleProductModel::product_information() const
{
    const QString portion = (portion_name && *portion_name != QLatin1String("Normal")) ? *portion_name : QString();
    return product_name_en.value_or(QString()) + QLatin1Char(' ') + portion + QLatin1Char(' ')
        + sale_product_modifier_name;
}

// Restores the line as it was written, computed amounts included, without recomputing them. The
// first getter called afterwards replaces the amounts it covers.
SaleProductModel SaleProductModel::fromJson(const Json &j)
{
    json::requireObject(j, "SaleProductModel");
    SaleProductModel m;
    m.generateId = json::optString(j, "generateId");
    m.spQuantity = json::optDouble(j, "spQuantity");
    m.oldSaleId = json::optString(j, "oldSaleId");
    m.groupSplitIndex = json::optInt(j, "groupSplitIndex");
    m.isRemoved = json::optBool(j, "isRemoved");
    m.sort_order = json::optInt(j, "sort_order");
    m.id = json::optString(j, "id");
    m.sale_id = json::optString(j, "sale_id");
    m.sale_order_id = json::optString(j, "sale_order_id");
    m.station_id = json::optString(j, "station_id");
    m.station_name_en = json::optString(j, "station_name_en");
    m.station_name_kh = json::optString(j, "station_name_kh");
    m.sale_order = json::optRecord<SaleOrderModel>(j, "sale_order");
    m.status_id = json::optInt(j, "status_id");
    m.status_name = json::optString(j, "status_name");
    m.product_id = json::optInt(j, "product_id");
    m.product_code = json::optString(j, "product_code");
    m.product_name_en = json::optString(j, "product_name_en");
    m.product_name_kh = json::optString(j, "product_name_kh");
    m.product_category_id = json::optInt(j, "product_category_id");
    m.product_category_en = json::optString(j, "product_category_en");
    m.product_category_kh = json::optString(j, "product_category_kh");
    m.product_group_id = json::optInt(j, "product_group_id");
    m.product_group_en = json::optString(j, "product_group_en");
    m.product_group_kh = json::optString(j, "product_group_kh");
    m.seat_number = json::optString(j, "seat_number");
    m.unit = json::optString(j, "unit");
    m.multiplier = json::optDouble(j, "multiplier");
    m.portion_id = json::optInt(j, "portion_id");
    m.price_rule_id = json::optInt(j, "price_rule_id");
    m.portion_name = json::optString(j, "portion_name");
    m.is_inventory_product = json::optBool(j, "is_inventory_product");
    m.is_allow_discount = json::optBool(j, "is_allow_discount");
    m.is_free = json::optBool(j, "is_free");
    m.cost = json::reqDouble(j, "cost");
    m.quantity = json::reqDouble(j, "quantity");
    m.old_quantity = json::optDouble(j, "old_quantity");
    // The writer spells this key the same way; a change on one side only would lose the value on a
    // round trip.
    m.reqular_price = json::optDouble(j, "reqular_price");
    m.price = json::reqDouble(j, "price");
    m.old_price = json::optDouble(j, "old_price");
    m.is_allow_free = json::optBool(j, "is_allow_free");
    m.is_allow_change_price = json::optBool(j, "is_allow_change_price");
    m.is_sale_use_tax_1 = json::optBool(j, "is_sale_use_tax_1");
    m.is_sale_use_tax_2 = json::optBool(j, "is_sale_use_tax_2");
    m.is_sale_use_tax_3 = json::optBool(j, "is_sale_use_tax_3");
    m.created_by = json::optString(j, "created_by");
    m.created_date = json::optDateTime(j, "created_date");
    m.is_deleted = json::optBool(j, "is_deleted");
    m.deleted_by = json::optString(j, "deleted_by");
    m.deleted_date = json::optDateTime(j, "deleted_date");
    m.status = json::reqBool(j, "status");
    m.deleted_note = json::optString(j, "deleted_note");
    m.discount_note = json::optString(j, "discount_note");
    m.discount_code = json::optString(j, "discount_code");
    m.kitchen_group_name = json::optString(j, "kitchen_group_name");
    m.kitchen_group_sort_order = json::optInt(j, "kitchen_group_sort_order");
    m.note = json::optString(j, "note");
    m.revenue_group_name = json::optString(j, "revenue_group_name");
    m.is_park = json::optBool(j, "is_park");
    m.is_redeem_park = json::optBool(j, "is_redeem_park");
    m.park_expired_date = json::optDateTime(j, "park_expired_date");
    m.park_note = json::optString(j, "park_note");
    m.park_sale_product_id = json::optString(j, "park_sale_product_id");
    m.redeem_sale_product_id = json::optString(j, "redeem_sale_product_id");
    m.is_time_charge = json::optBool(j, "is_time_charge");
    // Brings in a whole bill, which can have lines of its own, so reading may nest.
    m.sale = json::optRecord<SaleModel>(j, "sale");
    m.profit = json::reqDouble(j, "profit");
    // More than a cached result: when the line comes without modifiers, this amount is what the
    // sub-total adds to the price.
    m.total_modifier_amount = json::reqDouble(j, "total_modifier_amount");
    m.sale_product_discount_type = json::optString(j, "sale_product_discount_type");
    m.sale_product_discount_value = json::reqDouble(j, "sale_product_discount_value");
    m.sale_product_discount_amount = json::reqDouble(j, "sale_product_discount_amount");
    m.total_discount_amount = json::reqDouble(j, "total_discount_amount");
    m.sale_discount_amount = json::reqDouble(j, "sale_discount_amount");
    m.sale_discount_value = json::reqDouble(j, "sale_discount_value");
    m.sub_total = json::reqDouble(j, "sub_total");
    m.net_sale = json::reqDouble(j, "net_sale");
    m.tax_1_rate = json::reqDouble(j, "tax_1_rate");
    m.tax_1_taxable_amount = json::reqDouble(j, "tax_1_taxable_amount");
    m.tax_1_amount = json::reqDouble(j, "tax_1_amount");
    m.tax_2_rate = json::reqDouble(j, "tax_2_rate");
    m.tax_2_taxable_amount = json::reqDouble(j, "tax_2_taxable_amount");
    m.tax_2_amount = json::reqDouble(j, "tax_2_amount");
    m.tax_3_rate = json::reqDouble(j, "tax_3_rate");
    m.tax_3_amount = json::reqDouble(j, "tax_3_amount");
    m.tax_3_taxable_amount = json::reqDouble(j, "tax_3_taxable_amount");
    m.total_tax_amount = json::reqDouble(j, "total_tax_amount");
    m.total_amount = json::reqDouble(j, "total_amount");
    m.sale_product_modifier_name = json::reqString(j, "sale_product_modifier_name");
    m.sale_product_modifiers = json::optList<SaleProductModifierModel>(j, "sale_product_modifiers");
    m.sale_product_print_queues = json::optList<SaleProductPrintQueueModel>(j, "sale_product_print_queues");
    return m;
}

// Writing also updates the line's stored amounts, even though the method is const.
template <class W> void SaleProductModel::writeFields(W &w) const
{
    // Every computed amount at once, as its getter gives it.
    computeAmounts(true);
    w.put("generateId", generateId);
    w.put("spQuantity", spQuantity);
    w.put("oldSaleId", oldSaleId);
    w.put("groupSplitIndex", groupSplitIndex);
    w.put("isRemoved", isRemoved);
    w.put("sort_order", sort_order);
    w.put("id", id);
    w.put("sale_id", sale_id);
    w.put("sale_order_id", sale_order_id);
    w.put("station_id", station_id);
    w.put("station_name_en", station_name_en);
    w.put("station_name_kh", station_name_kh);
    w.record("sale_order", sale_order);
    w.put("status_id", status_id);
    w.put("status_name", status_name);
    w.put("product_id", product_id);
    w.put("product_code", product_code);
    w.put("product_name_en", product_name_en);
    w.put("product_name_kh", product_name_kh);
    w.put("product_category_id", product_category_id);
    w.put("product_category_en", product_category_en);
    w.put("product_category_kh", product_category_kh);
    w.put("product_group_id", product_group_id);
    w.put("product_group_en", product_group_en);
    w.put("product_group_kh", product_group_kh);
    w.put("seat_number", seat_number);
    w.put("unit", unit);
    w.put("multiplier", multiplier);
    w.put("portion_id", portion_id);
    w.put("price_rule_id", price_rule_id);
    w.put("portion_name", portion_name);
    w.put("is_inventory_product", is_inventory_product);
    w.put("is_allow_discount", is_allow_discount);
    w.put("is_free", is_free);
    w.put("cost", cost);
    w.put("quantity", quantity);
    w.put("old_quantity", old_quantity);
    w.put("reqular_price", reqular_price);
    w.put("price", price);
    w.put("old_price", old_price);
    w.put("is_allow_free", is_allow_free);
    w.put("is_allow_change_price", is_allow_change_price);
    w.put("is_sale_use_tax_1", is_sale_use_tax_1);
    w.put("is_sale_use_tax_2", is_sale_use_tax_2);
    w.put("is_sale_use_tax_3", is_sale_use_tax_3);
    json::putAuditKeys(w, *this);
    w.put("deleted_note", deleted_note);
    w.put("discount_note", discount_note);
    w.put("discount_code", discount_code);
    w.put("kitchen_group_name", kitchen_group_name);
    w.put("kitchen_group_sort_order", kitchen_group_sort_order);
    w.put("note", note);
    w.put("revenue_group_name", revenue_group_name);
    w.put("is_park", is_park);
    w.put("is_redeem_park", is_redeem_park);
    w.put("park_expired_date", park_expired_date);
    w.put("park_note", park_note);
    w.put("park_sale_product_id", park_sale_product_id);
    w.put("redeem_sale_product_id", redeem_sale_product_id);
    w.put("is_time_charge", is_time_charge);
    w.record("sale", sale);
    // This and the amounts below are read straight from the fields, which is right only because
    // computeAmounts ran first with taxes included.
    w.put("profit", profit);
    w.put("total_modifier_amount", total_modifier_amount);
    w.put("sale_product_discount_type", sale_product_discount_type);
    w.put("sale_product_discount_value", sale_product_discount_value);
    w.put("sale_product_discount_amount", sale_product_discount_amount);
    w.put("total_discount_amount", total_discount_amount);
    w.put("sale_discount_amount", sale_discount_amount);
    w.put("sale_discount_value", sale_discount_value);
    w.put("sub_total", sub_total);
    w.put("net_sale", net_sale);
    w.put("tax_1_rate", tax_1_rate);
    w.put("tax_1_taxable_amount", tax_1_taxable_amount);
    w.put("tax_1_amount", tax_1_amount);
    w.put("tax_2_rate", tax_2_rate);
    w.put("tax_2_taxable_amount", tax_2_taxable_amount);
    w.put("tax_2_amount", tax_2_amount);
    w.put("tax_3_rate", tax_3_rate);
    w.put("tax_3_amount", tax_3_amount);
    w.put("tax_3_taxable_amount", tax_3_taxable_amount);
    w.put("total_tax_amount", total_tax_amount);
    w.put("total_amount", total_amount);
    w.put("sale_product_modifier_name", sale_product_modifier_name);
    w.list("sale_product_modifiers", sale_product_modifiers);
    w.list("sale_product_print_queues", sale_product_print_queues);
}

// The count covers the keys listed above together with those from putAuditKeys, and has to change
// when a key is added or removed.
ORLIX_RECORD_WRITERS(SaleProductModel, 90)
