/*
 * Settles whether a refund whose answer was lost reached the server, by comparing the voucher's
 * refunded figures then and now. `snapshot` records them from the voucher read before posting;
 * `findKept` takes the posted values back out of the kept path's query, reads the voucher again
 * and measures the growth against that record. Both key the top-ups by lower-case id, so the two
 * have to change together.
 */
#include "core/controllers/coupon_voucher_controllers/coupon_voucher_refund_check.h"

#include "core/controllers/coupon_voucher_controllers/coupon_voucher_read.h"
#include "core/models/coupon_voucher_models/coupon_voucher_transaction_model.h"
#include "core/services/api_service/api.h"
#include "core/writes/post_match.h"

#include <QUrl>
#include <QUrlQuery>

namespace coupon_voucher_refund_check {

namespace {

// An empty posted mark matches nothing, so a post lacking its day, shift or drawer is not
// confirmed.
bool same(const std::optional<QString> &held, const QString &posted)
{
    return !posted.isEmpty() && held && held->compare(posted, Qt::CaseInsensitive) == 0;
}

// An absent key or a value that is no number reads as 0: a top-up missing from the snapshot counts
// as not refunded before.
double number(const Json &j, const char *key)
{
    const auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<double>() : 0.0;
}

} // namespace

Json snapshot(const CouponVoucherModel &voucher)
{
    Json refunded = Json::object();
    for (const CouponVoucherTransactionModel &t : voucher.get_coupon_vouchers())
        refunded[t.id.value_or(QString()).toLower().toStdString()] = t.refund_amount.value_or(0.0);
    Json out = Json::object();
    out["refunded_before"] = voucher.total_refund_amount.value_or(0.0);
    out["top_ups"] = refunded;
    return out;
}

QCoro::Task<save_check::Answer<CouponVoucherModel>> findKept(unsettled::Post post)
{
    using Answer = save_check::Answer<CouponVoucherModel>;
    // What this station posted: the voucher, the amount and the marks of its day, shift and drawer.
    const QUrlQuery posted(QUrl(post.body).query());
    const QString voucherId = posted.queryItemValue(QStringLiteral("id"));
    const QString day = posted.queryItemValue(QStringLiteral("rf_wd_id"));
    const QString shift = posted.queryItemValue(QStringLiteral("rf_cs_id"));
    const QString drawer = posted.queryItemValue(QStringLiteral("rf_cd_id"));
    const double amount = posted.queryItemValue(QStringLiteral("amount")).toDouble();
    if (!API::isSafeId(voucherId))
        co_return Answer::notThere();
    auto reading = save_check::recordAt<CouponVoucherModel>(coupon_voucher_read::wholePath(voucherId));
    Answer now = co_await reading;
    // Without a voucher the read's own answer is passed on as it came, not turned into "not
    // there".
    if (!now.found)
        co_return now;

    const Json topUps = post.context.value("top_ups", Json::object());
    bool marked = false;
    for (const CouponVoucherTransactionModel &t : now.found->get_coupon_vouchers()) {
        const std::string id = t.id.value_or(QString()).toLower().toStdString();
        const double before = topUps.is_object() ? number(topUps, id.c_str()) : 0.0;
        const bool refundedSince = t.refund_amount.value_or(0.0) > before
            && !post_match::sameAmount(t.refund_amount.value_or(0.0), before, t.currency_format);
        // All three marks must sit on one top-up that grew; marks spread over several do not add
        // up.
        marked = marked
            || (refundedSince && same(t.refund_working_day_id, day) && same(t.refund_cashier_shift_id, shift)
                && same(t.refund_cash_drawer_id, drawer));
    }
    const double grown = now.found->total_refund_amount.value_or(0.0) - number(post.context, "refunded_before");
    // With 10 refunded before, 15 now and an amount of 5, the growth of 5 is enough.
    if (marked && (grown > amount || post_match::sameAmount(grown, amount)))
        co_return now;
    co_return Answer::notThere();
}

} // namespace coupon_voucher_refund_check
