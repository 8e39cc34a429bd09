#include "core/models/sale_models/sale_model.h"

#include "core/app/money_precision.h"
#include "core/models/optional_values.h"

#include <algorithm>
#include <cmath>

namespace {
using optional_values::isTrue;
using optional_values::orZero;

template <class Pred, class Value>
double sumActive(const std::vector<SaleProductModel> &lines, Pred include, Value value)
{
    double sum = 0.0;
    for (const auto &line : lines) {
        if (!isTrue(line.is_deleted) && include(line))
            sum += value(line);
    }
    return orZero(sum);
}

double firstRate(const std::vector<SaleProductModel> &lines, double SaleProductModel::*rate)
{
    for (const auto &line : lines) {
        if (!isTrue(line.is_deleted) && line.*rate > 0)
            return line.*rate;
    }
    return 0.0;
}

constexpr auto kAll = [](const SaleProductModel &) { return true; };
} // namespace

std::vector<SaleProductModel> &SaleModel::get_sale_products() const
{
    if (!sale_products)
        sale_products = std::vector<SaleProductModel> {};
    return *sale_products;
}

std::vector<HistoryModel> &SaleModel::get_histories() const
{
    if (!histories)
        histories = std::vector<HistoryModel> {};
    return *histories;
}

std::vector<SaleProductModel> SaleModel::active_sale_products() const
{
    std::vector<SaleProductModel> out;
    for (const auto &line : get_sale_products()) {
        if (!isTrue(line.is_deleted))
            out.push_back(line);
    }
    return out;
}

// The line sums behind the bill's totals, in one walk over the active lines in which each line's amounts are
// computed once with the share the bill discount spreads to it. Nothing is written to the lines. Each sum adds in
// line order and is bounded like the getters' own sums.
struct SaleLineSums
{
    double subTotal = 0.0;
    double discountable = 0.0;
    double productDiscount = 0.0;
    double tax1 = 0.0;
    double tax2 = 0.0;
    double tax3 = 0.0;
};

namespace {
// Sub-total of the active lines that allow a discount and carry none of their own.
double discountableOf(const std::vector<SaleProductModel> &lines)
{
    double sum = 0.0;
    for (const auto &line : lines) {
        if (!isTrue(line.is_deleted) && isTrue(line.is_allow_discount) && !line.hasOwnDiscount())
            sum += line.plainSubTotal();
    }
    return orZero(sum);
}

// The bill discount as typed: a percentage of the discountable amount, or the value itself.
double plainSaleDiscount(const SaleModel &bill, double discountable)
{
    if (bill.sale_discount_type == QLatin1String("Percent"))
        return orZero(discountable * (bill.sale_discount_value / 100));
    return orZero(bill.sale_discount_value);
}

// A line that takes a share of the bill discount when there is one.
bool takesShare(const SaleProductModel &line)
{
    return !line.hasOwnDiscount() && isTrue(line.is_allow_discount);
}
} // namespace

SaleModel::Spread SaleModel::spreadOf(double discountable) const
{
    Spread spread;
    spread.percent = sale_discount_type == QLatin1String("Percent");
    spread.spreads = plainSaleDiscount(*this, discountable) > 0;
    // The share is a percent of each line's sub-total; an amount beyond the discountable amount takes all of it
    // and no more.
    spread.share = std::clamp(sale_discount_value, 0.0, 100.0);
    if (spread.spreads && !spread.percent)
        spread.share = discountable > 0 ? saleDiscountOf(discountable) / discountable * 100 : 0.0;
    return spread;
}

double SaleModel::shareOfLine(const SaleProductModel &line, const Spread &spread)
{
    return spread.spreads && takesShare(line) ? spread.share : 0.0;
}

SaleLineSums SaleModel::lineSums(bool withTaxes) const
{
    const auto &lines = get_sale_products();
    SaleLineSums s;
    s.discountable = discountableOf(lines);
    const Spread spread = spreadOf(s.discountable);
    for (const auto &line : lines) {
        if (isTrue(line.is_deleted))
            continue;
        const SaleProductModel::Amounts a = line.amountsWith(shareOfLine(line, spread), true, withTaxes);
        s.subTotal += a.subTotal;
        s.productDiscount += a.ownDiscount;
        if (withTaxes) {
            s.tax1 += a.tax1;
            s.tax2 += a.tax2;
            s.tax3 += a.tax3;
        }
    }
    s.subTotal = orZero(s.subTotal);
    s.productDiscount = orZero(s.productDiscount);
    s.tax1 = orZero(s.tax1);
    s.tax2 = orZero(s.tax2);
    s.tax3 = orZero(s.tax3);
    return s;
}

