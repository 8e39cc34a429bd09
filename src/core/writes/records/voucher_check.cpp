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

// A voucher's code as the server keeps it: trimmed, whatever the letter case.
bool sameCode(const std::optional<QString> &a, const std::optional<QString> &b)
{
    return post_match::trimmed(a).compare(post_match::trimmed(b), Qt::CaseInsensitive) == 0;
}

bool isUnsaved(const CouponVoucherTransactionModel &t)
{
    return uuid::isEmpty(text(t.id));
}

// What a person changes on a saved top-up: its amount, and whether it is removed.
const std::vector<post_match::Same<CouponVoucherTransactionModel>> &edits()
{
    using T = CouponVoucherTransactionModel;
    static const std::vector<post_match::Same<T>> fields {
        [](const T &a, const T &b) {
            return post_match::sameAmount(a.top_up_amount.value_or(0.0), b.top_up_amount.value_or(0.0));
        },
        [](const T &a, const T &b) { return (a.is_deleted == true) == (b.is_deleted == true); },
        [](const T &a, const T &b) { return a.payment_type_id == b.payment_type_id; },
    };
    return fields;
}

std::vector<CouponVoucherTransactionModel> readBefore(const Json &context)
{
    std::vector<CouponVoucherTransactionModel> out;
    const auto it = context.find(unsettled::kReadBefore);
    if (it == context.end() || !it->is_array())
        return out;
    for (const Json &j : *it) {
        try {
            out.push_back(CouponVoucherTransactionModel::fromJson(j));
        } catch (const JsonError &) {
        }
    }
    return out;
}

} // namespace

bool isMadeAs(const CouponVoucherTransactionModel &held, const CouponVoucherTransactionModel &sent)
{
    return !isUnsaved(held) && post_match::sameId(held.station_id, sent.station_id)
        && post_match::sameId(held.cash_drawer_id, sent.cash_drawer_id)
        && post_match::sameId(held.cashier_shift_id, sent.cashier_shift_id)
        && post_match::sameMoment(held.created_date, sent.created_date);
}

namespace {

// Whether the server holds, among the top-ups the page did not know (`known`), one made as `sent` was.
bool madeSince(const std::vector<CouponVoucherTransactionModel> &now, const std::vector<QString> &known,
    const CouponVoucherTransactionModel &sent)
{
    for (const CouponVoucherTransactionModel &held : now) {
        const QString id = held.id.value_or(QString());
        const bool wasKnown = std::any_of(
            known.begin(), known.end(), [&id](const QString &k) { return k.compare(id, Qt::CaseInsensitive) == 0; });
        if (!wasKnown && isMadeAs(held, sent))
            return true;
    }
    return false;
}

} // namespace

bool typedSince(const CouponVoucherModel &posted, const CouponVoucherModel &page)
{
    if (!sameCode(posted.coupon_number, page.coupon_number))
        return true;
    const std::vector<CouponVoucherTransactionModel> &now = page.get_coupon_vouchers();
    const std::vector<CouponVoucherTransactionModel> &then = posted.get_coupon_vouchers();
    // A top-up of the post is known on the page by its id, an unsaved one by the moment it was made.
    const auto sameTopUp = [](const CouponVoucherTransactionModel &a, const CouponVoucherTransactionModel &b) {
        return isUnsaved(a) ? isUnsaved(b) && post_match::sameMoment(a.created_date, b.created_date)
                            : post_match::sameId(a.id, b.id);
    };
    const auto alike = [](const CouponVoucherTransactionModel &a, const CouponVoucherTransactionModel &b) {
        return post_match::sameIn(a, b, edits());
    };
    const std::vector<int> pair = post_match::pairUp(now, then, sameTopUp, alike);
    std::size_t matched = 0;
    for (std::size_t i = 0; i < now.size(); ++i) {
        const CouponVoucherTransactionModel &t = now[i];
        if (pair[i] < 0) {
            if (isUnsaved(t) && t.is_deleted == true)
                continue;
            return true;
        }
        ++matched;
        if (!alike(then[std::size_t(pair[i])], t))
            return true;
    }
    return matched != then.size();
}

