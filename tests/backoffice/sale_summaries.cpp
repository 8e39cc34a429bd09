/*
 * Works out report figures from the stored sales at the time of asking, keeping no totals of its
 * own. Both summaries split the parameter text into arguments, pick the matching bills and sort
 * them by the same tests for deleted, closed and free of charge. One gives a single row of bill
 * counts and revenue, the other a row per product sold in a working day or shift. The tests stand
 * as functions of their own so that other code, such as the receipt generator, can apply the same
 * rules.
 */
#include "sale_summaries.h"

#include "procedure_arguments.h"
#include "row_fields.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace sale_summaries {

namespace {

using namespace row_fields;

// The figures of a product's lines that the summary adds up, by the row's key and the line's.
const char *const kSummed[][2] = { { "quantity", "quantity" }, { "total_amount", "total_amount" },
    { "sub_total", "sub_total" }, { "total_tax_1_amount", "tax_1_amount" }, { "total_tax_2_amount", "tax_2_amount" },
    { "total_tax_3_amount", "tax_3_amount" }, { "sale_discount_amount", "sale_discount_amount" },
    { "sale_product_discount_amount", "sale_product_discount_amount" },
    { "total_discount_amount", "total_discount_amount" } };

} // namespace

// Returns pointers into the store's own rows, so they must be used before sales are added or
// removed.
std::vector<const Json *> periodBills(const EntityStore &store, Period period, const QString &id)
{
    std::vector<const Json *> out;
    const Json *sales = store.rowsIfAny(QStringLiteral("Sale"));
    // An empty id finds nothing here, unlike the filters of closeReceiptSummary, where empty means
    // any.
    if (!sales || id.isEmpty())
        return out;
    const char *key = period == Period::WorkingDay ? "working_day_id" : "cashier_shift_id";
    for (const Json &bill : *sales) {
        if (same(bill, key, id))
            out.push_back(&bill);
    }
    return out;
}

bool isPaid(const Json &bill)
{
    return isTrue(bill, "is_closed") && !isTrue(bill, "is_deleted");
}

// True as soon as one payment that is not deleted has a type from the configured list.
bool paidFreeOfCharge(const Json &bill, const Config &config)
{
    for (const Json &p : row_fields::list(bill, "sale_payments")) {
        const int type = int(number(p, "payment_type_id"));
        if (!isTrue(p, "is_deleted")
            && std::find(config.focPaymentTypes.begin(), config.focPaymentTypes.end(), type)
                != config.focPaymentTypes.end())
            return true;
    }
    return false;
}

// Either sign is enough: the flag on the bill, or a payment of such a type.
bool isFoc(const Json &bill, const Config &config)
{
    return isTrue(bill, "is_foc") || paidFreeOfCharge(bill, config);
}

double couponOf(const Json &bill)
{
    return number(bill, "coupon_voucher_amount");
}

// Adds the coupon back onto the total: 8 paid with a coupon of 2 gives 10.
double totalBeforeCoupon(const Json &bill)
{
    return number(bill, "total_amount") + couponOf(bill);
}

bool isCash(int paymentTypeId, const Config &config)
{
    return std::find(config.cashPaymentTypes.begin(), config.cashPaymentTypes.end(), paymentTypeId)
        != config.cashPaymentTypes.end();
}

// Arguments count by position: keyword, first day, last day, outlet, table group, table, sale
// type, customer, shift. A missing one reads as empty, which for the plain filters means any. An
// empty first day leaves the start open, but an empty last day lets no bill through, since no day
// sorts before it.
Json closeReceiptSummary(const EntityStore &store, const Config &config, const QString &parameter)
{
    const QStringList a = procedure_arguments::split(parameter);
    const QString keyword = a.value(0), from = a.value(1), to = a.value(2), outlet = a.value(3);
    const QString group = a.value(4), table = a.value(5), saleType = a.value(6), customer = a.value(7);
    const QString shift = a.value(8);
    int bills = 0, focBills = 0, deletedBills = 0;
    double revenue = 0.0;
    if (const Json *sales = store.rowsIfAny(QStringLiteral("Sale"))) {
        for (const Json &bill : *sales) {
            using namespace row_fields;
            if (!sameOrAny(bill, "outlet_id", outlet) || !dayWithin(bill, "working_date", from, to)
                || !sameOrAny(bill, "table_group_name", group) || !sameOrAny(bill, "table_name", table)
                || !sameOrAny(bill, "sale_type", saleType) || !sameOrAny(bill, "customer_id", customer)
                || !sameOrAny(bill, "shift_name", shift) || !EntityStore::containsKeyword(bill, keyword))
                continue;
            // The order of these tests puts a bill in one count at most: deleted wins over free of
            // charge, and an open bill is not counted. Revenue comes from the ordinary closed
            // bills alone.
            if (isTrue(bill, "is_deleted")) {
                ++deletedBills;
            } else if (isTrue(bill, "is_closed") && isFoc(bill, config)) {
                ++focBills;
            } else if (isTrue(bill, "is_closed")) {
                ++bills;
                revenue += totalBeforeCoupon(bill);
            }
        }
    }
    Json out = Json::object();
    out["total_bill"] = bills;
    out["total_revenue"] = revenue;
    out["total_foc_bill"] = focBills;
    out["total_deleted_bill"] = deletedBills;
    return out;
}

// Adds up the lines of paid bills, where focBills chooses between the free-of-charge bills and the
// others. Two lines of 2 and 3 for the same product and portion make one row of 5, while a free
// line of it gets a row of its own.
Json saleProductSummary(
    const EntityStore &store, const Config &config, Period period, bool focBills, const QString &parameter)
{
    using Key = std::tuple<QString, QString, QString, QString, QString, bool>;
    std::map<Key, Json> rows;
    for (const Json *bill : periodBills(store, period, procedure_arguments::split(parameter).value(0))) {
        if (!isPaid(*bill) || isFoc(*bill, config) != focBills)
            continue;
        for (const Json &line : row_fields::list(*bill, "sale_products")) {
            if (isTrue(line, "is_deleted"))
                continue;
            const bool free = isTrue(line, "is_free");
            // Sorted as the report shows them: by group, category and name.
            const Key key { text(line, "product_group_en"), text(line, "product_category_en"),
                text(line, "product_name_en"), text(line, "product_id"), text(line, "portion_name"), free };
            auto [it, added] = rows.try_emplace(key, Json::object());
            Json &row = it->second;
            // The first line of a key supplies the names. The sums start at 0.0 here because the
            // addition below reads each one back as a number.
            if (added) {
                for (const char *field : { "product_id", "product_group_en", "product_group_kh", "product_category_en",
                         "product_category_kh", "product_name_en", "product_name_kh", "revenue_group_name" })
                    row[field] = line.value(field, Json(nullptr));
                row["is_free"] = free;
                row["portion_name"] = line.value("portion_name", Json(nullptr));
                for (const auto &summed : kSummed)
                    row[summed[0]] = 0.0;
            }
            for (const auto &summed : kSummed)
                row[summed[0]] = row[summed[0]].get<double>() + number(line, summed[1]);
        }
    }
    Json out = Json::array();
    // The map is already in key order, so the rows come out sorted, with the paid row of a product
    // before its free one.
    for (auto &[key, row] : rows)
        out.push_back(std::move(row));
    return out;
}

} // namespace sale_summaries
