/*
 * Reads vouchers from the local API and finds out whether an earlier save or delete has reached
 * the server, by comparing the server's voucher with the one sent. postOf() packs a sent voucher
 * together with the top-up ids known before it, and findKept() unpacks both and passes them to
 * findSaved(). The answers keep "not there" apart from "could not be read", so a failed read is
 * not taken for a save that never arrived.
 */
#include "core/controllers/coupon_voucher_controllers/coupon_voucher_read.h"

#include "core/app/app.h"
#include "core/models/coupon_voucher_models/coupon_voucher_transaction_model.h"
#include "core/models/uuid.h"
#include "core/services/api_service/api.h"
#include "core/writes/post_match.h"
#include "core/writes/unsettled_earlier.h"

#include <algorithm>

namespace coupon_voucher_read {

namespace {

// A missing id matches nothing, and upper and lower case count as the same.
bool sameId(const std::optional<QString> &a, const QString &b)
{
    return a && a->compare(b, Qt::CaseInsensitive) == 0;
}

// The result points into `all`, so it is valid only while that vector lives unchanged; it is null
// when no id matches.
const CouponVoucherTransactionModel *byId(const std::vector<CouponVoucherTransactionModel> &all, const QString &id)
{
    const auto it = std::find_if(all.begin(), all.end(), [&id](const auto &t) { return sameId(t.id, id); });
    return it == all.end() ? nullptr : &*it;
}

QCoro::Task<save_check::Answer<CouponVoucherModel>> byCode(QString code)
{
    return save_check::firstRow<CouponVoucherModel>(QStringLiteral("CouponVoucher?$filter=coupon_number eq ")
        + API::odataLiteral(code) + QStringLiteral("&$expand=coupon_vouchers"));
}

} // namespace

QCoro::Task<CouponVoucherRead> read(QString path)
{
    CouponVoucherRead out;
    const GETResponse r = co_await API::GET(App::localApi, path);
    out.message = r.message;
    out.statusCode = r.statusCode;
    // After a failed request the voucher stays empty, and the message and status code tell the
    // caller why.
    if (r.isSuccess) {
        try {
            out.voucher = CouponVoucherModel::fromJson(json::parse(r.content));
        } catch (const JsonError &) {
            // A successful reply that cannot be parsed is turned into a failure, so its success
            // code is not returned without a voucher.
            out.voucher.reset();
            out.message = QStringLiteral("error");
            out.statusCode = 0;
        }
    }
    co_return out;
}

QString wholePath(const QString &id)
{
    // The top-ups are expanded because findSaved() compares them one by one.
    return QStringLiteral("CouponVoucher?key=") + API::encodeQueryValue(id)
        + QStringLiteral("&$expand=coupon_vouchers");
}

QCoro::Task<save_check::Answer<CouponVoucherModel>> findSaved(CouponVoucherModel sent, std::vector<QString> known)
{
    using Answer = save_check::Answer<CouponVoucherModel>;
    std::optional<CouponVoucherModel> held;
    const QString id = sent.id.value_or(QString());
    // A voucher sent as new has no id to look up, so it is searched for by its coupon number.
    if (uuid::isEmpty(sent.id.value_or(QString()))) {
        const Answer byNumber = co_await byCode(sent.coupon_number.value_or(QString()));
        if (!byNumber.read)
            co_return byNumber;
        held = byNumber.found;
    } else {
        if (!API::isSafeId(id))
            co_return Answer::unreadable(save_check::notAnId());
        const CouponVoucherRead r = co_await read(wholePath(id));
        // "not_found" is a real answer and leads to notThere() below. Other failures say nothing
        // about the voucher and are returned as unreadable.
        if (!r.voucher && r.message != QStringLiteral("not_found"))
            co_return Answer::unreadable(save_check::failureOf(r.statusCode, r.message));
        held = r.voucher;
    }
    if (!held)
        co_return Answer::notThere();

    const std::vector<CouponVoucherTransactionModel> &now = held->get_coupon_vouchers();
    // Each top-up sent unsaved must be one of the server's top-ups this page did not know.
    std::vector<double> fresh;
    // Collects the amounts of server top-ups that are neither deleted nor among the known ids;
    // only these can have come from the sent voucher.
    for (const CouponVoucherTransactionModel &t : now) {
        const QString tid = t.id.value_or(QString());
        const bool wasKnown = std::any_of(
            known.begin(), known.end(), [&tid](const QString &k) { return k.compare(tid, Qt::CaseInsensitive) == 0; });
        if (!wasKnown && t.is_deleted != true)
            fresh.push_back(t.top_up_amount.value_or(0.0));
    }
    for (const CouponVoucherTransactionModel &t : sent.get_coupon_vouchers()) {
        if (uuid::isEmpty(t.id.value_or(QString()))) {
            // A top-up added and removed again before saving is not expected on the server.
            if (t.is_deleted == true)
                continue;
            const double amount = t.top_up_amount.value_or(0.0);
            const auto it = std::find_if(
                fresh.begin(), fresh.end(), [amount](double held) { return post_match::sameAmount(held, amount); });
            if (it == fresh.end())
                co_return Answer::notThere();
            // Each server top-up may account for one sent top-up only. If 10 and 10 were sent and
            // the server has a single new 10, the second finds no match and the answer is
            // notThere().
            fresh.erase(it);
            continue;
        }
        // A saved top-up carries the change that was sent.
        const CouponVoucherTransactionModel *stored = byId(now, t.id.value_or(QString()));
        // Comparing both flags with true makes a missing flag count as not deleted.
        if (!stored || !post_match::sameAmount(stored->top_up_amount.value_or(0.0), t.top_up_amount.value_or(0.0))
            || (stored->is_deleted == true) != (t.is_deleted == true))
            co_return Answer::notThere();
    }
    // The server's voucher is returned and not the sent one, so the caller gets the stored ids.
    co_return Answer::of(*held);
}

unsettled::Post postOf(const QString &key, const CouponVoucherModel &sent, const std::vector<QString> &known)
{
    Json ids = Json::array();
    for (const QString &id : known)
        ids.push_back(json::write(id));
    Json context = Json::object();
    // findKept() reads the ids back under this same name, so the two must change together.
    context["known"] = ids;
    unsettled::Post post { QString::fromUtf16(kKind), key, json::dump(sent.toJson()), context };
    // Told as the top-ups it adds, with the voucher's number.
    double added = 0.0;
    // With a new top-up of 10, a saved one of 20 and a new but deleted one of 5, the label shows
    // 10.
    for (const CouponVoucherTransactionModel &t : sent.get_coupon_vouchers()) {
        if (uuid::isEmpty(t.id.value_or(QString())) && t.is_deleted != true)
            added += t.base_top_up_amount.value_or(0.0);
    }
    post.label = QStringLiteral("top_up_amount");
    post.amount = App::mainCurrencyFormat(added) + QStringLiteral(", ")
        + App::getValueCouponCodeFormat(sent.coupon_number.value_or(QString()));
    return unsettled::identified(std::move(post));
}

QCoro::Task<save_check::Answer<CouponVoucherModel>> findKept(unsettled::Post post)
{
    // Without a readable body there is nothing to compare, so the answer is notThere() and no
    // request is made.
    const std::optional<CouponVoucherModel> sent = unsettled::bodyAs<CouponVoucherModel>(post);
    if (!sent)
        co_return save_check::Answer<CouponVoucherModel>::notThere();
    std::vector<QString> known;
    if (const auto it = post.context.find("known"); it != post.context.end() && it->is_array()) {
        // Entries that are not text are skipped. An id left out here makes its top-up count as new
        // in findSaved().
        for (const Json &id : *it) {
            if (id.is_string())
                known.push_back(json::str(id.get<std::string>()));
        }
    }
    auto finding = findSaved(*sent, std::move(known));
    co_return co_await finding;
}

QCoro::Task<save_check::Answer<CouponVoucherModel>> findDeleted(CouponVoucherModel voucher)
{
    using Answer = save_check::Answer<CouponVoucherModel>;
    const QString id = voucher.id.value_or(QString());
    if (!API::isSafeId(id))
        co_return Answer::unreadable(save_check::notAnId());
    auto reading = save_check::recordAt<CouponVoucherModel>(wholePath(id));
    const Answer held = co_await reading;
    if (!held.read)
        co_return held;
    // The delete counts as done when the record is gone or marked as deleted; a record still in
    // use means it did not happen.
    if (held.found && held.found->is_deleted != true)
        co_return Answer::notThere();
    // The caller's own voucher is returned, because the server may have no record left to give.
    co_return Answer::of(std::move(voucher));
}

// Compares in both directions. With A at 50 before, and A at 50 and B at 20 now, the first pass
// finds A unchanged and the second finds B, so the result is true.
bool balancesChanged(
    const std::vector<CouponVoucherTransactionModel> &before, const std::vector<CouponVoucherTransactionModel> &now)
{
    for (const CouponVoucherTransactionModel &t : before) {
        const CouponVoucherTransactionModel *stored = byId(now, t.id.value_or(QString()));
        // A top-up that has disappeared counts as a change, just like a different balance or
        // deleted state.
        if (!stored || stored->base_current_balance != t.base_current_balance
            || (stored->is_deleted == true) != (t.is_deleted == true))
            return true;
    }
    // A top-up added elsewhere changes the balance too.
    return std::any_of(now.begin(), now.end(), [&before](const CouponVoucherTransactionModel &t) {
        // Rows without an id are passed over, since they cannot be matched with an earlier top-up.
        return !uuid::isEmpty(t.id.value_or(QString())) && !byId(before, t.id.value_or(QString()));
    });
}

} // namespace coupon_voucher_read
