#include "core/writes/records/refund_check.h"

#include "core/app/money_precision.h"
#include "core/extensions/amount_parsing.h"
#include "core/languages/language.h"
#include "core/models/coupon_voucher_models/coupon_voucher_transaction_model.h"
#include "core/reads/coupon_voucher_read.h"
#include "core/services/api_service/api.h"
#include "core/writes/post_match.h"
#include "core/writes/unsettled_earlier.h"

#include <QSet>
#include <QUrl>
#include <QUrlQuery>

namespace refund_check {

namespace {

bool same(const std::optional<QString> &held, const QString &posted)
{
    return !posted.isEmpty() && held && held->compare(posted, Qt::CaseInsensitive) == 0;
}

double number(const Json &j, const char *key)
{
    const auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<double>() : 0.0;
}

// What was posted: the path with its query (a refund has no body).
QString postedPath(const unsettled::Post &post)
{
    const auto it = post.context.find("path");
    return it != post.context.end() && it->is_string() ? json::str(it->get<std::string>()) : post.body;
}

// What the check needs of the voucher as read at the press: its refunded total and each top-up's refunded amount.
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

QSet<QString> &cannotTellPosts()
{
    static QSet<QString> ids;
    return ids;
}

void forgetCannotTell(const unsettled::Post &post)
{
    cannotTellPosts().remove(post.id);
}

// The marks a refund posted as `posted` sets on the top-ups it takes from.
CouponVoucherTransactionModel marksOf(const QUrlQuery &posted)
{
    CouponVoucherTransactionModel marks;
    marks.refund_working_day_id = posted.queryItemValue(QStringLiteral("rf_wd_id"));
    marks.refund_cashier_shift_id = posted.queryItemValue(QStringLiteral("rf_cs_id"));
    marks.refund_cash_drawer_id = posted.queryItemValue(QStringLiteral("rf_cd_id"));
    return marks;
}

} // namespace

const record_fields::Fields<CouponVoucherTransactionModel> &fields()
{
    using T = CouponVoucherTransactionModel;
    using W = record_fields::Writer;
    using record_fields::field;
    const auto id
        = [](const std::optional<QString> &a, const std::optional<QString> &b) { return post_match::sameId(a, b); };
    static const record_fields::Fields<CouponVoucherTransactionModel> list {
        field(QStringLiteral("coupon_voucher_id"), &T::coupon_voucher_id, W::Made, id),
        // A refund's own change: compared as what it grew by since the press, never as a value.
        field(QStringLiteral("refund_amount"), &T::refund_amount, W::Typed,
            [](const std::optional<double> &a, const std::optional<double> &b) {
                return post_match::sameAmount(a.value_or(0.0), b.value_or(0.0));
            }),
        field(QStringLiteral("refund_working_day_id"), &T::refund_working_day_id, W::Stamped, id),
        field(QStringLiteral("refund_cashier_shift_id"), &T::refund_cashier_shift_id, W::Stamped, id),
        field(QStringLiteral("refund_cash_drawer_id"), &T::refund_cash_drawer_id, W::Stamped, id),
        field(QStringLiteral("id"), &T::id, W::Server, id),
    };
    return list;
}

QString pathOf(const QString &voucherId, const CashierShiftModel &shift, const QString &workingDayId, double amount)
{
    return QStringLiteral("CouponVoucher/Refund?id=") + API::encodeQueryValue(voucherId) + QStringLiteral("&rf_wd_id=")
        + API::encodeQueryValue(workingDayId) + QStringLiteral("&rf_cs_id=")
        + API::encodeQueryValue(shift.id.value_or(QString())) + QStringLiteral("&rf_cd_id=")
        + API::encodeQueryValue(shift.cash_drawer_id.value_or(QString())) + QStringLiteral("&amount=")
        + amount_parsing::decimalText(amount);
}

record_write::Write<CouponVoucherModel> refundWrite(const QString &title, const QString &path,
    const CouponVoucherModel &voucher, const QString &formKey, const QString &amount)
{
    auto w = record_write::Write<CouponVoucherModel>::of(title, QString::fromUtf16(kKind), formKey, path);
    w.context = snapshot(voucher);
    w.context["path"] = json::write(path);
    w.context["voucher_id"] = json::write(voucher.id.value_or(QString()).toLower());
    w.label = QStringLiteral("refund");
    w.amount = amount;
    w.check = findKept;
    w.readsAsPost = readsAsPost;
    w.answer = record_write::answersTrue(voucher);
    w.reads = record_write::Reads::intoPeriod();
    const QString voucherId = voucher.id.value_or(QString());
    w.others = [voucherId](const unsettled::Post &post) { return isOfVoucher(post, voucherId); };
    return w;
}

bool isOfVoucher(const unsettled::Post &post, const QString &voucherId)
{
    const QUrlQuery posted(QUrl(postedPath(post)).query());
    return same(posted.queryItemValue(QStringLiteral("id")), voucherId);
}

QCoro::Task<server_read::Answer<CouponVoucherModel>> findKept(unsettled::Post post)
{
    using Answer = server_read::Answer<CouponVoucherModel>;
    // What this station posted: the voucher, the amount and the marks of its day, shift and drawer.
    const QUrlQuery posted(QUrl(postedPath(post)).query());
    const QString voucherId = posted.queryItemValue(QStringLiteral("id"));
    const CouponVoucherTransactionModel marks = marksOf(posted);
    const double amount = posted.queryItemValue(QStringLiteral("amount")).toDouble();
    if (!API::isSafeId(voucherId))
        co_return Answer::notThere();
    auto reading = server_read::recordAt<CouponVoucherModel>(coupon_voucher_read::wholePath(voucherId));
    Answer now = co_await reading;
    if (!now.found)
        co_return now;

    // What this refund's own post adds: the voucher's top-ups together give exactly its amount. A top-up's refunded
    // amount is in the main currency whatever the top-up's own (as the voucher's card shows it), so it is added as it
    // stands. The marks of day, shift and drawer are no identity: a later refund of another drawer moves them onto its
    // own.
    const Json topUps = post.context.value("top_ups", Json::object());
    double taken = 0.0;
    bool marked = false;
    for (const CouponVoucherTransactionModel &t : now.found->get_coupon_vouchers()) {
        const std::string id = t.id.value_or(QString()).toLower().toStdString();
        const double before = topUps.is_object() ? number(topUps, id.c_str()) : 0.0;
        const double grown = t.refund_amount.value_or(0.0) - before;
        if (grown <= 0 || money_precision::isNothingInMain(grown))
            continue;
        taken += grown;
        marked = marked || record_fields::sameIn(t, marks, fields(), record_fields::Writer::Stamped);
    }
    forgetCannotTell(post);
    // Exactly this amount went out since the press, in one refund: this one when it carries this station's marks,
    // another drawer's refund of the same amount when it carries only that drawer's.
    if (post_match::sameAmount(taken, amount))
        co_return marked ? now : Answer::notThere();
    // Less than this refund alone takes: it did not go through.
    if (taken < amount)
        co_return Answer::notThere();
    // More went out than this refund: another refund of this voucher came meanwhile, and whether this one is among
    // what went out cannot be told. It stays kept, never taken for done nor for absent; the cashier may set it aside.
    cannotTellPosts().insert(post.id);
    co_return Answer::unreadable(translate(QStringLiteral("refund_check_another_refund")));
}

bool cannotTell(const unsettled::Post &post)
{
    return cannotTellPosts().contains(post.id);
}

CouponVoucherTransactionModel marksOf(const unsettled::Post &post)
{
    return marksOf(QUrlQuery(QUrl(postedPath(post)).query()));
}

bool readsAsPost(const unsettled::Post &post)
{
    const QUrlQuery posted(QUrl(postedPath(post)).query());
    bool isNumber = false;
    const double amount = posted.queryItemValue(QStringLiteral("amount")).toDouble(&isNumber);
    return API::isSafeId(posted.queryItemValue(QStringLiteral("id"))) && isNumber && amount > 0;
}

} // namespace refund_check
