/*
 * Builds the writes that save and delete a coupon voucher, and finds out from the server whether
 * such a write went through when its outcome is not known. Two field tables say who may write each
 * field of a voucher and of its top-ups, and the comparing and merging of records here goes by
 * them. A save keeps its body together with the ids the page knew and the top-ups it had read;
 * findKept takes these back out and hands them to findSaved, which holds them against the server's
 * voucher. When the page has moved on since the post, typedSince detects it and carried lays the
 * later edits onto the voucher found.
 */
#include "core/writes/records/voucher_check.h"

#include "core/app/app.h"
#include "core/models/clock.h"
#include "core/models/coupon_voucher_models/coupon_voucher_transaction_model.h"
#include "core/models/uuid.h"
#include "core/services/api_service/api.h"
#include "core/writes/post_match.h"
#include "core/writes/records/record_fields.h"
#include "core/writes/unsettled_earlier.h"

#include <algorithm>

namespace voucher_check {

namespace {

// An absent id matches nothing, not even an empty one. Letter case is ignored, so the same id
// written in capitals still matches.
bool sameId(const std::optional<QString> &a, const QString &b)
{
    return a && a->compare(b, Qt::CaseInsensitive) == 0;
}

// Used for a voucher posted without an id, which can be looked up only by its code. The top-ups
// are expanded in the same request because findSaved goes on to compare them.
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

// This test decides how a top-up is matched throughout: a saved one by its id, an unsaved one by
// how it was made. An absent id is tested as an empty string.
bool isUnsaved(const CouponVoucherTransactionModel &t)
{
    return uuid::isEmpty(text(t.id));
}

// Compares only the fields marked Typed in topUpFields: amount, payment type with its currency,
// the unlimited flag and the deleted flag. A balance or refund mark that moved on the server
// therefore does not count as a difference.
bool sameTyped(const CouponVoucherTransactionModel &a, const CouponVoucherTransactionModel &b)
{
    return record_fields::sameIn(a, b, topUpFields(), record_fields::Writer::Typed);
}

// The top-ups as the page had read them before the save, from the copies saveWrite put in the
// context. A missing or non-array entry gives an empty list.
std::vector<CouponVoucherTransactionModel> readBefore(const Json &context)
{
    std::vector<CouponVoucherTransactionModel> out;
    const auto it = context.find(unsettled::kReadBefore);
    if (it == context.end() || !it->is_array())
        return out;
    for (const Json &j : *it) {
        try {
            // A copy that does not parse is dropped alone and the others are kept. For the dropped
            // one findSaved falls back to comparing with what was sent, and topUpsMoved reports no
            // change.
            out.push_back(CouponVoucherTransactionModel::fromJson(j));
        } catch (const JsonError &) {
        }
    }
    return out;
}

} // namespace

// The list is static: it is built on the first call, and later calls return a reference to the
// same one.
const record_fields::Fields<CouponVoucherModel> &voucherFields()
{
    using V = CouponVoucherModel;
    using W = record_fields::Writer;
    using record_fields::field;
    const auto moment = [](const std::optional<DateTime> &a, const std::optional<DateTime> &b) {
        return post_match::sameMoment(a, b);
    };
    // Nothing of a voucher's own is typed once it is saved: its code is read-only from then on, and its balance and
    // refunded total are what every save and refund write (the page writes the balance back whole).
    static const record_fields::Fields<CouponVoucherModel> list {
        field(QStringLiteral("coupon_number"), &V::coupon_number, W::Made, sameCode),
        field(QStringLiteral("created_by"), &V::created_by, W::Made, post_match::sameText),
        field(QStringLiteral("created_date"), &V::created_date, W::Made, moment),
        field(QStringLiteral("registered_date"), &V::registered_date, W::Made, moment),
        field(QStringLiteral("expiry_date"), &V::expiry_date, W::Made, moment),
        field(QStringLiteral("total_balance"), &V::total_balance, W::Stamped,
            [](double a, double b) { return post_match::sameAmount(a, b); }),
        field(QStringLiteral("total_refund_amount"), &V::total_refund_amount, W::Stamped,
            [](const std::optional<double> &a, const std::optional<double> &b) {
                // A missing refund total counts as zero, so a voucher that never had a refund
                // equals one whose total is 0.
                return post_match::sameAmount(a.value_or(0.0), b.value_or(0.0));
            }),
        field(QStringLiteral("id"), &V::id, W::Server, post_match::sameId),
    };
    return list;
}

// The Writer given to each field steers the rest of the code: Made fields recognise a top-up that
// was sent without an id, and Typed fields are what sameTyped compares. Moving a field to another
// Writer changes how kept saves are recognised, not only how edits are merged.
const record_fields::Fields<CouponVoucherTransactionModel> &topUpFields()
{
    using T = CouponVoucherTransactionModel;
    using W = record_fields::Writer;
    using record_fields::field;
    const auto id
        = [](const std::optional<QString> &a, const std::optional<QString> &b) { return post_match::sameId(a, b); };
    // Missing amounts compare as zero. The top_up_amount entry captures this lambda by value,
    // which it must, because the static list outlives this call's locals.
    const auto money = [](const std::optional<double> &a, const std::optional<double> &b) {
        return post_match::sameAmount(a.value_or(0.0), b.value_or(0.0));
    };
    // A top-up is made by this station's drawer in its shift; the voucher page edits one only in the shift it was made
    // in, and stamps none of these again. A refund, on any drawer, marks the top-ups it takes from with its own day,
    // shift and drawer and takes from their balance.
    static const record_fields::Fields<CouponVoucherTransactionModel> list {
        field(QStringLiteral("station_id"), &T::station_id, W::Made, id),
        field(QStringLiteral("cash_drawer_id"), &T::cash_drawer_id, W::Made, id),
        field(QStringLiteral("cashier_shift_id"), &T::cashier_shift_id, W::Made, id),
        field(QStringLiteral("created_date"), &T::created_date, W::Made,
            [](const std::optional<DateTime> &a, const std::optional<DateTime> &b) {
                return post_match::sameMoment(a, b);
            }),
        // What was already spent or refunded from a top-up stays so: its balance moves by what its amount moves.
        { QStringLiteral("top_up_amount"), W::Typed,
            [money](const T &a, const T &b) { return money(a.top_up_amount, b.top_up_amount); },
            [](T &to, const T &from) {
                // The difference has to be taken before top_up_amount is overwritten below. With
                // 20 held and 50 typed, moved is 30; if 15 of the 20 was already spent, the
                // balance goes from 5 to 35 and the 15 stays spent.
                const double moved = from.top_up_amount.value_or(0.0) - to.top_up_amount.value_or(0.0);
                // A missing, zero or negative rate becomes 1, so the division below is always
                // defined. With a rate of 4000, an amount raised by 40000 raises the base balance
                // by 10.
                const double rate = from.exchange_rate.value_or(1.0) > 0 ? from.exchange_rate.value_or(1.0) : 1.0;
                to.tempTopUpAmount = from.tempTopUpAmount;
                to.top_up_amount = from.top_up_amount;
                to.base_top_up_amount = from.base_top_up_amount;
                to.current_balance = to.current_balance.value_or(0.0) + moved;
                to.base_current_balance = to.base_current_balance.value_or(0.0) + moved / rate;
            } },
        // The payment type chooses the currency.
        { QStringLiteral("payment_type_id"), W::Typed,
            [](const T &a, const T &b) {
                // The currency is compared as well as the payment type, so a top-up whose type is
                // the same but whose currency differs counts as edited.
                return a.payment_type_id == b.payment_type_id && a.currency_id == b.currency_id;
            },
            [](T &to, const T &from) {
                // Names, format, symbol and rates are copied together with the ids, so that a
                // top-up does not end up with one currency's id and another's rate or symbol.
                to.payment_type_id = from.payment_type_id;
                to.payment_type_group = from.payment_type_group;
                to.payment_type_name_en = from.payment_type_name_en;
                to.payment_type_name_kh = from.payment_type_name_kh;
                to.currency_id = from.currency_id;
                to.currency_name_en = from.currency_name_en;
                to.currency_name_kh = from.currency_name_kh;
                to.currency_format = from.currency_format;
                to.exchange_rate = from.exchange_rate;
                to.change_exchange_rate = from.change_exchange_rate;
                to.symbol = from.symbol;
                to.is_prefix_symbol = from.is_prefix_symbol;
            } },
        { QStringLiteral("unlimited"), W::Typed,
            [](const T &a, const T &b) { return a.unlimited.value_or(false) == b.unlimited.value_or(false); },
            [](T &to, const T &from) {
                // The expiry date travels with the flag, so the two come from the same copy of the
                // top-up.
                to.unlimited = from.unlimited;
                to.transaction_expiry_date = from.transaction_expiry_date;
            } },
        { QStringLiteral("is_deleted"), W::Typed,
            [](const T &a, const T &b) { return (a.is_deleted == true) == (b.is_deleted == true); },
            [](T &to, const T &from) {
                // Who deleted it and when go along with the flag. The comparison above treats a
                // missing flag as not deleted.
                to.is_deleted = from.is_deleted;
                to.deleted_by = from.deleted_by;
                to.deleted_date = from.deleted_date;
            } },
        field(QStringLiteral("refund_amount"), &T::refund_amount, W::Stamped, money),
        field(QStringLiteral("refund_working_day_id"), &T::refund_working_day_id, W::Stamped, id),
        field(QStringLiteral("refund_cashier_shift_id"), &T::refund_cashier_shift_id, W::Stamped, id),
        field(QStringLiteral("refund_cash_drawer_id"), &T::refund_cash_drawer_id, W::Stamped, id),
        field(QStringLiteral("id"), &T::id, W::Server, id),
        field(QStringLiteral("document_number"), &T::document_number, W::Server, post_match::sameText),
        field(QStringLiteral("is_used"), &T::is_used, W::Server),
    };
    return list;
}

// The held top-up must have an id, so two unsaved copies never match here. The rest is decided by
// the table's Made fields, which is why a top-up is still recognised after its amount was edited
// or part of it refunded.
bool isMadeAs(const CouponVoucherTransactionModel &held, const CouponVoucherTransactionModel &sent)
{
    return !isUnsaved(held) && record_fields::isMadeAs(held, sent, topUpFields());
}

namespace {

// Whether the server holds, among the top-ups the page did not know (`known`), one made as `sent` was.
bool madeSince(const std::vector<CouponVoucherTransactionModel> &now, const std::vector<QString> &known,
    const CouponVoucherTransactionModel &sent)
{
    // A held top-up whose id is in `known` is passed over even if it was made alike, since it
    // existed for the page before the post. With known {A} and the server holding A and B, only B
    // can prove that the save went through.
    for (const CouponVoucherTransactionModel &held : now) {
        const QString id = held.id.value_or(QString());
        const bool wasKnown = std::any_of(
            known.begin(), known.end(), [&id](const QString &k) { return k.compare(id, Qt::CaseInsensitive) == 0; });
        if (!wasKnown && isMadeAs(held, sent))
            return true;
    }
    return false;
}

// The top-ups of `mine` paired with those of `theirs` that are the same top-up: a saved one by its id, an unsaved one
// by `sameUnsaved`, one to one, first with one holding what it holds. -1 where none is.
template <class SameUnsaved>
std::vector<int> pairTopUps(const std::vector<CouponVoucherTransactionModel> &mine,
    const std::vector<CouponVoucherTransactionModel> &theirs, SameUnsaved sameUnsaved)
{
    return post_match::pairUp(
        mine, theirs,
        [&sameUnsaved](const CouponVoucherTransactionModel &t, const CouponVoucherTransactionModel &m) {
            // The row from `mine` decides which rule applies. The callback receives the row from
            // `theirs` first, and the lambdas passed as `sameUnsaved` take their arguments in that
            // order.
            return isUnsaved(m) ? sameUnsaved(t, m) : post_match::sameId(t.id, m.id);
        },
        sameTyped);
}

// Two copies this station made of one unsaved top-up (the page's and the body it posted): made at the very moment.
bool sameCopy(const CouponVoucherTransactionModel &a, const CouponVoucherTransactionModel &b)
{
    return isUnsaved(a) && post_match::sameInstant(a.created_date, b.created_date);
}

// The server's top-ups paired with the posted ones: a saved one by its id, one the post made by what this station
// set on it.
std::vector<int> heldOfPosted(const CouponVoucherModel &posted, const CouponVoucherModel &found)
{
    return pairTopUps(posted.get_coupon_vouchers(), found.get_coupon_vouchers(),
        [](const CouponVoucherTransactionModel &held, const CouponVoucherTransactionModel &sent) {
            return isMadeAs(held, sent);
        });
}

} // namespace

// Whether the page differs from what was posted. The voucher's own fields are compared first, then
// the top-ups in both directions: changed or added on the page, and posted but no longer there.
bool typedSince(const CouponVoucherModel &posted, const CouponVoucherModel &page)
{
    if (!record_fields::typedSince(posted, page, voucherFields()).isEmpty())
        return true;
    const std::vector<CouponVoucherTransactionModel> &now = page.get_coupon_vouchers();
    const std::vector<CouponVoucherTransactionModel> &then = posted.get_coupon_vouchers();
    const std::vector<int> pair = pairTopUps(now, then, sameCopy);
    std::size_t matched = 0;
    for (std::size_t i = 0; i < now.size(); ++i) {
        // A page top-up with no posted counterpart counts as typed since. The exception is one
        // that was added and deleted before it was ever saved, because it leaves nothing to send.
        if (pair[i] < 0) {
            // A top-up added since, unless it was removed again.
            if (!(isUnsaved(now[i]) && now[i].is_deleted == true))
                return true;
            continue;
        }
        // Counts the posted top-ups still on the page; pairs are one to one, so the count can be
        // set against the number posted. With two posted and one still on the page, matched is 1
        // and the result is true even if that one is unchanged.
        ++matched;
        if (!sameTyped(then[std::size_t(pair[i])], now[i]))
            return true;
    }
    // A top-up posted and taken off the page since.
    return matched != then.size();
}

// Lays the page's later edits onto the voucher the server holds. Posted top-ups found on the
// server are merged or marked deleted first, then those added on the page since are appended.
CouponVoucherModel carried(
    const CouponVoucherModel &found, const CouponVoucherModel &posted, const CouponVoucherModel &page)
{
    CouponVoucherModel out = record_fields::carried(found, posted, page, voucherFields());
    std::vector<CouponVoucherTransactionModel> &rows = out.get_coupon_vouchers();
    const std::vector<CouponVoucherTransactionModel> &sent = posted.get_coupon_vouchers();
    const std::vector<CouponVoucherTransactionModel> &typed = page.get_coupon_vouchers();
    // Both lists are indexed by posted top-up: `held` gives its place among the server's rows,
    // `onPage` its place among the page's, and -1 means there is none. The server rows are
    // addressed in `out`, so its rows must stay in the order of `found` while this loop runs.
    const std::vector<int> held = heldOfPosted(posted, found);
    const std::vector<int> onPage = pairTopUps(sent, typed, sameCopy);
    for (std::size_t i = 0; i < sent.size(); ++i) {
        if (held[i] < 0)
            continue;
        CouponVoucherTransactionModel &row = rows[std::size_t(held[i])];
        if (onPage[i] >= 0) {
            // The three copies are the server's row, what was posted and what the page shows now.
            // The row keeps the server's id, which a top-up posted unsaved does not have on the
            // page.
            row = record_fields::carried(row, sent[i], typed[std::size_t(onPage[i])], topUpFields());
        } else if (row.is_deleted != true) {
            // Taken off the page since it was posted: removed, as the page removes a saved top-up.
            row.is_deleted = true;
            // Reached only when the server's row is not deleted yet; one already deleted keeps its
            // own deleter and time.
            row.deleted_by = App::currentUser.username;
            row.deleted_date = clock_source::now();
        }
    }
    // What was added on the page since, unsaved.
    std::vector<bool> wasPosted(typed.size(), false);
    // Turns the pairing round, from posted top-ups to page rows, so that a top-up already in the
    // post is not appended a second time as new.
    for (const int j : onPage) {
        if (j >= 0)
            wasPosted[std::size_t(j)] = true;
    }
    for (std::size_t j = 0; j < typed.size(); ++j) {
        if (!wasPosted[j] && isUnsaved(typed[j]) && typed[j].is_deleted != true) {
            CouponVoucherTransactionModel added = typed[j];
            // The voucher may itself have been new when the page added this top-up, so the link is
            // set to the id the server holds for it.
            added.coupon_voucher_id = found.id;
            rows.push_back(std::move(added));
        }
    }
    return out;
}

// Works on the voucher, then on each posted top-up that has a server row, with the same pairing as
// carried. Both functions therefore match a posted top-up to the server's rows by one rule.
CouponVoucherModel postedAsFound(const CouponVoucherModel &found, const CouponVoucherModel &posted)
{
    CouponVoucherModel out = record_fields::postedAsFound(found, posted, voucherFields());
    std::vector<CouponVoucherTransactionModel> &rows = out.get_coupon_vouchers();
    const std::vector<CouponVoucherTransactionModel> &sent = posted.get_coupon_vouchers();
    const std::vector<int> held = heldOfPosted(posted, found);
    for (std::size_t i = 0; i < sent.size(); ++i) {
        if (held[i] >= 0)
            rows[std::size_t(held[i])]
                = record_fields::postedAsFound(rows[std::size_t(held[i])], sent[i], topUpFields());
    }
    return out;
}

// Ties the functions above into one Carry: `page` supplies the form's present state, and the
// posted voucher is read back from the kept body, not from the form, which may have changed since.
record_write::Carry<CouponVoucherModel> carryOf(std::function<std::optional<CouponVoucherModel>()> page)
{
    record_write::Carry<CouponVoucherModel> c;
    c.form = std::move(page);
    c.posted = [](const QString &body) { return unsettled::recordOf<CouponVoucherModel>(body); };
    c.typedSince = typedSince;
    c.onto = carried;
    c.compareWith = postedAsFound;
    return c;
}

// `known` and `read` should describe the page as it was before this save: the first tells new
// top-ups from old ones, the second shows what the save changed on the saved ones. Both go into
// the write's context, since a later check has only the kept post to work from.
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
    // The body is written after the trimming above, so the kept post holds the trimmed codes that
    // findSaved looks up and isOfVoucher compares.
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
    // Only unsaved top-ups that are not deleted are summed, in their base amounts. New ones of 10
    // and 25 beside an edited saved one give 35; a save that only edits saved top-ups shows 0.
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
    // The period is read first and the caller's own read, if there is one, is chained after it.
    w.reads = record_write::Reads::intoPeriod();
    if (readFirst)
        w.reads = std::move(w.reads).then(std::move(readFirst));
    // The voucher is captured by value because the write keeps this callback after the call has
    // returned.
    w.others = [sent](const unsettled::Post &post) { return isOfVoucher(post, sent); };
    return w;
}

