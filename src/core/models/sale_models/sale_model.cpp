#include "core/models/sale_models/sale_model.h"

#include <cmath>

namespace {
// A stored total is always a number: an overflow or a non-finite input stores 0, never NaN or infinity.
double orZero(double v)
{
    return std::isfinite(v) ? v : 0.0;
}

bool isTrue(const std::optional<bool> &flag)
{
    return flag == true;
}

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

// The line sums behind the bill's totals, taken in one walk over the active lines in which each line's
// amounts are computed once (and stored on the line, as its getters would). Each sum adds in line order
// and is bounded like the getters' own sums, so the totals are the same to the last bit.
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
SaleLineSums lineSums(const std::vector<SaleProductModel> &lines, bool withTaxes)
{
    SaleLineSums s;
    for (const auto &line : lines) {
        if (isTrue(line.is_deleted))
            continue;
        line.computeAmounts(withTaxes);
        s.subTotal += line.sub_total;
        if (isTrue(line.is_allow_discount) && !(line.sale_product_discount_amount > 0))
            s.discountable += line.sub_total;
        s.productDiscount += line.sale_product_discount_amount;
        if (withTaxes) {
            s.tax1 += line.tax_1_amount;
            s.tax2 += line.tax_2_amount;
            s.tax3 += line.tax_3_amount;
        }
    }
    s.subTotal = orZero(s.subTotal);
    s.discountable = orZero(s.discountable);
    s.productDiscount = orZero(s.productDiscount);
    s.tax1 = orZero(s.tax1);
    s.tax2 = orZero(s.tax2);
    s.tax3 = orZero(s.tax3);
    return s;
}
} // namespace

double SaleModel::get_sub_total() const
{
    const auto &lines = get_sale_products();
    if (!lines.empty())
        sub_total = sumActive(lines, kAll, [](const SaleProductModel &l) { return l.get_sub_total(); });
    return sub_total;
}

double SaleModel::get_discountable_amount() const
{
    const auto &lines = get_sale_products();
    if (!lines.empty())
        discountable_amount = lineSums(lines, false).discountable;
    return discountable_amount;
}

double SaleModel::saleDiscountOf(double discountable) const
{
    if (sale_discount_type == QLatin1String("Percent"))
        return orZero(discountable * (sale_discount_value / 100));
    return orZero(sale_discount_value);
}

double SaleModel::get_sale_discount_amount() const
{
    const bool percent = sale_discount_type == QLatin1String("Percent");
    sale_discount_amount = saleDiscountOf(percent ? get_discountable_amount() : 0.0);
    return sale_discount_amount;
}

double SaleModel::get_sale_product_discount_amount() const
{
    const auto &lines = get_sale_products();
    if (!lines.empty()) {
        sale_product_discount_amount
            = sumActive(lines, kAll, [](const SaleProductModel &l) { return l.get_sale_product_discount_amount(); });
    }
    return sale_product_discount_amount;
}

// The discount totals from the line sums (or, for a bill read without lines, from its stored values), as
// get_total_discount_amount stores them.
void SaleModel::storeDiscounts(const SaleLineSums *sums) const
{
    const bool percent = sale_discount_type == QLatin1String("Percent");
    if (sums) {
        if (percent)
            discountable_amount = sums->discountable;
        sale_product_discount_amount = sums->productDiscount;
    }
    sale_discount_amount = saleDiscountOf(percent ? discountable_amount : 0.0);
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
        const SaleLineSums sums = lineSums(lines, false);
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
        const SaleLineSums sums = lineSums(lines, false);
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
        tax_1_amount = sumActive(lines, kAll, [](const SaleProductModel &l) { return l.get_tax_1_amount(); });
    return tax_1_amount;
}

double SaleModel::get_tax_2_amount() const
{
    const auto &lines = get_sale_products();
    if (!lines.empty() && isTrue(is_sale_use_tax_2))
        tax_2_amount = sumActive(lines, kAll, [](const SaleProductModel &l) { return l.get_tax_2_amount(); });
    return tax_2_amount;
}

