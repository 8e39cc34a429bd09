/*
 * Works out the totals shown with a list by walking the rows of a store collection, keeping those
 * that pass the filters and giving a small JSON object. The entry points split their parameter by
 * position, so the argument order must match what the caller sends. Two of them hand a filter to
 * countAndSum. The other two loop themselves, one because its lines are nested inside bills, the
 * other because it keeps two tallies in one pass. The store is only read, so totals follow its
 * current rows on each call.
 */
#include "list_summaries.h"

#include "procedure_arguments.h"
#include "row_fields.h"

#include <functional>

namespace list_summaries {

namespace {

using namespace row_fields;

// What a top-up left on the voucher, in the main currency: its amount less what was refunded of it (kept in the main
// currency too).
double keptOfTopUp(const Json &t)
{
    // A top-up of 50 with 20 refunded counts as 30.
    return number(t, "base_top_up_amount") - number(t, "refund_amount");
}

struct Counted
{
    int count = 0;
    double amount = 0.0;
};

// The number of a collection's rows that match, and the sum of one of their fields, under the reply's two keys.
Json countAndSum(const EntityStore &store, const QString &entity, const std::function<bool(const Json &)> &match,
    const char *field, const char *countKey, const char *sumKey)
{
    Counted c;
    // Without such a collection the pointer is null and the reply still carries both keys, with
    // zeros.
    if (const Json *rows = store.rowsIfAny(entity)) {
        for (const Json &row : *rows) {
            if (!match(row))
                continue;
            ++c.count;
            c.amount += number(row, field);
        }
    }
    Json out = Json::object();
    out[countKey] = c.count;
    out[sumKey] = c.amount;
    return out;
}

} // namespace

Json expenseSummary(const EntityStore &store, const QString &parameter)
{
    // value() gives an empty string past the end of the list, so a short parameter does not fail
    // here.
    const QStringList a = procedure_arguments::split(parameter);
    const QString branch = a.value(0), from = a.value(1), to = a.value(2), category = a.value(3), item = a.value(4);
    // Positions 6 and 7 are skipped on purpose, so the drawer is read from 8 and the keyword from
    // 9.
    const QString user = a.value(5), drawer = a.value(8), keyword = a.value(9);
    return countAndSum(
        store, QStringLiteral("Expense"),
        [&](const Json &e) {
            return !isTrue(e, "is_deleted") && sameOrAny(e, "business_branch_id", branch)
                && dayWithin(e, "expense_date", from, to) && sameOrAny(e, "expense_category_id", category)
                && sameOrAny(e, "expense_item_id", item) && sameOrAny(e, "expense_by", user)
                && sameOrAny(e, "cash_drawer_id", drawer) && EntityStore::containsKeyword(e, keyword);
        },
        "base_currency_amount", "total_expense", "total_expense_amount");
}

Json parkRedeemSummary(const EntityStore &store, const QString &parameter, const QString &today)
{
    const QStringList a = procedure_arguments::split(parameter);
    const QString drawer = a.value(0), from = a.value(1), to = a.value(2), customer = a.value(3), keyword = a.value(4);
    // Anything but "redeem", a missing argument included, selects the parked lines.
    const bool redeem = a.value(5).compare(QLatin1String("redeem"), Qt::CaseInsensitive) == 0;
    int items = 0;
    double amount = 0.0, quantity = 0.0;
    if (const Json *sales = store.rowsIfAny(QStringLiteral("Sale"))) {
        for (const Json &bill : *sales) {
            if (isTrue(bill, "is_deleted") || !dayWithin(bill, "working_date", from, to)
                || !sameOrAny(bill, "customer_id", customer))
                continue;
            // A parked line is listed where its bill was paid; a redeemed one wherever it was redeemed.
            if (!redeem && !same(bill, "closed_cash_drawer_id", drawer))
                continue;
            // The bill's own tests come first, so lines of a deleted bill, or one outside the
            // dates, are never reached.
            for (const Json &line : list(bill, "sale_products")) {
                // The keyword is looked for in the line, not in its bill: a word found only on the
                // bill does not bring its lines in.
                if (isTrue(line, "is_deleted") || !EntityStore::containsKeyword(line, keyword))
                    continue;
                // Dates compare as text, which follows the calendar for "yyyy-MM-dd". The test is
                // strict: with today 2024-06-01 a park expiring 2024-06-02 counts, one expiring
                // 2024-06-01 does not. A parked line counts until it carries the id of the line
                // that redeemed it.
                const bool counted = redeem ? isTrue(line, "is_redeem_park") && day(line, "park_expired_date") > today
                                            : isTrue(line, "is_park") && text(line, "redeem_sale_product_id").isEmpty();
                if (!counted)
                    continue;
                ++items;
                amount += number(line, "total_amount");
                quantity += number(line, "quantity");
            }
        }
    }
    Json out = Json::object();
    out["total_item"] = items;
    out["total_amount"] = amount;
    out["total_qty"] = quantity;
    return out;
}

Json couponVoucherSummary(const EntityStore &store, const QString &parameter)
{
    const QStringList a = procedure_arguments::split(parameter);
    const QString keyword = a.value(0), from = a.value(1), to = a.value(2), drawer = a.value(3);
    // Only an exact "1" turns the date filter on; otherwise from and to are ignored.
    const bool datesApply = a.value(6) == u"1";
    Counted kept, deleted;
    if (const Json *rows = store.rowsIfAny(QStringLiteral("CouponVoucherTransaction"))) {
        for (const Json &t : *rows) {
            if (!sameOrAny(t, "cash_drawer_id", drawer) || (datesApply && !dayWithin(t, "working_date", from, to))
                || !EntityStore::containsKeyword(t, keyword))
                continue;
            // Tested after the filters, so deleted top-ups are counted under the same drawer,
            // dates and keyword, but add nothing to the revenue.
            if (isTrue(t, "is_deleted")) {
                ++deleted.count;
                continue;
            }
            ++kept.count;
            kept.amount += keptOfTopUp(t);
        }
    }
    Json out = Json::object();
    out["total_coupon"] = kept.count;
    out["total_revenue"] = kept.amount;
    out["total_deleted_coupon"] = deleted.count;
    return out;
}

Json couponVoucherDeletedSummary(const EntityStore &store, const QString &parameter)
{
    const QStringList a = procedure_arguments::split(parameter);
    const QString keyword = a.value(0), from = a.value(1), to = a.value(2), drawer = a.value(3);
    // Here the dates always apply, and the sum takes the full top-up amount without subtracting
    // refunds, unlike couponVoucherSummary.
    return countAndSum(
        store, QStringLiteral("CouponVoucherTransaction"),
        [&](const Json &t) {
            return isTrue(t, "is_deleted") && sameOrAny(t, "cash_drawer_id", drawer)
                && dayWithin(t, "working_date", from, to) && EntityStore::containsKeyword(t, keyword);
        },
        "base_top_up_amount", "total_coupon", "total_revenue");
}

} // namespace list_summaries
