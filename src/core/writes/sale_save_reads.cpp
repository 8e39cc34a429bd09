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

bool isSameRecord(const std::optional<QString> &a, const std::optional<QString> &b)
{
    return !optional_values::text(a).isEmpty()
        && optional_values::text(a).compare(optional_values::text(b), Qt::CaseInsensitive) == 0;
}

// The voucher read again; false when it no longer covers the coupon or could not be read.
QCoro::Task<bool> voucherCovers(SaleModel bill, std::optional<SaleModel> mergedAway, QString title)
{
    const QString code = optional_values::text(bill.coupon_number);
    auto reading = API::GET(App::localApi, coupon_voucher_rules::lookupPath(code));
    const GETResponse r = co_await reading;
    if (!r.isSuccess) {
        App::error(title, translate(r.message));
        co_return false;
    }
    std::optional<CouponVoucherModel> voucher = coupon_voucher_rules::voucherOf(r.content);
    if (voucher && !isSameRecord(voucher->id, bill.coupon_voucher_id))
        voucher.reset();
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
    if (!API::isSafeId(parkedId)) {
        App::error(title, translate(QStringLiteral("bad_request")));
        co_return false;
    }
    auto reading = API::ODATA_GET(App::localApi, QStringLiteral("SaleProduct?$filter=id eq ") + parkedId);
    const ODATAGETResponse r = co_await reading;
    if (!r.isSuccess || !r.value) {
        App::error(title, translate(r.isSuccess ? QStringLiteral("error") : r.message));
        co_return false;
    }
    std::vector<SaleProductModel> found;
    try {
        found = json::toList<SaleProductModel>(*r.value, "SaleProduct");
    } catch (const JsonError &) {
        App::error(title, translate(QStringLiteral("error")));
        co_return false;
    }
    if (found.size() == 1 && found.front().is_deleted != true
        && (!found.front().redeem_sale_product_id
            || held.contains(*found.front().redeem_sale_product_id, Qt::CaseInsensitive)))
        co_return true;
    App::warning(title, translate(QStringLiteral("parked_item_was_redeemed_elsewhere")));
    co_return false;
}

} // namespace

namespace sale_save_reads {

QCoro::Task<SaleFreshness> stillAvailable(
    SaleModel bill, std::optional<SaleModel> mergedAway, QString title, QStringList held)
{
    const SaleFreshness told { SaleFreshness::Kind::Told, QString() };
    if (bill.is_deleted != true && sale_coupon::holdsCoupon(bill)) {
        auto covering = voucherCovers(bill, mergedAway, title);
        if (!co_await covering)
            co_return told;
    }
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
