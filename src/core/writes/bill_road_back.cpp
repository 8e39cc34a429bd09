/*
 * Works out what is posted to put one bill of a road back. One step asks the server, just before
 * the put-back, how the voucher and the parked lines the bill draws on stand now. The other builds
 * the body from that answer, the server's copy and the bill as read, cutting away what another
 * bill has taken since. The answer must be complete before the body is built, so a failed read
 * ends the first step with a failure.
 */
#include "core/writes/bill_road_detail.h"

#include "core/app/app.h"
#include "core/app/locator.h"
#include "core/app/money_precision.h"
#include "core/models/json_record_writer.h"
#include "core/reads/coupon_voucher_rules.h"
#include "core/services/sale_service/i_sale_service.h"
#include "core/services/sale_service/sale_coupon.h"
#include "core/writes/sale_save_reads.h"

namespace bill_road::detail {

// The bill comes by value and the result goes out through a shared pointer, so both outlive the
// waits on the server. After a failure `own` may be half filled.
QCoro::Task<SaleFreshness> readStillOwn(SaleModel bill, std::shared_ptr<StillOwn> own)
{
    const SaleFreshness failed { SaleFreshness::Kind::ReadFailed, QStringLiteral("error") };
    if (sale_coupon::holdsCoupon(bill)) {
        auto reading = sale_save_reads::readVoucherOf(bill);
        const server_read::Answer<CouponVoucherModel> voucher = co_await reading;
        if (!voucher.read)
            co_return failed;
        // An empty answer that was read means the voucher is gone, which differs from a read that
        // failed.
        own->voucher = voucher.found;
    }
    // A parked line redeemed by one of this bill's own lines, deleted ones included, is not taken
    // elsewhere.
    QStringList held;
    for (const SaleProductModel &l : bill.get_sale_products())
        held << l.id.value_or(QString());
    for (const SaleProductModel &l : bill.get_sale_products()) {
        const QString parkedId = l.park_sale_product_id.value_or(QString());
        if (l.is_deleted == true || l.is_redeem_park != true || parkedId.isEmpty())
            continue;
        auto reading = sale_save_reads::readParked(parkedId);
        const server_read::Answer<SaleProductModel> parked = co_await reading;
        if (!parked.read)
            co_return failed;
        // A parked line that is not found names no redeemer, so its redeem stays on the bill.
        const QString by = parked.found ? parked.found->redeem_sale_product_id.value_or(QString()) : QString();
        if (!by.isEmpty() && !held.contains(by, Qt::CaseInsensitive))
            own->redeemedElsewhere << l.id.value_or(QString());
    }
    co_return SaleFreshness {};
}

namespace {

// A bill the road read, put back as read but for what another station took meanwhile. A save replaces the bill whole,
// the lines the road took off or brought in included.
QString restoreBody(const Bill &b, const SaleModel &now, const StillOwn &own, const Staying &staying, bool *theirsKept)
{
    // Another station saved it after the road's post: what it saved stays on the bill.
    bool changed = false;
    std::optional<SaleModel> bill = putBackBase(b, now, &changed);
    if (theirsKept)
        *theirsKept = changed;
    // With no bill to work on, the kept body goes out as it is, without the cuts below.
    if (!bill)
        return *b.restore;
    if (staying.leaveOut(*bill)) {
        changed = true;
        // Left with nothing of its own, it goes as the road meant it to.
        const auto live = [](const auto &rows) {
            return std::any_of(rows.begin(), rows.end(), [](const auto &row) { return row.is_deleted != true; });
        };
        // A bill whose single line of 2 units stays elsewhere loses that line; with no live
        // payment either, it is written deleted.
        if (b.gaveAway && b.deletedStatus != 0 && !live(bill->get_sale_products())
            && !live(bill->sale_payments.value_or(std::vector<SalePaymentModel> {}))) {
            bill->is_deleted = true;
            bill->status_id = b.deletedStatus;
            bill->sale_note = b.deletedNote;
            bill->deleted_by = App::orderTakerName();
        }
    }
    if (!own.redeemedElsewhere.isEmpty()) {
        std::erase_if(bill->get_sale_products(), [&own](const SaleProductModel &l) {
            return own.redeemedElsewhere.contains(l.id.value_or(QString()), Qt::CaseInsensitive);
        });
        changed = true;
    }
    if (sale_coupon::holdsCoupon(*bill)) {
        const double applied = bill->couponAmount();
        // A negative credit counts as none. With $5.00 applied and $3.00 left the coupon is cut to
        // $3.00; with nothing left it is dropped.
        const double credit = std::max(coupon_voucher_rules::availableCredit(own.voucher, now), 0.0);
        if (!money_precision::withinLimitInMain(applied, credit)) {
            if (money_precision::isNothingInMain(credit))
                sale_coupon::dropCoupon(*bill);
            else
                bill->coupon_voucher_amount = credit;
            changed = true;
        }
    }
    // The body as read keeps the period the bill belongs to; only what changed is written anew.
    return changed ? json::str(json::textOf(*bill)) : *b.restore;
}

} // namespace

QString putBackBody(const Bill &b, const SaleModel &now, const StillOwn &own, const Staying &staying, bool *theirsKept)
{
    if (theirsKept)
        *theirsKept = false;
    if (b.restore)
        return restoreBody(b, now, own, staying, theirsKept);
    // Needs the server's copy from the road's post, so `posted` must be set for a bill without a
    // restore body.
    SaleModel gone = *b.posted;
    gone.is_deleted = true;
    gone.status_id = b.deletedStatus;
    gone.sale_note = b.deletedNote;
    gone.deleted_by = App::orderTakerName();
    sale_coupon::dropCoupon(gone);
    gone.get_sale_products().clear();
    const QString type = gone.sale_type.value_or(QString());
    TableModel table;
    table.id = gone.table_id;
    table.table_name = gone.table_name;
    return locator().get<ISaleService>().submitSaleData(false, type, table, gone, type, table);
}

} // namespace bill_road::detail