void SaleModel::spreadInto(std::vector<SaleProductModel> &lines, bool clearsCodes) const
{
    const Spread spread = spreadOf(discountableOf(lines));
    for (SaleProductModel &line : lines) {
        const bool ownDiscount = line.hasOwnDiscount();
        if (spread.spreads && takesShare(line)) {
            line.sale_product_discount_type = QStringLiteral("Percent");
            line.sale_discount_value = spread.share;
            if (spread.percent) {
                line.discount_note = QStringLiteral("");
                line.discount_code = QStringLiteral("");
            }
            continue;
        }
        // Every line the spread skips carries no share, whatever it carried before.
        if (line.sale_discount_value == 0)
            continue;
        line.sale_discount_value = 0;
        line.sale_discount_amount = 0;
        if (!spread.spreads && clearsCodes && !ownDiscount) {
            line.discount_code = QStringLiteral("");
            line.discount_note = QStringLiteral("");
        }
    }
}

bool SaleModel::holdsSpreadShares() const
{
    const auto &lines = get_sale_products();
    const Spread spread = spreadOf(discountableOf(lines));
    for (const SaleProductModel &line : lines) {
        if (!(spread.spreads && takesShare(line))) {
            if (line.sale_discount_value != 0)
                return false;
            continue;
        }
        if (line.sale_product_discount_type != QLatin1String("Percent") || line.sale_discount_value != spread.share)
            return false;
        if (spread.percent && (line.discount_note != QString() || line.discount_code != QString()))
            return false;
    }
    return true;
}

const std::vector<SaleProductModel> &SaleModel::spreadLines(std::vector<SaleProductModel> &scratch) const
{
    if (holdsSpreadShares())
        return get_sale_products();
    scratch = get_sale_products();
    spreadInto(scratch);
    return scratch;
}

void SaleModel::spreadBillDiscount(bool clearsCodes)
{
    spreadInto(get_sale_products(), clearsCodes);
}

bool SaleModel::hasFiniteAmounts() const
{
    double sum = 0.0;
    for (const SaleProductModel &line : get_sale_products()) {
        if (isTrue(line.is_deleted))
            continue;
        // The modifiers' own sum: the line's total bounds it to 0 past the range.
        double unit = line.price;
        if (line.sale_product_modifiers && !line.sale_product_modifiers->empty()) {
            for (const SaleProductModifierModel &modifier : *line.sale_product_modifiers) {
                if (!isTrue(modifier.is_deleted))
                    unit += modifier.price;
            }
        } else {
            unit += line.total_modifier_amount;
        }
        if (!optional_values::isFiniteAmount(line.quantity, unit))
            return false;
        sum += line.quantity * unit;
    }
    return std::isfinite(sum);
}

double SaleModel::get_sub_total() const
{
    const auto &lines = get_sale_products();
    if (!lines.empty())
        sub_total = sumActive(lines, kAll, [](const SaleProductModel &l) { return l.plainSubTotal(); });
    return sub_total;
}

double SaleModel::get_discountable_amount() const
{
    const auto &lines = get_sale_products();
    if (!lines.empty())
        discountable_amount = discountableOf(lines);
    return discountable_amount;
}

double SaleModel::saleDiscountOf(double discountable) const
{
    return optional_values::withinBase(plainSaleDiscount(*this, discountable), discountable);
}

double SaleModel::get_sale_discount_amount() const
{
    sale_discount_amount = saleDiscountOf(get_discountable_amount());
    return sale_discount_amount;
}

double SaleModel::get_sale_product_discount_amount() const
{
    const auto &lines = get_sale_products();
    if (!lines.empty()) {
        sale_product_discount_amount
            = sumActive(lines, kAll, [](const SaleProductModel &l) { return l.ownDiscountOf(l.plainSubTotal()); });
    }
    return sale_product_discount_amount;
}

// The discount totals from the line sums (or, for a bill read without lines, from its stored values), as
// get_total_discount_amount stores them.
void SaleModel::storeDiscounts(const SaleLineSums *sums) const
{
    if (sums) {
        discountable_amount = sums->discountable;
        sale_product_discount_amount = sums->productDiscount;
    }
    sale_discount_amount = saleDiscountOf(discountable_amount);
    total_discount_amount = orZero(sale_discount_amount + sale_product_discount_amount);
}

// The net sale as get_total_net_sale stores it.
void SaleModel::storeNetSale(const SaleLineSums *sums) const
{
    if (sums)
        sub_total = sums->subTotal;
    storeDiscounts(sums);
    total_net_sale = orZero(sub_total - total_discount_amount);
}

