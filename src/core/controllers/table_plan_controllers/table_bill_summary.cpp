/*
 * Reduces the open bills of one table to the colours, totals and dates its tile shows. forTile and
 * forFloorPlan both begin with colourAndCount, which takes the colours from tableStatus, and then
 * pick their dates with firstBy. elapsedText later turns those dates into text through
 * outputTimer. Without bills the summary keeps its free-table defaults.
 */
#include "core/controllers/table_plan_controllers/table_bill_summary.h"

#include "core/app/app.h"
#include "core/app/payment_basis.h"
#include "core/models/sale_models/sale_model.h"
#include "core/models/table_models/table_model.h"

namespace table_bill_summary {

namespace {

// Orders missing dates as "now", as the tiles do.
DateTime orderKey(const std::optional<DateTime> &d, const DateTime &now)
{
    return d ? *d : now;
}

// The bill that comes first by a date (a missing one counting as now); the first of equals.
const SaleModel *firstBy(
    const std::vector<const SaleModel *> &bills, std::optional<DateTime> SaleModel::*field, const DateTime &now)
{
    const SaleModel *first = nullptr;
    for (const SaleModel *b : bills) {
        // The strict comparison keeps the earlier bill on a tie. Callers pass one fixed now, so
        // two missing dates compare as equal.
        if (!first || orderKey(b->*field, now) < orderKey(first->*field, now))
            first = b;
    }
    return first;
}

// The pointers refer into the given vector and are valid only while it lives unchanged.
std::vector<const SaleModel *> pointers(const std::vector<SaleModel> &bills)
{
    std::vector<const SaleModel *> out;
    out.reserve(bills.size());
    for (const SaleModel &b : bills)
        out.push_back(&b);
    return out;
}

void colourAndCount(const std::vector<SaleModel> &bills, TableBillSummary &s)
{
    s.billCount = int(bills.size());
    s.amountTotal = payment_basis::listedTotal(bills);
    if (bills.empty())
        return;
    const SaleStatusModel status = tableStatus(bills);
    // A status without its own colour falls back to that of a free table.
    s.background = status.background.value_or(TableBillSummary::kFreeBackground);
    s.foreground = status.foreground.value_or(TableBillSummary::kFreeForeground);
}

} // namespace

SaleStatusModel tableStatus(const std::vector<SaleModel> &bills)
{
    if (bills.empty()) {
        SaleStatusModel none;
        none.id = 0;
        return none;
    }
    SaleStatusModel kept = App::getSaleStatus(bills.front().status_id.value_or(0));
    for (std::size_t i = 1; i < bills.size(); ++i) {
        SaleStatusModel next = App::getSaleStatus(bills[i].status_id.value_or(0));
        // The lowest priority number wins, and the later bill on a tie: priorities 2, 1, 2 keep
        // the second bill's status, while 1, 1 keep the last one's.
        if (kept.priority.value_or(0) < next.priority.value_or(0))
            continue;
        kept = std::move(next);
    }
    return kept;
}

TableBillSummary forTile(const std::vector<SaleModel> &bills)
{
    TableBillSummary s;
    colourAndCount(bills, s);
    if (bills.empty())
        return s;
    const DateTime now = clock_source::now();
    const auto all = pointers(bills);
    s.firstDate = firstBy(all, &SaleModel::created_date, now)->created_date;
    return s;
}

TableBillSummary forFloorPlan(const std::vector<SaleModel> &bills, const TableModel &table, bool checkInFeature)
{
    TableBillSummary s;
    colourAndCount(bills, s);
    for (const SaleModel &b : bills)
        s.guestTotal += b.guest_cover.value_or(0);
    if (bills.empty())
        return s;
    const DateTime now = clock_source::now();
    const auto all = pointers(bills);
    const bool checkIn = checkInFeature && table.require_check_in.value_or(false);
    if (checkIn) {
        // The earliest check-in; a table whose bills were never checked in counts from the first bill.
        std::optional<DateTime> earliest;
        for (const SaleModel *b : all) {
            // Unlike in firstBy, a missing check-in is skipped here and does not count as now.
            if (b->check_in_date && (!earliest || *b->check_in_date < *earliest))
                earliest = b->check_in_date;
        }
        s.firstDate = earliest ? earliest : firstBy(all, &SaleModel::created_date, now)->created_date;
        std::vector<const SaleModel *> checkedOut;
        for (const SaleModel *b : all) {
            if (b->check_out_date)
                checkedOut.push_back(b);
        }
        // Bills without a check-out take part only when none has one; the result is then empty and
        // the time runs on to now.
        s.checkOutDate
            = firstBy(checkedOut.empty() ? all : checkedOut, &SaleModel::check_out_date, now)->check_out_date;
    } else {
        s.firstDate = firstBy(all, &SaleModel::created_date, now)->created_date;
        // A missing check-out counts as now, so a past check-out of one bill comes before bills
        // that have none.
        s.checkOutDate = firstBy(all, &SaleModel::check_out_date, now)->check_out_date;
    }
    return s;
}

QString outputTimer(qint64 spanSeconds, bool noSecond)
{
    const qint64 span = std::max<qint64>(0, spanSeconds);
    auto two = [](qint64 v) { return QString::number(v).rightJustified(2, QLatin1Char('0')); };
    // Hours are not wrapped at 24, and the padding never cuts longer numbers. With seconds, 3725
    // gives 1, 62 % 60 = 2 and 5: "01:02:05".
    QString text = two(span / 3600) + QLatin1Char(':') + two((span / 60) % 60);
    if (!noSecond)
        text += QLatin1Char(':') + two(span % 60);
    return text;
}

std::optional<QString> elapsedText(const TableBillSummary &summary, const DateTime &now)
{
    if (!summary.firstDate)
        return std::nullopt;
    const DateTime end = summary.checkOutDate ? *summary.checkOutDate : now;
    // Part seconds are dropped, and outputTimer's default drops the seconds too: 119 s reads
    // "00:01". An end before the start reads "00:00".
    return outputTimer(summary.firstDate->msecsTo(end) / 1000);
}

} // namespace table_bill_summary
