/*
 * Ties each JSON key of a bill to the SaleModel member it fills, as a table built at compile time.
 * A reader walks kColumns or looks a key up in it, then visits the row's variant: the alternative
 * held gives the member's type, and so how the value is decoded, and the pointer gives the place
 * to store it. Overloaded builds the visitor for that step from one lambda per type. Nothing here
 * holds state, and the bill being filled has to be a non-const object.
 */
#pragma once

// The columns of a bill as it is read: one list serves the record reader (SaleModel::fromJson) and the
// reader of bill lists straight from a reply's bytes.

#include "core/models/sale_models/sale_model.h"

#include <array>
#include <string_view>
#include <variant>

namespace sale_columns {

// Every key a bill is read from, with the member it fills, in the order the server writes them; a member
// that is not optional is required.
using Member = std::variant<std::optional<QString> SaleModel::*, std::optional<int> SaleModel::*,
    std::optional<bool> SaleModel::*, std::optional<double> SaleModel::*, std::optional<DateTime> SaleModel::*,
    double SaleModel::*, bool SaleModel::*, QString SaleModel::*, std::optional<CashierShiftModel> SaleModel::*,
    std::optional<CustomerModel> SaleModel::*, std::optional<std::vector<SalePaymentModel>> SaleModel::*,
    std::optional<std::vector<HistoryModel>> SaleModel::*, std::optional<std::vector<SaleProductModel>> SaleModel::*>;

// One row of the table. The member's declared type decides how the key is treated, with no flag
// beside it to keep in step: "total_credit" points to an optional double and may be missing, while
// "rounding_amount" points to a plain double and must be there. Changing a member between the two
// in SaleModel therefore changes what the readers accept.
struct Column
{
    // A view that owns no text. The rows below point it at string literals, which live as long as
    // the program; a row built from a temporary string would be left dangling.
    std::string_view key;
    Member member;
};

using S = SaleModel;
// The array's size is deduced from the rows, so adding one needs no count changed, but each row
// has to name Column for that deduction to work. A member whose type is not among the alternatives
// of Member does not compile. A key paired with the wrong member of the same type does:
// "tax_1_rate" with &S::tax_2_rate would pass unnoticed, as would a new bill field given no row.
// The computed totals, such as sub_total, need their rows too, because a bill read without lines
// answers from them.
inline constexpr std::array kColumns {
    Column { "id", &S::id },
    Column { "document_number", &S::document_number },
    Column { "table_group_name", &S::table_group_name },
    Column { "sale_number", &S::sale_number },
    Column { "waiting_number", &S::waiting_number },
    Column { "business_branch_id", &S::business_branch_id },
    Column { "outlet_id", &S::outlet_id },
    Column { "station_id", &S::station_id },
    Column { "shift_name", &S::shift_name },
    Column { "payment_data", &S::payment_data },
    Column { "outlet_name_en", &S::outlet_name_en },
    Column { "outlet_name_kh", &S::outlet_name_kh },
    Column { "station_name_en", &S::station_name_en },
    Column { "station_name_kh", &S::station_name_kh },
    Column { "rounding_amount", &S::rounding_amount },
    Column { "cashier_shift_id", &S::cashier_shift_id },
    Column { "cashier_shift", &S::cashier_shift },
    Column { "last_modified_by", &S::last_modified_by },
    Column { "last_modified_date", &S::last_modified_date },
    Column { "working_day_id", &S::working_day_id },
    Column { "working_date", &S::working_date },
    Column { "customer_id", &S::customer_id },
    Column { "customer_code", &S::customer_code },
    Column { "customer_name", &S::customer_name },
    Column { "phone_number", &S::phone_number },
    Column { "customer", &S::customer },
    Column { "table_id", &S::table_id },
    Column { "table_name", &S::table_name },
    Column { "guest_cover", &S::guest_cover },
    Column { "cashier_shift_number", &S::cashier_shift_number },
    Column { "working_day_number", &S::working_day_number },
    Column { "cash_drawer_id", &S::cash_drawer_id },
    Column { "cash_drawer_name", &S::cash_drawer_name },
    Column { "closed_cash_drawer_id", &S::closed_cash_drawer_id },
    Column { "closed_station_id", &S::closed_station_id },
    Column { "closed_working_day_id", &S::closed_working_day_id },
    Column { "closed_cashier_shift_id", &S::closed_cashier_shift_id },
    Column { "discount_code", &S::discount_code },
    Column { "discount_note", &S::discount_note },
    Column { "sale_note", &S::sale_note },
    Column { "kitchen_message_text", &S::kitchen_message_text },
    Column { "old_table_name", &S::old_table_name },
    Column { "sale_type", &S::sale_type },
    Column { "created_by", &S::created_by },
    Column { "created_date", &S::created_date },
    Column { "is_deleted", &S::is_deleted },
    Column { "deleted_by", &S::deleted_by },
    Column { "deleted_date", &S::deleted_date },
    Column { "deleted_note", &S::deleted_note },
    Column { "status", &S::status },
    Column { "closed_by", &S::closed_by },
    Column { "closed_date", &S::closed_date },
    Column { "is_closed", &S::is_closed },
    Column { "status_id", &S::status_id },
    Column { "is_foc", &S::is_foc },
    Column { "is_checked_out", &S::is_checked_out },
    Column { "is_synced", &S::is_synced },
    Column { "is_sale_use_tax_1", &S::is_sale_use_tax_1 },
    Column { "is_sale_use_tax_2", &S::is_sale_use_tax_2 },
    Column { "is_sale_use_tax_3", &S::is_sale_use_tax_3 },
    Column { "currency_exchange_rate_data", &S::currency_exchange_rate_data },
    Column { "is_partially_paid", &S::is_partially_paid },
    Column { "is_paid", &S::is_paid },
    Column { "is_print_invoice", &S::is_print_invoice },
    Column { "pos_invoice", &S::pos_invoice },
    Column { "sale_seat", &S::sale_seat },
    Column { "total_credit", &S::total_credit },
    Column { "is_park", &S::is_park },
    Column { "is_redeem_park", &S::is_redeem_park },
    Column { "park_sale_id", &S::park_sale_id },
    Column { "redeem_park_sale_id", &S::redeem_park_sale_id },
    Column { "paid_amount", &S::paid_amount },
    Column { "balance", &S::balance },
    Column { "total_quantity", &S::total_quantity },
    Column { "sub_total", &S::sub_total },
    Column { "discountable_amount", &S::discountable_amount },
    Column { "sale_discount_value", &S::sale_discount_value },
    Column { "sale_discount_type", &S::sale_discount_type },
    Column { "sale_discount_amount", &S::sale_discount_amount },
    Column { "sale_product_discount_amount", &S::sale_product_discount_amount },
    Column { "total_discount_amount", &S::total_discount_amount },
    Column { "total_net_sale", &S::total_net_sale },
    Column { "total_amount", &S::total_amount },
    Column { "tax_1_rate", &S::tax_1_rate },
    Column { "tax_1_amount", &S::tax_1_amount },
    Column { "tax_2_rate", &S::tax_2_rate },
    Column { "tax_2_amount", &S::tax_2_amount },
    Column { "tax_3_rate", &S::tax_3_rate },
    Column { "tax_3_amount", &S::tax_3_amount },
    Column { "total_tax_amount", &S::total_tax_amount },
    Column { "total_cost", &S::total_cost },
    Column { "total_profit", &S::total_profit },
    Column { "check_in_date", &S::check_in_date },
    Column { "check_in_by", &S::check_in_by },
    Column { "check_out_date", &S::check_out_date },
    Column { "check_out_by", &S::check_out_by },
    Column { "coupon_voucher_id", &S::coupon_voucher_id },
    Column { "temp_coupon_voucher_id", &S::temp_coupon_voucher_id },
    Column { "coupon_number", &S::coupon_number },
    Column { "coupon_voucher_amount", &S::coupon_voucher_amount },
    Column { "temp_coupon_voucher_amount", &S::temp_coupon_voucher_amount },
    Column { "sale_payments", &S::sale_payments },
    Column { "histories", &S::histories },
    Column { "sale_products", &S::sale_products },
    Column { "sale_product_data", &S::sale_product_data },
};

// Inherits from every lambda given and brings their call operators into one overload set; without
// the using line a call would be ambiguous between the bases. std::visit needs a handler for each
// alternative of Member, so a type added there stops a visitor that lacks one from compiling.
template <class... F> struct Overloaded : F...
{
    using F::operator()...;
};
// Lets a visitor be written as Overloaded { lambda, lambda } with the types deduced, since a
// lambda's type has no name to spell out. C++17 needs this guide for an aggregate; C++20 can
// deduce it alone.
template <class... F> Overloaded(F...) -> Overloaded<F...>;

} // namespace sale_columns