// The id is lowercased for the key, so the same voucher gets one key whatever the letter case of
// its id. This function sets no body; the voucher goes into the context, where findDeleted and
// readsAsPost below look for it.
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
            // Parsing is the whole test and its result is dropped. A missing entry is tried as an
            // empty object, so it goes through the same parse as a damaged one.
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

// A voucher with an id is matched by id alone. One without an id matches only a kept save that had
// none either, by code: a kept new voucher "A1" matches "a1", but a kept save of an existing
// voucher with that code does not.
bool isOfVoucher(const unsettled::Post &post, const CouponVoucherModel &voucher)
{
    const std::optional<CouponVoucherModel> kept = unsettled::bodyAs<CouponVoucherModel>(post);
    if (!kept)
        return false;
    if (!uuid::isEmpty(text(voucher.id)))
        return sameId(kept->id, text(voucher.id));
    return uuid::isEmpty(text(kept->id)) && sameCode(kept->coupon_number, voucher.coupon_number);
}

// Decides whether a save is on the server: every top-up it sent must be accounted for, and the
// first that is not gives notThere. A failed read gives an unreadable answer instead, so that not
// knowing is never taken for not saved. The parameters are taken by value because the coroutine
// still uses them after it has been suspended.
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
        // Only "not_found" means that the voucher is absent and falls through to notThere. Other
        // failures say nothing about the save and are returned as unreadable.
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
        // A saved top-up that the server's voucher no longer lists cannot show the edit, so the
        // save is not confirmed.
        if (!stored)
            co_return Answer::notThere();
        // The copy read before the post lets the check look at what this save changed. If the page
        // read 20 and sent 50, the amount is the edit to look for, and fields sent as they were
        // read are not part of it.
        const CouponVoucherTransactionModel *before
            = CouponVoucherTransactionModel::byId(read, t.id.value_or(QString()));
        const bool holds
            = before ? record_fields::holdsEdit(*stored, t, *before, topUpFields()) : sameTyped(*stored, t);
        if (!holds)
            co_return Answer::notThere();
    }
    // The answer carries the server's voucher, not the one sent, so the caller gets its present
    // balances and the ids of the new top-ups.
    co_return Answer::of(*held);
}

