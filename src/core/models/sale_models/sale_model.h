#pragma once

#include "core/models/clock.h"
#include "core/models/customer_models/customer_model.h"
#include "core/models/history_models/history_model.h"
#include "core/models/json_codec.h"
#include "core/models/sale_models/payment_data_model.h"
#include "core/models/sale_models/sale_payment_model.h"
#include "core/models/sale_models/sale_product_data_model.h"
#include "core/models/working_period_models/cashier_shift_model.h"

#include <QString>
#include <optional>
#include <vector>

struct SaleProductModel;
struct SaleLineSums;

// A bill with its lines, payments and the history entries saved with it. Every total is a getter
// (get_<field>()) over the active lines and the payments that stores its result in the bill's field of the same
// name and writes nothing to the lines; the writer goes through them, so a written bill carries fresh totals. The
// totals that depend on the lines' discounts give each line its share of the bill discount as they walk them, and
// every discount is held within what it applies to, so the screen, the payment checks and the save body all read
// one computation. A bill read without lines (the server's list replies) answers its line-based totals from the
// values it was read with. The computed fields are mutable so that the const writer can store what it sends.
struct SaleModel
{
    std::optional<QString> id;
    std::optional<QString> document_number = QStringLiteral("New");
    std::optional<QString> table_group_name;
    std::optional<QString> sale_number;
    std::optional<QString> waiting_number;
    std::optional<QString> business_branch_id;
    std::optional<QString> outlet_id;
    std::optional<QString> station_id;
    std::optional<QString> shift_name;
    std::optional<QString> payment_data;
    std::optional<QString> outlet_name_en;
    std::optional<QString> outlet_name_kh;
    std::optional<QString> station_name_en;
    std::optional<QString> station_name_kh;
    double rounding_amount = 0.0;
    std::optional<QString> cashier_shift_id;
    std::optional<CashierShiftModel> cashier_shift;
    std::optional<QString> last_modified_by;
    std::optional<DateTime> last_modified_date = clock_source::now();
    std::optional<QString> working_day_id;
    std::optional<DateTime> working_date = clock_source::now();
    std::optional<QString> customer_id;
    std::optional<QString> customer_code;
    std::optional<QString> customer_name;
    std::optional<QString> phone_number;
    std::optional<CustomerModel> customer;
    std::optional<int> table_id;
    std::optional<QString> table_name;
    std::optional<int> guest_cover = 1;
    std::optional<QString> cashier_shift_number;
    std::optional<QString> working_day_number;
    std::optional<QString> cash_drawer_id;
    std::optional<QString> cash_drawer_name;
    std::optional<QString> closed_cash_drawer_id;
    std::optional<QString> closed_station_id;
    std::optional<QString> closed_working_day_id;
    std::optional<QString> closed_cashier_shift_id;
    std::optional<QString> discount_code;
    std::optional<QString> discount_note;
    std::optional<QString> sale_note;
    std::optional<QString> kitchen_message_text;
    std::optional<QString> old_table_name;
    std::optional<QString> sale_type;
    std::optional<QString> created_by;
    std::optional<DateTime> created_date = clock_source::now();
    std::optional<bool> is_deleted = false;
    std::optional<QString> deleted_by;
    std::optional<DateTime> deleted_date;
    std::optional<QString> deleted_note;
    std::optional<bool> status = true;
    std::optional<QString> closed_by;
    std::optional<DateTime> closed_date;
    std::optional<bool> is_closed = false;
    std::optional<int> status_id;
    std::optional<bool> is_foc = false;
    std::optional<bool> is_checked_out = false;
    std::optional<bool> is_synced = false;
    std::optional<bool> is_sale_use_tax_1 = true;
    std::optional<bool> is_sale_use_tax_2 = true;
    std::optional<bool> is_sale_use_tax_3 = true;
    std::optional<QString> currency_exchange_rate_data = QStringLiteral("[]");
    bool is_partially_paid = false;
    std::optional<bool> is_paid = false;
    std::optional<bool> is_print_invoice = false;
    std::optional<QString> pos_invoice = QStringLiteral("");
    std::optional<QString> sale_seat = QStringLiteral("");
    std::optional<double> total_credit = 0.0;
    mutable bool is_park = false;
    mutable bool is_redeem_park = false;
    std::optional<QString> park_sale_id;
    std::optional<QString> redeem_park_sale_id;
    mutable double paid_amount = 0.0;
    mutable double balance = 0.0;
    mutable double total_quantity = 0.0;
    mutable double sub_total = 0.0;
    mutable double discountable_amount = 0.0;
    double sale_discount_value = 0.0;
    QString sale_discount_type = QStringLiteral("Percent");
    mutable double sale_discount_amount = 0.0;
    mutable double sale_product_discount_amount = 0.0;
    mutable double total_discount_amount = 0.0;
    mutable double total_net_sale = 0.0;
    mutable double total_amount = 0.0;
    mutable double tax_1_rate = 0.0;
    mutable double tax_1_amount = 0.0;
    mutable double tax_2_rate = 0.0;
    mutable double tax_2_amount = 0.0;
    mutable double tax_3_rate = 0.0;
    mutable double tax_3_amount = 0.0;
    mutable double total_tax_amount = 0.0;
    mutable double total_cost = 0.0;
    mutable double total_profit = 0.0;
    std::optional<DateTime> check_in_date;
    std::optional<QString> check_in_by;
    std::optional<DateTime> check_out_date;
    std::optional<QString> check_out_by;
    std::optional<QString> coupon_voucher_id;
    std::optional<QString> temp_coupon_voucher_id;
    std::optional<QString> coupon_number;
    std::optional<double> coupon_voucher_amount = 0.0;
    std::optional<double> temp_coupon_voucher_amount = 0.0;
    std::optional<std::vector<SalePaymentModel>> sale_payments = std::vector<SalePaymentModel> {};
    mutable std::optional<std::vector<HistoryModel>> histories = std::vector<HistoryModel> {};
    mutable std::optional<std::vector<SaleProductModel>> sale_products = std::vector<SaleProductModel> {};
    std::optional<QString> sale_product_data;

