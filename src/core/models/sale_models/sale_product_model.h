#pragma once

#include "core/models/clock.h"
#include "core/models/json_codec.h"
#include "core/models/sale_models/sale_model.h"
#include "core/models/sale_models/sale_order_model.h"
#include "core/models/sale_models/sale_product_modifier_model.h"
#include "core/models/sale_models/sale_product_print_queue_model.h"

#include <QString>
#include <optional>
#include <vector>

// One line of a bill. Every amount is a getter (get_<field>()) that recomputes from the line's fields, the
// tax rule and the station's taxable rates in App, stores the result in its field and returns it; the
// writer goes through them, so a written line always carries fresh amounts, while a line just read holds
// the server's amounts until a getter runs. The computed fields are mutable so that the const writer can
// store what it sends.
struct SaleProductModel
{
    std::optional<QString> generateId;
    std::optional<double> spQuantity = 0.0;
    std::optional<QString> oldSaleId;
    std::optional<int> groupSplitIndex = 1;
    std::optional<bool> isRemoved = false;
    double selectedQuantity = 0.0; // working field of the split-bill screen, never serialised
    std::optional<int> sort_order = 0;
    std::optional<QString> id;
    std::optional<QString> sale_id;
    std::optional<QString> sale_order_id;
    std::optional<QString> station_id;
    std::optional<QString> station_name_en;
    std::optional<QString> station_name_kh;
    std::optional<SaleOrderModel> sale_order = SaleOrderModel {};
    std::optional<int> status_id = 1;
    std::optional<QString> status_name = QStringLiteral("New");
    std::optional<int> product_id;
    std::optional<QString> product_code;
    std::optional<QString> product_name_en;
    std::optional<QString> product_name_kh;
    std::optional<int> product_category_id;
    std::optional<QString> product_category_en;
    std::optional<QString> product_category_kh;
    std::optional<int> product_group_id;
    std::optional<QString> product_group_en;
    std::optional<QString> product_group_kh;
    std::optional<QString> seat_number;
    std::optional<QString> unit;
    std::optional<double> multiplier = 1.0;
    std::optional<int> portion_id;
    std::optional<int> price_rule_id;
    std::optional<QString> portion_name;
    std::optional<bool> is_inventory_product = false;
    std::optional<bool> is_allow_discount = true;
    std::optional<bool> is_free = false;
    double cost = 0.0;
    double quantity = 1.0;
    std::optional<double> old_quantity = 0.0;
    std::optional<double> reqular_price = 0.0;
    double price = 0.0;
    std::optional<double> old_price = 0.0;
    std::optional<bool> is_allow_free = true;
    std::optional<bool> is_allow_change_price = true;
    std::optional<bool> is_sale_use_tax_1 = true;
    std::optional<bool> is_sale_use_tax_2 = true;
    std::optional<bool> is_sale_use_tax_3 = true;
    std::optional<QString> created_by;
    std::optional<DateTime> created_date = clock_source::now();
    std::optional<bool> is_deleted = false;
    std::optional<QString> deleted_by;
    std::optional<DateTime> deleted_date;
    bool status = true;
    std::optional<QString> deleted_note;
    std::optional<QString> discount_note;
    std::optional<QString> discount_code;
    std::optional<QString> kitchen_group_name;
    std::optional<int> kitchen_group_sort_order;
    std::optional<QString> note;
    std::optional<QString> revenue_group_name;
    std::optional<bool> is_park = false;
    std::optional<bool> is_redeem_park = false;
    std::optional<DateTime> park_expired_date;
    std::optional<QString> park_note;
    std::optional<QString> park_sale_product_id;
    std::optional<QString> redeem_sale_product_id;
    std::optional<bool> is_time_charge = false;
    std::optional<SaleModel> sale;
    mutable double profit = 0.0;
    mutable double total_modifier_amount = 0.0;
    std::optional<QString> sale_product_discount_type = QStringLiteral("Percent");
    double sale_product_discount_value = 0.0;
    mutable double sale_product_discount_amount = 0.0;
    mutable double total_discount_amount = 0.0;
    mutable double sale_discount_amount = 0.0;
    double sale_discount_value = 0.0;
    mutable double sub_total = 0.0;
    mutable double net_sale = 0.0;
    double tax_1_rate = 0.0;
    mutable double tax_1_taxable_amount = 0.0;
    mutable double tax_1_amount = 0.0;
    double tax_2_rate = 0.0;
    mutable double tax_2_taxable_amount = 0.0;
    mutable double tax_2_amount = 0.0;
    double tax_3_rate = 0.0;
    mutable double tax_3_amount = 0.0;
    mutable double tax_3_taxable_amount = 0.0;
    mutable double total_tax_amount = 0.0;
    mutable double total_amount = 0.0;
    QString sale_product_modifier_name = QStringLiteral("");
    std::optional<std::vector<SaleProductModifierModel>> sale_product_modifiers
        = std::vector<SaleProductModifierModel> {};
    std::optional<std::vector<SaleProductPrintQueueModel>> sale_product_print_queues
        = std::vector<SaleProductPrintQueueModel> {};

