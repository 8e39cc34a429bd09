#pragma once

#include "entity_store.h"

#include <QString>
#include <QStringList>
#include <vector>

// The summary procedures of the receipt list and the report detail, counted from the bills the back office
// holds (with their lines and payments), its cash-drawer movements and its expenses.
namespace sale_summaries {

using Json = EntityStore::Json;

enum class Period { WorkingDay, CashierShift };

// What the summaries need of the configuration.
struct Config
{
    Json currencies = Json::array();
    QStringList taxNames; // the names of taxes 1 to 3; an empty name is a tax the site does not use
    std::vector<int> focPaymentTypes; // the payment types that pay a bill free of charge
    std::vector<int> cashPaymentTypes; // the payment types paid in cash, into the drawer
};

// The bills of one working day or cashier shift, by the id the report names it with.
std::vector<const Json *> periodBills(const EntityStore &store, Period period, const QString &id);
// A bill that was paid: closed and not deleted.
bool isPaid(const Json &bill);
// A bill paid with a payment type that pays free of charge: what the server marks "is_foc" when it is saved.
bool paidFreeOfCharge(const Json &bill, const Config &config);
// A bill given free of charge: flagged so, or paid free of charge.
bool isFoc(const Json &bill, const Config &config);
// What a coupon voucher paid of a bill. The bill is saved at what was left to pay after it ("total_amount"), the
// coupon beside it: the sale is the two together, as its lines add up.
double couponOf(const Json &bill);
double totalBeforeCoupon(const Json &bill);
// A payment type paid in cash, into (or out of) the drawer.
bool isCash(int paymentTypeId, const Config &config);

// "sp_get_close_receipt_summary": {"total_bill", "total_revenue", "total_foc_bill", "total_deleted_bill"} over the
// bills of the receipt list's choice; the revenue is before the coupons. Parameter: keyword, from, to, outlet id, table
// group, table, sale type, customer id, shift name, 'json'.
Json closeReceiptSummary(const EntityStore &store, const Config &config, const QString &parameter);

// "sp_get_close_working_day_summary" and "sp_get_close_cashier_shift_summary": rows of "group", "title", "value"
// (formatted text) and "sort_order"; the grand total is before the coupons, which are listed with the payments.
// Parameter: the period's id, 'json', the language.
Json periodSummary(const EntityStore &store, const Config &config, Period period, const QString &parameter);

// The sale-product summaries: one row per product, portion and free flag of the period's paid bills; the FOC
// summary takes the lines of the bills paid free of charge, the other those of every other paid bill.
// Parameter: the period's id.
Json saleProductSummary(
    const EntityStore &store, const Config &config, Period period, bool focBills, const QString &parameter);

} // namespace sale_summaries