    static SaleModel fromJson(const Json &j);
    Json toJson() const;
    // The keys of toJson straight as text (json::TextWriter).
    void writeKeys(json::TextWriter &w) const;

    // The stored lists; a missing list becomes a stored empty one.
    std::vector<SaleProductModel> &get_sale_products() const;
    std::vector<HistoryModel> &get_histories() const;
    // Copies of the lines not deleted, in order; not stored.
    std::vector<SaleProductModel> active_sale_products() const;
    // Whether every active line's quantity at its price with its modifiers, and the sum of them, is a number.
    // Past the range the totals would count such a line as 0: a bill read with one is not worked on.
    bool hasFiniteAmounts() const;

    double get_sub_total() const;
    // Sub-total of the active lines that allow a discount and have none of their own.
    double get_discountable_amount() const;
    // The bill discount: "Percent" (exact text) takes a percentage of the discountable amount, any other
    // type takes the value as an amount; never more than the discountable amount, never below 0.
    double get_sale_discount_amount() const;
    double get_sale_product_discount_amount() const;
    double get_total_discount_amount() const;
    double get_total_net_sale() const;
    // The rate of the first active line with a rate above 0.
    double get_tax_1_rate() const;
    double get_tax_2_rate() const;
    double get_tax_3_rate() const;
    // Summed over the active lines while the tax applies; otherwise the stored amount stays.
    double get_tax_1_amount() const;
    double get_tax_2_amount() const;
    double get_tax_3_amount() const;
    double get_total_tax_amount() const;
    // Net sale plus taxes, before the coupon voucher; not stored.
    double temp_total_amount() const;
    // What the coupon voucher pays: the amount applied, held between 0 and what is left to pay before it (the total
    // before it less the rounding and the payments held), so that a bill that came down since (a cheaper portion, a
    // void, a line moved to another bill) is never below 0, never hands the voucher's credit out as change, and one
    // that goes up again is paid by the coupon as applied. Payments over what is left by no more than half a cent do
    // not lower it. Not stored; the writer sends it.
    double couponAmount() const;
    double get_total_amount() const;
    // Payments not deleted, converted to the main currency, capped at the total.
    double get_paid_amount() const;
    double get_balance() const;
    // The payments not deleted, less their change, in the main currency, not capped at the total; 0 without any.
    double heldPaymentsAmount() const;
    // What is left to pay before any coupon: the total before the coupon less the rounding and the payments held;
    // below 0 when they come to more. A coupon applied now pays no more than this.
    double balanceBeforeCoupon() const;
    // What the payments held come to beyond the total (a bill lowered below what was paid on it): change to give
    // back when the bill closes. 0 when they come to no more.
    double heldSurplus() const;
    // Quantity of the active lines, time charges left out.
    double get_total_quantity() const;
    double get_total_cost() const;
    double get_total_profit() const;
    bool get_is_park() const;
    bool get_is_redeem_park() const;