double SaleModel::get_tax_3_amount() const
{
    const auto &lines = get_sale_products();
    if (!lines.empty() && isTrue(is_sale_use_tax_3))
        tax_3_amount = sumActive(lines, kAll, [](const SaleProductModel &l) { return l.get_tax_3_amount(); });
    return tax_3_amount;
}

double SaleModel::get_total_tax_amount() const
{
    const auto &lines = get_sale_products();
    if (!lines.empty() && (isTrue(is_sale_use_tax_1) || isTrue(is_sale_use_tax_2) || isTrue(is_sale_use_tax_3)))
        storeTaxes(lineSums(lines, true));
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
        const SaleLineSums sums = lineSums(lines, true);
        storeNetSale(&sums);
        storeTaxes(sums);
    }
    return orZero(total_net_sale + tax_1_amount + tax_2_amount + tax_3_amount);
}

double SaleModel::temp_total_amount() const
{
    return storeTempTotal();
}

double SaleModel::get_total_amount() const
{
    total_amount = orZero(storeTempTotal() - coupon_voucher_amount.value_or(0.0));
    return total_amount;
}

double SaleModel::get_paid_amount() const
{
    return storePaidAmount(nullptr);
}

double SaleModel::storePaidAmount(const double *knownTotal) const
{
    if (!sale_payments || sale_payments->empty())
        return paid_amount;
    double sum = 0.0;
    bool anyCounted = false;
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
    if (!anyCounted) {
        paid_amount = 0.0;
        return paid_amount;
    }
    sum = orZero(sum);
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

SaleModel SaleModel::fromJson(const Json &j)
{
    json::requireObject(j, "SaleModel");
    SaleModel m;
    m.id = json::optString(j, "id");
    m.document_number = json::optString(j, "document_number");
    m.table_group_name = json::optString(j, "table_group_name");
    m.sale_number = json::optString(j, "sale_number");
    m.waiting_number = json::optString(j, "waiting_number");
    m.business_branch_id = json::optString(j, "business_branch_id");
    m.outlet_id = json::optString(j, "outlet_id");
    m.station_id = json::optString(j, "station_id");
    m.shift_name = json::optString(j, "shift_name");
    m.payment_data = json::optString(j, "payment_data");
    m.outlet_name_en = json::optString(j, "outlet_name_en");
    m.outlet_name_kh = json::optString(j, "outlet_name_kh");
    m.station_name_en = json::optString(j, "station_name_en");
    m.station_name_kh = json::optString(j, "station_name_kh");
    m.rounding_amount = json::reqDouble(j, "rounding_amount");
    m.cashier_shift_id = json::optString(j, "cashier_shift_id");
    m.cashier_shift = json::optRecord<CashierShiftModel>(j, "cashier_shift");
    m.last_modified_by = json::optString(j, "last_modified_by");
    m.last_modified_date = json::optDateTime(j, "last_modified_date");
    m.working_day_id = json::optString(j, "working_day_id");
    m.working_date = json::optDateTime(j, "working_date");
    m.customer_id = json::optString(j, "customer_id");
    m.customer_code = json::optString(j, "customer_code");
    m.customer_name = json::optString(j, "customer_name");
    m.phone_number = json::optString(j, "phone_number");
    m.customer = json::optRecord<CustomerModel>(j, "customer");
    m.table_id = json::optInt(j, "table_id");
    m.table_name = json::optString(j, "table_name");
    m.guest_cover = json::optInt(j, "guest_cover");
    m.cashier_shift_number = json::optString(j, "cashier_shift_number");
    m.working_day_number = json::optString(j, "working_day_number");
    m.cash_drawer_id = json::optString(j, "cash_drawer_id");
    m.cash_drawer_name = json::optString(j, "cash_drawer_name");
    m.closed_cash_drawer_id = json::optString(j, "closed_cash_drawer_id");
    m.closed_station_id = json::optString(j, "closed_station_id");
    m.closed_working_day_id = json::optString(j, "closed_working_day_id");
    m.closed_cashier_shift_id = json::optString(j, "closed_cashier_shift_id");
    m.discount_code = json::optString(j, "discount_code");
    m.discount_note = json::optString(j, "discount_note");
    m.sale_note = json::optString(j, "sale_note");
    m.kitchen_message_text = json::optString(j, "kitchen_message_text");
    m.old_table_name = json::optString(j, "old_table_name");
    m.sale_type = json::optString(j, "sale_type");
    m.created_by = json::optString(j, "created_by");
    m.created_date = json::optDateTime(j, "created_date");
    m.is_deleted = json::optBool(j, "is_deleted");
    m.deleted_by = json::optString(j, "deleted_by");
    m.deleted_date = json::optDateTime(j, "deleted_date");
    m.deleted_note = json::optString(j, "deleted_note");
    m.status = json::optBool(j, "status");
    m.closed_by = json::optString(j, "closed_by");
    m.closed_date = json::optDateTime(j, "closed_date");
    m.is_closed = json::optBool(j, "is_closed");
    m.status_id = json::optInt(j, "status_id");
    m.is_foc = json::optBool(j, "is_foc");
    m.is_checked_out = json::optBool(j, "is_checked_out");
    m.is_synced = json::optBool(j, "is_synced");
    m.is_sale_use_tax_1 = json::optBool(j, "is_sale_use_tax_1");
    m.is_sale_use_tax_2 = json::optBool(j, "is_sale_use_tax_2");
    m.is_sale_use_tax_3 = json::optBool(j, "is_sale_use_tax_3");
    m.currency_exchange_rate_data = json::optString(j, "currency_exchange_rate_data");
    m.is_partially_paid = json::reqBool(j, "is_partially_paid");
    m.is_paid = json::optBool(j, "is_paid");
    m.is_print_invoice = json::optBool(j, "is_print_invoice");
    m.pos_invoice = json::optString(j, "pos_invoice");
    m.sale_seat = json::optString(j, "sale_seat");
    m.total_credit = json::optDouble(j, "total_credit");
    m.is_park = json::reqBool(j, "is_park");
    m.is_redeem_park = json::reqBool(j, "is_redeem_park");
    m.park_sale_id = json::optString(j, "park_sale_id");
    m.redeem_park_sale_id = json::optString(j, "redeem_park_sale_id");
    m.paid_amount = json::reqDouble(j, "paid_amount");
    m.balance = json::reqDouble(j, "balance");
    m.total_quantity = json::reqDouble(j, "total_quantity");
    m.sub_total = json::reqDouble(j, "sub_total");
    m.discountable_amount = json::reqDouble(j, "discountable_amount");
    m.sale_discount_value = json::reqDouble(j, "sale_discount_value");
    m.sale_discount_type = json::reqString(j, "sale_discount_type");
    m.sale_discount_amount = json::reqDouble(j, "sale_discount_amount");
    m.sale_product_discount_amount = json::reqDouble(j, "sale_product_discount_amount");
    m.total_discount_amount = json::reqDouble(j, "total_discount_amount");
    m.total_net_sale = json::reqDouble(j, "total_net_sale");
    m.total_amount = json::reqDouble(j, "total_amount");
    m.tax_1_rate = json::reqDouble(j, "tax_1_rate");
    m.tax_1_amount = json::reqDouble(j, "tax_1_amount");
    m.tax_2_rate = json::reqDouble(j, "tax_2_rate");
    m.tax_2_amount = json::reqDouble(j, "tax_2_amount");
    m.tax_3_rate = json::reqDouble(j, "tax_3_rate");
    m.tax_3_amount = json::reqDouble(j, "tax_3_amount");
    m.total_tax_amount = json::reqDouble(j, "total_tax_amount");
    m.total_cost = json::reqDouble(j, "total_cost");
    m.total_profit = json::reqDouble(j, "total_profit");
    m.check_in_date = json::optDateTime(j, "check_in_date");
    m.check_in_by = json::optString(j, "check_in_by");
    m.check_out_date = json::optDateTime(j, "check_out_date");
    m.check_out_by = json::optString(j, "check_out_by");
    m.coupon_voucher_id = json::optString(j, "coupon_voucher_id");
    m.temp_coupon_voucher_id = json::optString(j, "temp_coupon_voucher_id");
    m.coupon_number = json::optString(j, "coupon_number");
    m.coupon_voucher_amount = json::optDouble(j, "coupon_voucher_amount");
    m.temp_coupon_voucher_amount = json::optDouble(j, "temp_coupon_voucher_amount");
    m.sale_payments = json::optList<SalePaymentModel>(j, "sale_payments");
    m.histories = json::optList<HistoryModel>(j, "histories");
    m.sale_products = json::optList<SaleProductModel>(j, "sale_products");
    m.sale_product_data = json::optString(j, "sale_product_data");
    return m;
}

Json SaleModel::toJson() const
{
    Json j;
    json::put(j, "id", json::write(id));
    json::put(j, "document_number", json::write(document_number));
    json::put(j, "table_group_name", json::write(table_group_name));
    json::put(j, "sale_number", json::write(sale_number));
    json::put(j, "waiting_number", json::write(waiting_number));
    json::put(j, "business_branch_id", json::write(business_branch_id));
    json::put(j, "outlet_id", json::write(outlet_id));
    json::put(j, "station_id", json::write(station_id));
    json::put(j, "shift_name", json::write(shift_name));
    json::put(j, "payment_data", json::write(payment_data));
    json::put(j, "outlet_name_en", json::write(outlet_name_en));
    json::put(j, "outlet_name_kh", json::write(outlet_name_kh));
    json::put(j, "station_name_en", json::write(station_name_en));
    json::put(j, "station_name_kh", json::write(station_name_kh));
    json::put(j, "rounding_amount", json::write(rounding_amount));
    json::put(j, "cashier_shift_id", json::write(cashier_shift_id));
    json::put(j, "cashier_shift", json::writeRecord(cashier_shift));
    json::put(j, "last_modified_by", json::write(last_modified_by));
    json::put(j, "last_modified_date", json::write(last_modified_date));
    json::put(j, "working_day_id", json::write(working_day_id));
    json::put(j, "working_date", json::write(working_date));
    json::put(j, "customer_id", json::write(customer_id));
    json::put(j, "customer_code", json::write(customer_code));
    json::put(j, "customer_name", json::write(customer_name));
    json::put(j, "phone_number", json::write(phone_number));
    json::put(j, "customer", json::writeRecord(customer));
    json::put(j, "table_id", json::write(table_id));
    json::put(j, "table_name", json::write(table_name));
    json::put(j, "guest_cover", json::write(guest_cover));
    json::put(j, "cashier_shift_number", json::write(cashier_shift_number));
    json::put(j, "working_day_number", json::write(working_day_number));
    json::put(j, "cash_drawer_id", json::write(cash_drawer_id));
    json::put(j, "cash_drawer_name", json::write(cash_drawer_name));
    json::put(j, "closed_cash_drawer_id", json::write(closed_cash_drawer_id));
    json::put(j, "closed_station_id", json::write(closed_station_id));
    json::put(j, "closed_working_day_id", json::write(closed_working_day_id));
    json::put(j, "closed_cashier_shift_id", json::write(closed_cashier_shift_id));
    json::put(j, "discount_code", json::write(discount_code));
    json::put(j, "discount_note", json::write(discount_note));
    json::put(j, "sale_note", json::write(sale_note));
    json::put(j, "kitchen_message_text", json::write(kitchen_message_text));
    json::put(j, "old_table_name", json::write(old_table_name));
    json::put(j, "sale_type", json::write(sale_type));
    json::put(j, "created_by", json::write(created_by));
    json::put(j, "created_date", json::write(created_date));
    json::put(j, "is_deleted", json::write(is_deleted));
    json::put(j, "deleted_by", json::write(deleted_by));
    json::put(j, "deleted_date", json::write(deleted_date));
    json::put(j, "deleted_note", json::write(deleted_note));
    json::put(j, "status", json::write(status));
    json::put(j, "closed_by", json::write(closed_by));
    json::put(j, "closed_date", json::write(closed_date));
    json::put(j, "is_closed", json::write(is_closed));
    json::put(j, "status_id", json::write(status_id));
    json::put(j, "is_foc", json::write(is_foc));
    json::put(j, "is_checked_out", json::write(is_checked_out));
    json::put(j, "is_synced", json::write(is_synced));
    json::put(j, "is_sale_use_tax_1", json::write(is_sale_use_tax_1));
    json::put(j, "is_sale_use_tax_2", json::write(is_sale_use_tax_2));
    json::put(j, "is_sale_use_tax_3", json::write(is_sale_use_tax_3));
    json::put(j, "currency_exchange_rate_data", json::write(currency_exchange_rate_data));
    json::put(j, "is_partially_paid", json::write(is_partially_paid));
    json::put(j, "is_paid", json::write(is_paid));
    json::put(j, "is_print_invoice", json::write(is_print_invoice));
    json::put(j, "pos_invoice", json::write(pos_invoice));
    json::put(j, "sale_seat", json::write(sale_seat));
    json::put(j, "total_credit", json::write(total_credit));
    json::put(j, "is_park", json::write(get_is_park()));
    json::put(j, "is_redeem_park", json::write(get_is_redeem_park()));
    json::put(j, "park_sale_id", json::write(park_sale_id));
    json::put(j, "redeem_park_sale_id", json::write(redeem_park_sale_id));
    json::put(j, "paid_amount", json::write(get_paid_amount()));
    json::put(j, "balance", json::write(get_balance()));
    json::put(j, "total_quantity", json::write(get_total_quantity()));
    json::put(j, "sub_total", json::write(get_sub_total()));
    json::put(j, "discountable_amount", json::write(get_discountable_amount()));
    json::put(j, "sale_discount_value", json::write(sale_discount_value));
    json::put(j, "sale_discount_type", json::write(sale_discount_type));
    json::put(j, "sale_discount_amount", json::write(get_sale_discount_amount()));
    json::put(j, "sale_product_discount_amount", json::write(get_sale_product_discount_amount()));
    json::put(j, "total_discount_amount", json::write(get_total_discount_amount()));
    json::put(j, "total_net_sale", json::write(get_total_net_sale()));
    json::put(j, "total_amount", json::write(get_total_amount()));
    json::put(j, "tax_1_rate", json::write(get_tax_1_rate()));
    json::put(j, "tax_1_amount", json::write(get_tax_1_amount()));
    json::put(j, "tax_2_rate", json::write(get_tax_2_rate()));
    json::put(j, "tax_2_amount", json::write(get_tax_2_amount()));
    json::put(j, "tax_3_rate", json::write(get_tax_3_rate()));
    json::put(j, "tax_3_amount", json::write(get_tax_3_amount()));
    json::put(j, "total_tax_amount", json::write(get_total_tax_amount()));
    json::put(j, "total_cost", json::write(get_total_cost()));
    json::put(j, "total_profit", json::write(get_total_profit()));
    json::put(j, "check_in_date", json::write(check_in_date));
    json::put(j, "check_in_by", json::write(check_in_by));
    json::put(j, "check_out_date", json::write(check_out_date));
    json::put(j, "check_out_by", json::write(check_out_by));
    json::put(j, "coupon_voucher_id", json::write(coupon_voucher_id));
    json::put(j, "temp_coupon_voucher_id", json::write(temp_coupon_voucher_id));
    json::put(j, "coupon_number", json::write(coupon_number));
    json::put(j, "coupon_voucher_amount", json::write(coupon_voucher_amount));
    json::put(j, "temp_coupon_voucher_amount", json::write(temp_coupon_voucher_amount));
    json::put(j, "sale_payments", json::writeList(sale_payments));
    json::put(j, "histories", json::writeList(get_histories()));
    json::put(j, "sale_products", json::writeList(get_sale_products()));
    json::put(j, "sale_product_data", json::write(sale_product_data));
    return j;
}
