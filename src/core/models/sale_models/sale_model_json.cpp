/*
 * Converts a whole bill between its in-memory form and JSON. Reading is driven by a table:
 * fromJson walks kColumns and lets the type of each member pointer pick the reader. Writing is
 * driven by an explicit list in writeFields, which takes many amounts from getters instead of from
 * the stored members. The key names therefore live in two places, the column table and the
 * writer's list, and a key that should survive a round trip has to be in both.
 */
#include "core/models/sale_models/sale_model.h"

#include "core/models/json_record_writer.h"
#include "core/models/sale_models/sale_model_columns.h"

// The bill as the server reads and writes it.

SaleModel SaleModel::fromJson(const Json &j)
{
    using namespace sale_columns;
    // Done before the loop, because each reader below looks its key up in j as an object.
    json::requireObject(j, "SaleModel");
    SaleModel m;
    // The declared type of a member decides how strict the reading is: a plain double, bool or
    // QString goes to a req reader, while an optional one goes to an opt reader. Changing a member
    // from double to std::optional<double> therefore also changes how its key is read.
    for (const Column &c : kColumns) {
        // The readers get a bare pointer with no length, so a key in the table has to end with a
        // null character.
        const char *key = c.key.data();
        // Overload resolution picks the reader. The exact optional types win over the two
        // templates, and the vector template wins over the plain one as the more specialised. An
        // optional of some other type falls through to optRecord, so a new optional scalar type
        // needs its own lambda here. A member type that matches no lambda does not compile.
        std::visit(Overloaded {
                       [&](std::optional<QString> S::*p) { m.*p = json::optString(j, key); },
                       [&](std::optional<int> S::*p) { m.*p = json::optInt(j, key); },
                       [&](std::optional<bool> S::*p) { m.*p = json::optBool(j, key); },
                       [&](std::optional<double> S::*p) { m.*p = json::optDouble(j, key); },
                       [&](std::optional<DateTime> S::*p) { m.*p = json::optDateTime(j, key); },
                       [&](double S::*p) { m.*p = json::reqDouble(j, key); },
                       [&](bool S::*p) { m.*p = json::reqBool(j, key); },
                       [&](QString S::*p) { m.*p = json::reqString(j, key); },
                       [&]<class T>(std::optional<std::vector<T>> S::*p) { m.*p = json::optList<T>(j, key); },
                       [&]<class T>(std::optional<T> S::*p) { m.*p = json::optRecord<T>(j, key); },
                   },
            c.member);
    }
    return m;
}