    // The bill number shown to users; not stored.
    QString order_number() const;
    // The bill discount of a discountable amount ("Percent" takes a share of it, any other type the value),
    // held between 0 and that amount (an amount below 0 keeps the plain result).
    double saleDiscountOf(double discountable) const;
    // The bill discount spread over the lines: every line that allows a discount and has none of its own
    // takes the share as a percent of its sub-total ("Percent" type), and every other line a share of 0, so
    // no share outlives the state it was spread from. Without a bill discount every share is 0, and a line
    // that had one loses its code and note too when clearsCodes is set (a merge: the lines came from another
    // bill). Run where the lines change; the totals compute each line's share themselves and write nothing, and
    // the writer sends the lines with their shares spread.
    void spreadBillDiscount(bool clearsCodes = false);
    // The same spread over a list of lines (a copy of this bill's, or lines on their way to it).
    void spreadInto(std::vector<SaleProductModel> &lines, bool clearsCodes = false) const;
    // Every line holds the share (and, under a percent, the cleared code and note) the spread would give it.
    bool holdsSpreadShares() const;
    // The lines as the totals count them: the bill's own when they hold their shares, else a spread copy of them
    // in scratch. What is written or listed of the lines comes from here.
    const std::vector<SaleProductModel> &spreadLines(std::vector<SaleProductModel> &scratch) const;

    // Decoded anew on every call; throw JsonError unless the text is a JSON list of objects (absent is "[]").
    std::vector<PaymentDataModel> payment_datas() const;
    std::vector<SaleProductDataModel> sale_product_data_list() const;

private:
    // The one list of the keys, for both writers.
    template <class W> void writeFields(W &w) const;
    // How the bill discount spreads over a discountable amount: whether it does, and the share in percent of each
    // line's sub-total that takes one.
    struct Spread
    {
        bool spreads = false;
        bool percent = false;
        double share = 0.0;
    };
    Spread spreadOf(double discountable) const;
    static double shareOfLine(const SaleProductModel &line, const Spread &spread);
    // Totals from one walk over the lines, each with its share; see sale_model.cpp.
    SaleLineSums lineSums(bool withTaxes) const;
    void storeDiscounts(const SaleLineSums *sums) const;
    void storeNetSale(const SaleLineSums *sums) const;
    void storeTaxes(const SaleLineSums &sums) const;
    double storeTempTotal() const;
    double couponOf(double beforeCoupon) const;
    double storePaidAmount(const double *knownTotal) const;
    // The payments not deleted, less their change, in the main currency; whether any was counted.
    double livePaymentsSum(bool &anyCounted) const;
};

// A bill lists its lines and a line may carry its bill; the line type is completed here so that every user
// of this header can copy and destroy a bill.
#include "core/models/sale_models/sale_product_model.h" // IWYU pragma: export
