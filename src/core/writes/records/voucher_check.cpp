#include "core/writes/records/voucher_check.h"

#include "core/app/app.h"
#include "core/models/coupon_voucher_models/coupon_voucher_transaction_model.h"
#include "core/models/uuid.h"
#include "core/services/api_service/api.h"
#include "core/writes/post_match.h"
#include "core/writes/unsettled_earlier.h"

#include <algorithm>

namespace voucher_check {

namespace {

bool sameId(const std::optional<QString> &a, const QString &b)
{
    return a && a->compare(b, Qt::CaseInsensitive) == 0;
}

QCoro::Task<server_read::Answer<CouponVoucherModel>> byCode(QString code)
{
    return server_read::firstRow<CouponVoucherModel>(QStringLiteral("CouponVoucher?$filter=coupon_number eq ")
        + API::odataLiteral(code) + QStringLiteral("&$expand=coupon_vouchers"));
}

QString text(const std::optional<QString> &t)
{
    return t.value_or(QString());
}

} // namespace

record_write::Write<CouponVoucherModel> saveWrite(const QString &title, const CouponVoucherModel &sent,
    const QString &formKey, const std::vector<QString> &known, record_write::Read readFirst)
{
    auto w = record_write::Write<CouponVoucherModel>::of(
        title, QString::fromUtf16(kKind), formKey, QStringLiteral("CouponVoucher/save"));
    w.body = json::dump(sent.toJson());
    Json ids = Json::array();
    for (const QString &id : known)
        ids.push_back(json::write(id));
    w.context["known"] = ids;
    // Told as the top-ups it adds, with the voucher's number.
    double added = 0.0;
    for (const CouponVoucherTransactionModel &t : sent.get_coupon_vouchers()) {
        if (uuid::isEmpty(text(t.id)) && t.is_deleted != true)
            added += t.base_top_up_amount.value_or(0.0);
    }
    w.label = QStringLiteral("top_up_amount");
    w.amount = App::mainCurrencyFormat(added) + QStringLiteral(", ")
        + App::getValueCouponCodeFormat(text(sent.coupon_number));
    w.check = findKept;
    // A new voucher's answer carries the code this station gave it.
    w.answer = record_write::identifiedBy<CouponVoucherModel>(sent.id, [sent](const CouponVoucherModel &answered) {
        return text(answered.coupon_number).compare(text(sent.coupon_number), Qt::CaseInsensitive) == 0;
    });
    w.reads = record_write::Reads::intoPeriod();
    if (readFirst)
        w.reads = std::move(w.reads).then(std::move(readFirst));
    w.others = [sent](const unsettled::Post &post) { return isOfVoucher(post, sent); };
    return w;
}

record_write::Write<CouponVoucherModel> deleteWrite(const QString &title, const CouponVoucherModel &voucher)
{
    const QString id = text(voucher.id);
    auto w = record_write::Write<CouponVoucherModel>::of(title, QString::fromUtf16(kDeleteKind), id.toLower(),
        QStringLiteral("CouponVoucher/delete/") + API::encodePathSegment(id));
    w.context["voucher"] = voucher.toJson();
    w.label = QStringLiteral("delete");
    w.amount = App::getValueCouponCodeFormat(text(voucher.coupon_number));
    w.check = findDeleted;
    w.answer = record_write::answersTrue(voucher);
    return w;
}

bool isOfVoucher(const unsettled::Post &post, const CouponVoucherModel &voucher)
{
    const std::optional<CouponVoucherModel> kept = unsettled::bodyAs<CouponVoucherModel>(post);
    if (!kept)
        return false;
    if (!uuid::isEmpty(text(voucher.id)))
        return sameId(kept->id, text(voucher.id));
    return uuid::isEmpty(text(kept->id))
        && text(kept->coupon_number).compare(text(voucher.coupon_number), Qt::CaseInsensitive) == 0;
}

QCoro::Task<server_read::Answer<CouponVoucherModel>> findSaved(CouponVoucherModel sent, std::vector<QString> known)
{
    using Answer = server_read::Answer<CouponVoucherModel>;
    std::optional<CouponVoucherModel> held;
    const QString id = sent.id.value_or(QString());
    if (uuid::isEmpty(sent.id.value_or(QString()))) {
        const Answer byNumber = co_await byCode(sent.coupon_number.value_or(QString()));
        if (!byNumber.read)
            co_return byNumber;
        held = byNumber.found;
    } else {
        if (!API::isSafeId(id))
            co_return Answer::unreadable(server_read::notAnId());
        const CouponVoucherRead r = co_await coupon_voucher_read::read(coupon_voucher_read::wholePath(id));
        if (!r.voucher && r.message != QStringLiteral("not_found"))
            co_return Answer::unreadable(server_read::failureOf(r.statusCode, r.message));
        held = r.voucher;
    }
    if (!held)
        co_return Answer::notThere();

    const std::vector<CouponVoucherTransactionModel> &now = held->get_coupon_vouchers();
    // Each top-up sent unsaved must be one of the server's top-ups this page did not know.
    std::vector<double> fresh;
    for (const CouponVoucherTransactionModel &t : now) {
        const QString tid = t.id.value_or(QString());
        const bool wasKnown = std::any_of(
            known.begin(), known.end(), [&tid](const QString &k) { return k.compare(tid, Qt::CaseInsensitive) == 0; });
        if (!wasKnown && t.is_deleted != true)
            fresh.push_back(t.top_up_amount.value_or(0.0));
    }
    for (const CouponVoucherTransactionModel &t : sent.get_coupon_vouchers()) {
        if (uuid::isEmpty(t.id.value_or(QString()))) {
            if (t.is_deleted == true)
                continue;
            const double amount = t.top_up_amount.value_or(0.0);
            const auto it = std::find_if(
                fresh.begin(), fresh.end(), [amount](double held) { return post_match::sameAmount(held, amount); });
            if (it == fresh.end())
                co_return Answer::notThere();
            fresh.erase(it);
            continue;
        }
        // A saved top-up carries the change that was sent.
        const CouponVoucherTransactionModel *stored
            = CouponVoucherTransactionModel::byId(now, t.id.value_or(QString()));
        if (!stored || !post_match::sameAmount(stored->top_up_amount.value_or(0.0), t.top_up_amount.value_or(0.0))
            || (stored->is_deleted == true) != (t.is_deleted == true))
            co_return Answer::notThere();
    }
    co_return Answer::of(*held);
}

QCoro::Task<server_read::Answer<CouponVoucherModel>> findKept(unsettled::Post post)
{
    const std::optional<CouponVoucherModel> sent = unsettled::bodyAs<CouponVoucherModel>(post);
    if (!sent)
        co_return server_read::Answer<CouponVoucherModel>::notThere();
    std::vector<QString> known;
    if (const auto it = post.context.find("known"); it != post.context.end() && it->is_array()) {
        for (const Json &id : *it) {
            if (id.is_string())
                known.push_back(json::str(id.get<std::string>()));
        }
    }
    auto finding = findSaved(*sent, std::move(known));
    co_return co_await finding;
}

QCoro::Task<server_read::Answer<CouponVoucherModel>> findDeleted(unsettled::Post post)
{
    using Answer = server_read::Answer<CouponVoucherModel>;
    CouponVoucherModel voucher;
    try {
        voucher = CouponVoucherModel::fromJson(post.context.value("voucher", Json::object()));
    } catch (const JsonError &) {
        co_return Answer::notThere();
    }
    const QString id = voucher.id.value_or(QString());
    if (!API::isSafeId(id))
        co_return Answer::unreadable(server_read::notAnId());
    auto reading = server_read::recordAt<CouponVoucherModel>(coupon_voucher_read::wholePath(id));
    const Answer held = co_await reading;
    if (!held.read)
        co_return held;
    if (held.found && held.found->is_deleted != true)
        co_return Answer::notThere();
    co_return Answer::of(std::move(voucher));
}

} // namespace voucher_check