// Both output forms share this list through the type of W, so a key added here reaches each of
// them. Entered values are put as stored, for example sale_discount_value, while the amount that
// follows from it comes from get_sale_discount_amount.
template <class W> void SaleModel::writeFields(W &w) const
{
    w.put("id", id);
    w.put("document_number", document_number);
    w.put("table_group_name", table_group_name);
    w.put("sale_number", sale_number);
    w.put("waiting_number", waiting_number);
    w.put("business_branch_id", business_branch_id);
    w.put("outlet_id", outlet_id);
    w.put("station_id", station_id);
    w.put("shift_name", shift_name);
    w.put("payment_data", payment_data);
    w.put("outlet_name_en", outlet_name_en);
    w.put("outlet_name_kh", outlet_name_kh);
    w.put("station_name_en", station_name_en);
    w.put("station_name_kh", station_name_kh);
    w.put("rounding_amount", rounding_amount);
    w.put("cashier_shift_id", cashier_shift_id);
    w.record("cashier_shift", cashier_shift);
    w.put("last_modified_by", last_modified_by);
    w.put("last_modified_date", last_modified_date);
    w.put("working_day_id", working_day_id);
    w.put("working_date", working_date);
    w.put("customer_id", customer_id);
    w.put("customer_code", customer_code);
    w.put("customer_name", customer_name);
    w.put("phone_number", phone_number);
    w.record("customer", customer);
    w.put("table_id", table_id);
    w.put("table_name", table_name);
    w.put("guest_cover", guest_cover);
    w.put("cashier_shift_number", cashier_shift_number);
    w.put("working_day_number", working_day_number);
    w.put("cash_drawer_id", cash_drawer_id);
    w.put("cash_drawer_name", cash_drawer_name);
    w.put("closed_cash_drawer_id", closed_cash_drawer_id);
    w.put("closed_station_id", closed_station_id);
    w.put("closed_working_day_id", closed_working_day_id);
    w.put("closed_cashier_shift_id", closed_cashier_shift_id);
    w.put("discount_code", discount_code);
    w.put("discount_note", discount_note);
    w.put("sale_note", sale_note);
    w.put("kitchen_message_text", kitchen_message_text);
    w.put("old_table_name", old_table_name);
    w.put("sale_type", sale_type);
    w.put("created_by", created_by);
    w.put("created_date", created_date);
    w.put("is_deleted", is_deleted);
    w.put("deleted_by", deleted_by);
    w.put("deleted_date", deleted_date);
    w.put("deleted_note", deleted_note);
    w.put("status", status);
    w.put("closed_by", closed_by);
    w.put("closed_date", closed_date);
    w.put("is_closed", is_closed);
    w.put("status_id", status_id);
    w.put("is_foc", is_foc);
    w.put("is_checked_out", is_checked_out);
    w.put("is_synced", is_synced);
    w.put("is_sale_use_tax_1", is_sale_use_tax_1);
    w.put("is_sale_use_tax_2", is_sale_use_tax_2);
    w.put("is_sale_use_tax_3", is_sale_use_tax_3);
    w.put("currency_exchange_rate_data", currency_exchange_rate_data);
    w.put("is_partially_paid", is_partially_paid);
    w.put("is_paid", is_paid);
    w.put("is_print_invoice", is_print_invoice);
    w.put("pos_invoice", pos_invoice);
    w.put("sale_seat", sale_seat);
    w.put("total_credit", total_credit);
    // From here on stored members and getters are mixed. A key with a getter should keep using it,
    // since the member of the same name may not reflect the current lines.
    w.put("is_park", get_is_park());
    w.put("is_redeem_park", get_is_redeem_park());
    w.put("park_sale_id", park_sale_id);
    w.put("redeem_park_sale_id", redeem_park_sale_id);
    w.put("paid_amount", get_paid_amount());
    w.put("balance", get_balance());
    w.put("total_quantity", get_total_quantity());
    w.put("sub_total", get_sub_total());
    w.put("discountable_amount", get_discountable_amount());
    w.put("sale_discount_value", sale_discount_value);
    w.put("sale_discount_type", sale_discount_type);
    w.put("sale_discount_amount", get_sale_discount_amount());
    w.put("sale_product_discount_amount", get_sale_product_discount_amount());
    w.put("total_discount_amount", get_total_discount_amount());
    w.put("total_net_sale", get_total_net_sale());
    w.put("total_amount", get_total_amount());
    w.put("tax_1_rate", get_tax_1_rate());
    w.put("tax_1_amount", get_tax_1_amount());
    w.put("tax_2_rate", get_tax_2_rate());
    w.put("tax_2_amount", get_tax_2_amount());
    w.put("tax_3_rate", get_tax_3_rate());
    w.put("tax_3_amount", get_tax_3_amount());
    w.put("total_tax_amount", get_total_tax_amount());
    w.put("total_cost", get_total_cost());
    w.put("total_profit", get_total_profit());
    w.put("check_in_date", check_in_date);
    w.put("check_in_by", check_in_by);
    w.put("check_out_date", check_out_date);
    w.put("check_out_by", check_out_by);
    w.put("coupon_voucher_id", coupon_voucher_id);
    w.put("temp_coupon_voucher_id", temp_coupon_voucher_id);
    w.put("coupon_number", coupon_number);
    // What the coupon pays: never more than the bill comes to.
    w.put("coupon_voucher_amount",
        coupon_voucher_amount ? std::optional<double>(couponAmount()) : std::optional<double> {});
    // Put as stored, unlike coupon_voucher_amount above, which is replaced by couponAmount() when
    // present and stays absent when absent.
    w.put("temp_coupon_voucher_amount", temp_coupon_voucher_amount);
    w.list("sale_payments", sale_payments);
    w.list("histories", get_histories());
    // The lines carry the shares the totals gave them.
    std::vector<SaleProductModel> spread;
    // The vector is a named local so that what spreadLines puts in it stays alive until list has
    // finished writing.
    w.list("sale_products", spreadLines(spread));
    w.put("sale_product_data", sale_product_data);
}

// The template is defined in this file alone, so the code that instantiates it has to stand here,
// after it. The number equals the count of keys written above; adding or removing a key means
// changing it too.
ORLIX_RECORD_WRITERS(SaleModel, 105)