double SaleModel::get_total_discount_amount() const
{
    const auto &lines = get_sale_products();
    if (lines.empty()) {
        storeDiscounts(nullptr);
    } else {
        const SaleLineSums sums = lineSums(false);
        storeDiscounts(&sums);
    }
    return total_discount_amount;
}

double SaleModel::get_total_net_sale() const
{
    const auto &lines = get_sale_products();
    if (lines.empty()) {
        storeNetSale(nullptr);
    } else {
        const SaleLineSums sums = lineSums(false);
        storeNetSale(&sums);
    }
    return total_net_sale;
}

double SaleModel::get_tax_1_rate() const
{
    const auto &lines = get_sale_products();
    if (!lines.empty())
        tax_1_rate = orZero(firstRate(lines, &SaleProductModel::tax_1_rate));
    return tax_1_rate;
}

double SaleModel::get_tax_2_rate() const
{
    const auto &lines = get_sale_products();
    if (!lines.empty())
        tax_2_rate = orZero(firstRate(lines, &SaleProductModel::tax_2_rate));
    return tax_2_rate;
}

double SaleModel::get_tax_3_rate() const
{
    const auto &lines = get_sale_products();
    if (!lines.empty())
        tax_3_rate = orZero(firstRate(lines, &SaleProductModel::tax_3_rate));
    return tax_3_rate;
}

// Switching a tax off keeps the stored amount: the operation that switches taxes clears it.
void SaleModel::storeTaxes(const SaleLineSums &sums) const
{
    if (isTrue(is_sale_use_tax_1))
        tax_1_amount = sums.tax1;
    if (isTrue(is_sale_use_tax_2))
        tax_2_amount = sums.tax2;
    if (isTrue(is_sale_use_tax_3))
        tax_3_amount = sums.tax3;
}

double SaleModel::get_tax_1_amount() const
{
    const auto &lines = get_sale_products();
    if (!lines.empty() && isTrue(is_sale_use_tax_1))
        tax_1_amount = lineSums(true).tax1;
    return tax_1_amount;
}

double SaleModel::get_tax_2_amount() const
{
    const auto &lines = get_sale_products();
    if (!lines.empty() && isTrue(is_sale_use_tax_2))
        tax_2_amount = lineSums(true).tax2;
    return tax_2_amount;
}

double SaleModel::get_tax_3_amount() const
{
    const auto &lines = get_sale_products();
    if (!lines.empty() && isTrue(is_sale_use_tax_3))
        tax_3_amount = lineSums(true).tax3;
    return tax_3_amount;
}

double SaleModel::get_total_tax_amount() const
{
    const auto &lines = get_sale_products();
    if (!lines.empty() && (isTrue(is_sale_use_tax_1) || isTrue(is_sale_use_tax_2) || isTrue(is_sale_use_tax_3)))
        storeTaxes(lineSums(true));
    total_tax_amount = orZero(tax_1_amount + tax_2_amount + tax_3_amount);
    return total_tax_amount;
}

// Net sale plus taxes from one walk over the lines, storing what temp_total_amount's getters store.
double SaleModel::storeTempTotal() const
{
    const auto &lines = get_sale_products();
    if (lines.empty()) {
        storeNetSale(nullptr);
    } else {
        const SaleLineSums sums = lineSums(true);
        storeNetSale(&sums);
        storeTaxes(sums);
    }
    return orZero(total_net_sale + tax_1_amount + tax_2_amount + tax_3_amount);
}

double SaleModel::temp_total_amount() const
{
    return storeTempTotal();
}

double SaleModel::couponOf(double beforeCoupon) const
{
    // Never more than the bill comes to, nor more than its other payments leave to pay: what a lowered bill no longer
    // asks of the coupon stays on the voucher, before anything is given back as change. Payments over what is left by
    // nothing at the main currency's precision, or that show no more than the bill shows with its coupon (a riel
    // payment's fraction of a cent, 1.16 paid of 1.155), leave it as it is, so the bill closes at the total it showed.
    const double applied = orZero(coupon_voucher_amount.value_or(0.0));
    const double held = heldPaymentsAmount();
    double left = orZero(beforeCoupon - rounding_amount - held);
    const auto paidAsShown = [&] {
        return !money_precision::isPositiveInMain(
            money_precision::shownDifferenceInMain(held, beforeCoupon - rounding_amount - applied));
    };
    if (applied > left && (!money_precision::isPositiveInMain(applied - left) || paidAsShown()))
        left = applied;
    return std::clamp(applied, 0.0, std::max(std::min(beforeCoupon, left), 0.0));
}

