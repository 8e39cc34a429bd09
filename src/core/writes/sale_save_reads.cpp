/*
 * Rereads, just before a bill is saved, the voucher its coupon draws on and the parked lines it
 * newly redeems. stillAvailable drives it: the voucher check runs first, then one read per new
 * redeem line, one after another, stopping at the first refusal. The two bool helpers turn a read
 * into yes or no and show the cashier the reason themselves, so a refusal comes back as Told with
 * an empty message. A failed read refuses the save just as a missing record does, but with its own
 * text.
 */
#include "core/writes/sale_save_reads.h"

#include "core/app/app.h"
#include "core/app/money_precision.h"
#include "core/languages/language.h"
#include "core/models/optional_values.h"
#include "core/models/uuid.h"
#include "core/reads/coupon_voucher_rules.h"
#include "core/services/api_service/api.h"
#include "core/services/sale_service/sale_coupon.h"

namespace {

// Two missing or empty ids are never the same record, so a bill without a voucher id matches no
// voucher.
bool isSameRecord(const std::optional<QString> &a, const std::optional<QString> &b)
{
    return !optional_values::text(a).isEmpty()
        && optional_values::text(a).compare(optional_values::text(b), Qt::CaseInsensitive) == 0;
}

// The voucher read again; false when it no longer covers the coupon or could not be read.
QCoro::Task<bool> voucherCovers(SaleModel bill, std::optional<SaleModel> mergedAway, QString title)
{
    auto reading = sale_save_reads::readVoucherOf(bill);
    const server_read::Answer<CouponVoucherModel> read = co_await reading;
    if (!read.read) {
        App::error(title, read.failure);
        co_return false;
    }
    const std::optional<CouponVoucherModel> &voucher = read.found;
    // With 30 available here and 20 taken from the same voucher by the bill merged away, a coupon
    // of 45 is checked against 50 and passes; against 30 alone it would be refused.
    double credit = coupon_voucher_rules::availableCredit(voucher, bill);
    // The bill merged away gives back what it took when it is saved, just before this one.
    if (voucher && mergedAway && isSameRecord(mergedAway->temp_coupon_voucher_id, voucher->id)
        && !isSameRecord(bill.temp_coupon_voucher_id, voucher->id))
        credit += mergedAway->temp_coupon_voucher_amount.value_or(0.0);
    if (voucher && money_precision::withinLimitInMain(bill.couponAmount(), credit))
        co_return true;
    App::warning(translate(QStringLiteral("coupon")), sale_coupon::notEnoughCreditText(credit));
    co_return false;
}

// The parked line that a new redeem line names, read again; false when it was redeemed (by a line not `held`),
// voided or is gone.
QCoro::Task<bool> stillParked(QString parkedId, QString title, QStringList held)
{
    auto reading = sale_save_reads::readParked(parkedId);
    const server_read::Answer<SaleProductModel> parked = co_await reading;
    if (!parked.read) {
        App::error(title, parked.failure);
        co_return false;
    }
    // An unset is_deleted counts as live. If line A of `held` redeemed it, the parked line still
    // passes, whatever the letter case of the id.
    if (parked.found && parked.found->is_deleted != true
        && (!parked.found->redeem_sale_product_id
            || held.contains(*parked.found->redeem_sale_product_id, Qt::CaseInsensitive)))
        co_return true;
    App::warning(title, translate(QStringLiteral("parked_item_was_redeemed_elsewhere")));
    co_return false;
}

} // namespace

namespace sale_save_reads {

QCoro::Task<server_read::Answer<CouponVoucherModel>> readVoucherOf(SaleModel bill)
{
    using Answer = server_read::Answer<CouponVoucherModel>;
    auto reading = API::GET(App::localApi, coupon_voucher_rules::lookupPath(optional_values::text(bill.coupon_number)));
    const GETResponse r = co_await reading;
    // A voucher deleted since answers "not found": it has nothing left to give.
    if (r.statusCode == 404)
        co_return Answer::notThere();
    // Tested after the 404, which would otherwise be told as a failed read instead of a voucher
    // that is gone.
    if (!r.isSuccess)
        co_return Answer::unreadable(translate(r.message));
    std::optional<CouponVoucherModel> voucher = coupon_voucher_rules::voucherOf(r.content);
    // The lookup goes by code, so the id must still be compared: another voucher may now answer to
    // the same code.
    if (!voucher || !isSameRecord(voucher->id, bill.coupon_voucher_id))
        co_return Answer::notThere();
    co_return Answer::of(std::move(*voucher));
}

QCoro::Task<server_read::Answer<SaleProductModel>> readParked(QString parkedId)
{
    using Answer = server_read::Answer<SaleProductModel>;
    // The id goes unquoted into the filter, so anything that is not a plain id is turned away
    // before the request.
    if (!API::isSafeId(parkedId))
        co_return Answer::unreadable(translate(QStringLiteral("bad_request")));
    auto reading = API::ODATA_GET(App::localApi, QStringLiteral("SaleProduct?$filter=id eq ") + parkedId);
    const ODATAGETResponse r = co_await reading;
    if (!r.isSuccess || !r.value)
        co_return Answer::unreadable(translate(r.isSuccess ? QStringLiteral("error") : r.message));
    std::vector<SaleProductModel> found;
    try {
        found = json::toList<SaleProductModel>(*r.value, "SaleProduct");
    } catch (const JsonError &) {
        co_return Answer::unreadable(translate(QStringLiteral("error")));
    }
    // No row means the line is gone; more than one is not taken as an answer either.
    if (found.size() != 1)
        co_return Answer::notThere();
    co_return Answer::of(std::move(found.front()));
}

QCoro::Task<SaleFreshness> stillAvailable(
    SaleModel bill, std::optional<SaleModel> mergedAway, QString title, QStringList held)
{
    const SaleFreshness told { SaleFreshness::Kind::Told, QString() };
    if (bill.is_deleted != true && sale_coupon::holdsCoupon(bill)) {
        auto covering = voucherCovers(bill, mergedAway, title);
        if (!co_await covering)
            co_return told;
    }
    // Redeems made by the lines of the bill merged away count as this bill's own, so merging does
    // not refuse them as redeemed elsewhere.
    if (mergedAway) {
        for (const SaleProductModel &away : mergedAway->get_sale_products())
            held.append(optional_values::text(away.id));
    }
    for (const SaleProductModel &line : bill.get_sale_products()) {
        // A redeem line already saved was read before its own save.
        if (line.is_deleted == true || line.is_redeem_park != true || !uuid::isEmpty(optional_values::text(line.id))
            || optional_values::text(line.park_sale_product_id).isEmpty())
            continue;
        auto parked = stillParked(optional_values::text(line.park_sale_product_id), title, held);
        if (!co_await parked)
            co_return told;
    }
    co_return SaleFreshness {};
}

} // namespace sale_save_reads
