/*
 * Decides whether a kept post may have moved the cash of a given shift or day. The post's kind
 * selects how its periods are read, and the answer has three shapes: nothing when no cash moved, a
 * list with ids, or a list without a usable id when cash moved but the period is unknown. ofPeriod
 * turns these into yes or no, counting the last shape as a yes for every period. The kind lists
 * also set the order in which a close goes through the posts.
 */
#include "core/writes/kept_cash_posts.h"

#include "core/models/coupon_voucher_models/coupon_voucher_transaction_model.h"
#include "core/models/sale_models/sale_model.h"
#include "core/writes/bill_road.h"
#include "core/writes/bill_write.h"
#include "core/writes/kept_period_posts.h"
#include "core/writes/records/drawer_check.h"
#include "core/writes/records/expense_check.h"
#include "core/writes/records/refund_check.h"
#include "core/writes/records/voucher_check.h"
#include "core/writes/unsettled_earlier.h"

#include <QStringList>
#include <optional>

namespace kept_cash_posts {

namespace {

QString textAt(const Json &j, const std::string &key)
{
    // A body can parse to something other than an object, such as an empty list; it then names no
    // period.
    if (!j.is_object())
        return QString();
    const auto it = j.find(key);
    return it != j.end() && it->is_string() ? json::str(it->get<std::string>()) : QString();
}

// The period a record's body names: its own for a record, its first row's for a list of rows.
QStringList periodOfRecord(const unsettled::Post &post, const std::string &field)
{
    try {
        Json body = json::parse(post.body);
        if (body.is_array() && !body.empty())
            body = body.front();
        return { textAt(body, field) };
    } catch (const JsonError &) {
        // An empty list and not std::nullopt: a record that cannot be read still counts as cash,
        // of an unknown period.
        return {};
    }
}

bool paysCash(const std::optional<QString> &group)
{
    const QString g = group.value_or(QString());
    // The group is compared exactly, letter case included.
    return g.isEmpty() || g == u"Cash";
}

bool holdsPayment(const std::optional<SaleModel> &bill)
{
    if (!bill)
        return false;
    for (const SalePaymentModel &p : bill->sale_payments.value_or(std::vector<SalePaymentModel> {})) {
        // A payment with no deleted flag set counts as held.
        if (p.is_deleted != true)
            return true;
    }
    return false;
}

// The periods a bill post names: the one its bill was saved into, and the one it was opened in.
std::optional<QStringList> periodsOfBill(const unsettled::Post &post, const std::string &field)
{
    // A road's post is settled with its road.
    if (bill_road::isKept(bill_road::roadOf(post)))
        return std::nullopt;
    const std::optional<SaleModel> posted = unsettled::recordOf<SaleModel>(post.body);
    // Both states of the bill are looked at: one whose sole payment was taken off holds none as
    // posted, yet held one before, and so still concerns the drawer.
    if (!holdsPayment(posted) && !holdsPayment(bill_write::readBefore(post.context)))
        return std::nullopt;
    // Stays empty when the body is unreadable but the copy from before held a payment; the post
    // then counts for any period.
    QStringList periods;
    if (posted) {
        // Read through JSON because the field comes as a name: for a field x the keys are closed_x
        // and x. A key without text gives an empty entry, which ofPeriod skips.
        const Json body = posted->toJson();
        periods << textAt(body, "closed_" + field) << textAt(body, field);
    }
    return periods;
}

std::optional<QStringList> periodsOfTopUps(const unsettled::Post &post, const std::string &field)
{
    // Made at the first cash top-up, so that a save without one returns nothing, while a cash
    // top-up without a period returns a list with an empty entry.
    std::optional<QStringList> periods;
    for (const CouponVoucherTransactionModel &t : voucher_check::topUpsMoved(post)) {
        if (!paysCash(t.payment_type_group))
            continue;
        if (!periods)
            periods = QStringList {};
        *periods << textAt(t.toJson(), field);
    }
    return periods;
}

QStringList periodOfRefund(const unsettled::Post &post, const std::string &field)
{
    const CouponVoucherTransactionModel marks = refund_check::marksOf(post);
    // Any field other than the shift's is answered with the day's id.
    const bool shift = field == kept_period_posts::kShiftField;
    return { (shift ? marks.refund_cashier_shift_id : marks.refund_working_day_id).value_or(QString()) };
}

// The periods a post of a cash kind names for the cash it moves; nothing when it moves none.
std::optional<QStringList> periodsOf(const unsettled::Post &post, const std::string &field)
{
    // A kind matched by none of these tests moves no cash for ofPeriod. A kind added to the lists
    // below needs its branch here, or a close will neither settle its posts nor name them.
    for (const QString &kind : recordKinds()) {
        if (post.kind == kind)
            return periodOfRecord(post, field);
    }
    for (const QString &kind : billKinds()) {
        if (post.kind == kind)
            return periodsOfBill(post, field);
    }
    if (post.kind == topUpKind())
        return periodsOfTopUps(post, field);
    if (post.kind == refundKind())
        return periodOfRefund(post, field);
    return std::nullopt;
}

} // namespace

const std::vector<QString> &recordKinds()
{
    static const std::vector<QString> kinds { QString::fromUtf16(expense_check::kKind),
        QString::fromUtf16(drawer_check::kMovementKind), QString::fromUtf16(drawer_check::kDeleteKind) };
    return kinds;
}

const std::vector<QString> &billKinds()
{
    // Built once, at the first call. Roads are left out, as their posts are settled elsewhere.
    static const std::vector<QString> kinds = [] {
        std::vector<QString> out;
        for (const QString &kind : sale_posts::all()) {
            if (kind != sale_posts::kRoad)
                out.push_back(kind);
        }
        return out;
    }();
    return kinds;
}

const QString &topUpKind()
{
    static const QString kind = QString::fromUtf16(voucher_check::kKind);
    return kind;
}

const QString &refundKind()
{
    static const QString kind = QString::fromUtf16(refund_check::kKind);
    return kind;
}

const std::vector<QString> &kinds()
{
    // Joined in settling order; a close walks this list again at its end to find what is still
    // kept.
    static const std::vector<QString> all = [] {
        std::vector<QString> out = recordKinds();
        out.insert(out.end(), billKinds().begin(), billKinds().end());
        out.push_back(topUpKind());
        out.push_back(refundKind());
        return out;
    }();
    return all;
}

bool ofPeriod(const unsettled::Post &post, const char *field, const QString &periodId)
{
    const std::optional<QStringList> periods = periodsOf(post, field);
    if (!periods)
        return false;
    // Tells "names another period" from "names none". With the entries empty and A, period A gets
    // true and B gets false; with two empty entries both get true.
    bool namesOne = false;
    for (const QString &period : *periods) {
        if (period.isEmpty())
            continue;
        // Ids are matched without regard to letter case.
        if (period.compare(periodId, Qt::CaseInsensitive) == 0)
            return true;
        namesOne = true;
    }
    return !namesOne;
}

} // namespace kept_cash_posts