double SaleModel::couponAmount() const
{
    return couponOf(temp_total_amount());
}

double SaleModel::get_total_amount() const
{
    const double beforeCoupon = storeTempTotal();
    total_amount = orZero(beforeCoupon - couponOf(beforeCoupon));
    return total_amount;
}

double SaleModel::get_paid_amount() const
{
    return storePaidAmount(nullptr);
}

double SaleModel::livePaymentsSum(bool &anyCounted) const
{
    double sum = 0.0;
    anyCounted = false;
    if (!sale_payments)
        return 0.0;
    for (const auto &payment : *sale_payments) {
        // Only a payment known not to be deleted counts.
        if (payment.is_deleted != false)
            continue;
        anyCounted = true;
        // A currency without a usable rate converts to nothing rather than to an infinite amount.
        const double rate = payment.exchange_rate.value_or(1.0);
        if (!std::isfinite(rate) || rate <= 0)
            continue;
        sum += orZero((payment.payment_amount.value_or(0.0) - payment.change_amount.value_or(0.0)) / rate);
    }
    return orZero(sum);
}

double SaleModel::storePaidAmount(const double *knownTotal) const
{
    if (!sale_payments || sale_payments->empty())
        return paid_amount;
    bool anyCounted = false;
    const double sum = livePaymentsSum(anyCounted);
    if (!anyCounted) {
        paid_amount = 0.0;
        return paid_amount;
    }
    const double total = knownTotal ? *knownTotal : get_total_amount();
    paid_amount = total < sum ? total : sum;
    return paid_amount;
}

double SaleModel::get_balance() const
{
    const double total = get_total_amount();
    balance = orZero(total - rounding_amount - storePaidAmount(&total));
    return balance;
}

double SaleModel::heldPaymentsAmount() const
{
    bool anyCounted = false;
    return livePaymentsSum(anyCounted);
}

double SaleModel::balanceBeforeCoupon() const
{
    return orZero(temp_total_amount() - rounding_amount - heldPaymentsAmount());
}

double SaleModel::heldSurplus() const
{
    return std::max(0.0, orZero(heldPaymentsAmount() - (get_total_amount() - rounding_amount)));
}

double SaleModel::get_total_quantity() const
{
    const auto &lines = get_sale_products();
    if (!lines.empty()) {
        total_quantity = sumActive(
            lines, [](const SaleProductModel &l) { return !isTrue(l.is_time_charge); },
            [](const SaleProductModel &l) { return l.quantity; });
    }
    return total_quantity;
}

double SaleModel::get_total_cost() const
{
    // Cost of the quantity sold, so that the bill's cost agrees with its lines' profit.
    const auto &lines = get_sale_products();
    if (!lines.empty())
        total_cost = sumActive(lines, kAll, [](const SaleProductModel &l) { return l.cost * l.quantity; });
    return total_cost;
}

double SaleModel::get_total_profit() const
{
    const double net = get_total_net_sale();
    total_profit = orZero(net - get_total_cost());
    return total_profit;
}

bool SaleModel::get_is_park() const
{
    const auto &lines = get_sale_products();
    if (!lines.empty()) {
        is_park = false;
        for (const auto &line : lines) {
            if (!isTrue(line.is_deleted) && isTrue(line.is_park))
                is_park = true;
        }
    }
    return is_park;
}

bool SaleModel::get_is_redeem_park() const
{
    const auto &lines = get_sale_products();
    if (!lines.empty()) {
        is_redeem_park = false;
        for (const auto &line : lines) {
            if (!isTrue(line.is_deleted) && isTrue(line.is_redeem_park))
                is_redeem_park = true;
        }
    }
    return is_redeem_park;
}

QString SaleModel::order_number() const
{
    const QString kNew = QStringLiteral("New");
    if (document_number == kNew) {
        if (sale_number == QString())
            return kNew;
        return sale_number.value_or(kNew);
    }
    return document_number.value_or(QString()) + QLatin1Char('(') + sale_number.value_or(kNew) + QLatin1Char(')');
}

std::vector<PaymentDataModel> SaleModel::payment_datas() const
{
    // Only an absent text means "no entries"; an empty one is not JSON.
    return json::toList<PaymentDataModel>(json::parse(payment_data.value_or(QStringLiteral("[]"))), "payment_data");
}

std::vector<SaleProductDataModel> SaleModel::sale_product_data_list() const
{
    return json::toList<SaleProductDataModel>(
        json::parse(sale_product_data.value_or(QStringLiteral("[]"))), "sale_product_data");
}