    static SaleProductModel fromJson(const Json &j);
    Json toJson() const;
    // The keys of toJson straight as text (json::TextWriter).
    void writeKeys(json::TextWriter &w) const;

    // price + total modifier amount; not stored.
    double total_price() const;
    // Sum of the prices of the modifiers not deleted; a line without modifiers keeps its stored value.
    double get_total_modifier_amount() const;
    // 0 for a free line, else quantity x total price.
    double get_sub_total() const;
    // The line's own discount; "Percent" (exact text) makes the value a percentage, anything else an amount.
    // Held between 0 and the sub-total.
    double get_sale_product_discount_amount() const;
    // The line's share of the bill discount, under the same discount type; held between 0 and what the own
    // discount leaves.
    double get_sale_discount_amount() const;
    // The line carries a discount of its own (a value above 0, percent or amount): it takes no share of the
    // bill discount and does not count in the bill's discountable amount, whatever its amount is now (a free
    // or price-0 line keeps its discount for when it is charged again).
    bool hasOwnDiscount() const;
    double get_total_discount_amount() const;
    double get_net_sale() const;
    // Net sale less cost x quantity.
    double get_profit() const;
    double get_tax_1_taxable_amount() const;
    double get_tax_2_taxable_amount() const;
    double get_tax_3_taxable_amount() const;
    double get_tax_1_amount() const;
    double get_tax_2_amount() const;
    double get_tax_3_amount() const;
    double get_total_tax_amount() const;
    double get_total_amount() const;
    // "<name> <portion unless Normal> <modifier names>", for the history texts; not stored.
    QString product_information() const;

    // The line's amounts with a given share of the bill discount (a percent of the sub-total when sharePercent,
    // else an amount), each computed once from the one before it; nothing is stored. A bill's totals walk their
    // lines with this, giving each line the share the bill discount spreads to it.
    struct Amounts
    {
        double subTotal = 0.0;
        double ownDiscount = 0.0;
        double share = 0.0;
        double totalDiscount = 0.0;
        double netSale = 0.0;
        double profit = 0.0;
        double taxable1 = 0.0;
        double tax1 = 0.0;
        double taxable2 = 0.0;
        double tax2 = 0.0;
        double taxable3 = 0.0;
        double tax3 = 0.0;
        double totalTax = 0.0;
        double total = 0.0;
    };
    Amounts amountsWith(double shareValue, bool sharePercent, bool withTaxes) const;
    // 0 for a free line, else quantity x total price; nothing is stored.
    double plainSubTotal() const;

    // Stores the sub-total, both discounts and the net sale (with withTaxes also the taxable amounts, the
    // taxes and the total) exactly as their getters would, from the share the line holds.
    void computeAmounts(bool withTaxes) const;

    // The formulas the getters share with computeAmounts. discountOf is the plain amount of a value; the
    // own discount and the share are that amount held within the sub-total and what the own discount leaves
    // (a sub-total below 0 keeps the plain amount).
    double discountOf(double subTotal, double value) const;
    double ownDiscountOf(double subTotal) const;
    double shareOf(double subTotal, double ownDiscount) const;
    double shareOf(double subTotal, double ownDiscount, double shareValue, bool sharePercent) const;
    double taxable1Of(double subTotal, double netSale) const;
    double taxable2Of(double subTotal, double netSale, double tax1) const;
    double taxable3Of(double subTotal, double netSale, double tax1, double tax2) const;

private:
    // The one list of the keys, for both writers.
    template <class W> void writeFields(W &w) const;
};