// The check saveWrite attaches to a save, working from the kept post alone. A body that does not
// read as a voucher gives notThere without asking the server.
QCoro::Task<server_read::Answer<CouponVoucherModel>> findKept(unsettled::Post post)
{
    const std::optional<CouponVoucherModel> sent = unsettled::bodyAs<CouponVoucherModel>(post);
    if (!sent)
        co_return server_read::Answer<CouponVoucherModel>::notThere();
    std::vector<QString> known;
    if (const auto it = post.context.find("known"); it != post.context.end() && it->is_array()) {
        for (const Json &id : *it) {
            // Entries that are not strings are skipped. An id missing from `known` makes its
            // top-up count as new to the page, so the list must be written and read under the same
            // key.
            if (id.is_string())
                known.push_back(json::str(id.get<std::string>()));
        }
    }
    auto finding = findSaved(*sent, std::move(known), readBefore(post.context));
    co_return co_await finding;
}

// The top-ups a kept save adds or changes. A new one appears once; a changed saved one appears
// twice, first as read and then as sent, so an amount raised from 20 to 50 gives an entry of 20
// followed by one of 50. The order matters to a caller that needs the difference.
std::vector<CouponVoucherTransactionModel> topUpsMoved(const unsettled::Post &post)
{
    std::vector<CouponVoucherTransactionModel> moved;
    const std::optional<CouponVoucherModel> sent = unsettled::bodyAs<CouponVoucherModel>(post);
    if (!sent)
        return moved;
    const std::vector<CouponVoucherTransactionModel> read = readBefore(post.context);
    for (const CouponVoucherTransactionModel &t : sent->get_coupon_vouchers()) {
        if (isUnsaved(t)) {
            if (t.is_deleted != true)
                moved.push_back(t);
            continue;
        }
        const CouponVoucherTransactionModel *before = CouponVoucherTransactionModel::byId(read, text(t.id));
        // Without the copy read before, there is nothing to measure the change against, and the
        // top-up is left out. One sent with its typed fields unchanged is left out too.
        if (before && !sameTyped(*before, t)) {
            moved.push_back(*before);
            moved.push_back(t);
        }
    }
    return moved;
}

// The check deleteWrite attaches to a deletion. Here Answer::of means that the deletion is
// confirmed, and notThere that it is not.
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
    // The id comes from the kept context and becomes part of the request path, so it is tested
    // before the path is built.
    if (!API::isSafeId(id))
        co_return Answer::unreadable(server_read::notAnId());
    auto reading = server_read::recordAt<CouponVoucherModel>(coupon_voucher_read::wholePath(id));
    const Answer held = co_await reading;
    if (!held.read)
        co_return held;
    // Only a voucher that is still there and not flagged deleted shows that the deletion did not
    // happen. A successful read that finds no voucher counts as deleted, the same as one with the
    // flag set.
    if (held.found && held.found->is_deleted != true)
        co_return Answer::notThere();
    // The kept copy is returned because the server may have no record left to give.
    co_return Answer::of(std::move(voucher));
}

} // namespace voucher_check