record_write::Write<CouponVoucherModel> saveWrite(const QString &title, const CouponVoucherModel &sent,
    const QString &formKey, const std::vector<QString> &known, const std::vector<CouponVoucherTransactionModel> &read,
    record_write::Read readFirst)
{
    auto w = record_write::Write<CouponVoucherModel>::of(
        title, QString::fromUtf16(kKind), formKey, QStringLiteral("CouponVoucher/save"));
    // The code goes as the server stores it.
    CouponVoucherModel posted = sent;
    post_match::trim(posted.coupon_number);
    for (CouponVoucherTransactionModel &t : posted.get_coupon_vouchers())
        post_match::trim(t.coupon_number);
    w.body = json::dump(posted.toJson());
    Json ids = Json::array();
    for (const QString &id : known)
        ids.push_back(json::write(id));
    w.context["known"] = ids;
    Json copies = Json::array();
    for (const CouponVoucherTransactionModel &t : read)
        copies.push_back(t.toJson());
    w.context[unsettled::kReadBefore] = copies;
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
    w.readsAsPost = readsAsPost;
    // A new voucher's answer carries the code this station gave it.
    w.answer = record_write::identifiedBy<CouponVoucherModel>(sent.id,
        [sent](const CouponVoucherModel &answered) { return sameCode(answered.coupon_number, sent.coupon_number); });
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
    w.readsAsPost = [](const unsettled::Post &post) {
        try {
            CouponVoucherModel::fromJson(post.context.value("voucher", Json::object()));
            return true;
        } catch (const JsonError &) {
            return false;
        }
    };
    w.answer = record_write::answersTrue(voucher);
    return w;
}

bool readsAsPost(const unsettled::Post &post)
{
    return unsettled::readsAs<CouponVoucherModel>(post);
}

bool isOfVoucher(const unsettled::Post &post, const CouponVoucherModel &voucher)
{
    const std::optional<CouponVoucherModel> kept = unsettled::bodyAs<CouponVoucherModel>(post);
    if (!kept)
        return false;
    if (!uuid::isEmpty(text(voucher.id)))
        return sameId(kept->id, text(voucher.id));
    return uuid::isEmpty(text(kept->id)) && sameCode(kept->coupon_number, voucher.coupon_number);
}

QCoro::Task<server_read::Answer<CouponVoucherModel>> findSaved(
    CouponVoucherModel sent, std::vector<QString> known, std::vector<CouponVoucherTransactionModel> read)
{
    using Answer = server_read::Answer<CouponVoucherModel>;
    std::optional<CouponVoucherModel> held;
    const QString id = sent.id.value_or(QString());
    if (uuid::isEmpty(sent.id.value_or(QString()))) {
        const Answer byNumber = co_await byCode(post_match::trimmed(sent.coupon_number));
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
    for (const CouponVoucherTransactionModel &t : sent.get_coupon_vouchers()) {
        if (isUnsaved(t)) {
            // Each top-up sent unsaved is one the page did not know, made where and when this station made it,
            // whatever its amount now.
            if (t.is_deleted != true && !madeSince(now, known, t))
                co_return Answer::notThere();
            continue;
        }
        // A saved top-up carries what the post changed on it against the copy the page read (without that copy,
        // what was sent).
        const CouponVoucherTransactionModel *stored
            = CouponVoucherTransactionModel::byId(now, t.id.value_or(QString()));
        if (!stored)
            co_return Answer::notThere();
        const CouponVoucherTransactionModel *before
            = CouponVoucherTransactionModel::byId(read, t.id.value_or(QString()));
        const bool holds
            = before ? post_match::holdsChanges(*stored, t, *before, edits()) : post_match::sameIn(*stored, t, edits());
        if (!holds)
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
    auto finding = findSaved(*sent, std::move(known), readBefore(post.context));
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
