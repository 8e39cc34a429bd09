// A bill post whose answer was lost: the reading back that tells whether it went through.

#include "core/writes/sale_save_reconcile.h"

#include "core/app/app.h"
#include "core/app/locator.h"
#include "core/models/uuid.h"
#include "core/services/api_service/api.h"
#include "core/services/sale_service/i_sale_service.h"
#include "core/writes/bill_post_changes.h"
#include "core/writes/kept_lookup.h"
#include "core/writes/kept_twins.h"
#include "core/writes/post_match.h"
#include "core/writes/sale_save_freshness.h"

#include <algorithm>
#include <functional>

namespace {

using post_match::sameMoment;
using BillAnswer = server_read::Answer<SaleModel>;

bool isNewRecord(const std::optional<QString> &id)
{
    return uuid::isEmpty(id.value_or(QString()));
}

bool sameLine(const SaleProductModel &held, const SaleProductModel &posted)
{
    return held.product_id == posted.product_id && post_match::sameMoment(held.created_date, posted.created_date)
        && held.is_deleted.value_or(false) == posted.is_deleted.value_or(false)
        && bill_changes::sameLineFields(held, posted);
}

bool samePaymentKind(const SalePaymentModel &held, const SalePaymentModel &posted)
{
    return held.payment_type_id == posted.payment_type_id && held.currency_id == posted.currency_id
        && post_match::sameAmount(
            held.payment_amount.value_or(0.0), posted.payment_amount.value_or(0.0), posted.currency_format);
}

bool samePayment(const SalePaymentModel &held, const SalePaymentModel &posted)
{
    return samePaymentKind(held, posted) && sameMoment(held.created_date, posted.created_date);
}

// Every wanted line has a match of its own among the held ones.
bool holdsEachLine(const std::vector<SaleProductModel> &held, const std::vector<SaleProductModel> &wanted)
{
    bill_changes::Lines lines(held);
    return std::all_of(wanted.begin(), wanted.end(),
        [&lines](const SaleProductModel &line) { return lines.take(line, sameLine) != nullptr; });
}

// Every wanted item has a match of its own among the held ones.
template <class T, class Same> bool holdsEach(const std::vector<T> &held, const std::vector<T> &wanted, Same same)
{
    std::vector<bool> taken(held.size(), false);
    for (const T &item : wanted) {
        bool found = false;
        for (std::size_t i = 0; i < held.size() && !found; ++i) {
            if (!taken[i] && same(held[i], item)) {
                taken[i] = true;
                found = true;
            }
        }
        if (!found)
            return false;
    }
    return true;
}

std::vector<SaleProductModel> newLines(const SaleModel &bill)
{
    std::vector<SaleProductModel> out;
    for (const SaleProductModel &line : bill.get_sale_products()) {
        if (isNewRecord(line.id))
            out.push_back(line);
    }
    return out;
}

// The payments the server lists back: the deleted ones are left out of every read.
std::vector<SalePaymentModel> livePayments(const SaleModel &bill, bool newOnly)
{
    std::vector<SalePaymentModel> out;
    for (const SalePaymentModel &p : bill.sale_payments.value_or(std::vector<SalePaymentModel> {})) {
        if (p.is_deleted != true && (!newOnly || isNewRecord(p.id)))
            out.push_back(p);
    }
    return out;
}

// Each line the post carried that was saved before stands on the server as posted: voided, re-quantified,
// re-priced, re-portioned, noted, made free, discounted, modified or parked alike.
bool holdsSavedLines(const SaleModel &held, const SaleModel &posted)
{
    const bill_changes::Lines heldLines(held.get_sale_products());
    for (const SaleProductModel &line : posted.get_sale_products()) {
        if (isNewRecord(line.id))
            continue;
        const SaleProductModel *same = heldLines.byId(line.id);
        // A voided line the server no longer lists is voided.
        if (!same) {
            if (line.is_deleted != true)
                return false;
            continue;
        }
        if (same->is_deleted.value_or(false) != line.is_deleted.value_or(false)
            || (line.is_deleted != true && !bill_changes::sameLineFields(*same, line)))
            return false;
    }
    return true;
}

// A payment the post voided is no longer live on the server.
bool holdsVoidedPayments(const SaleModel &held, const SaleModel &posted)
{
    const std::vector<SalePaymentModel> live = livePayments(held, false);
    for (const SalePaymentModel &p : posted.sale_payments.value_or(std::vector<SalePaymentModel> {})) {
        if (p.is_deleted != true || isNewRecord(p.id))
            continue;
        for (const SalePaymentModel &h : live) {
            if (h.id && h.id->compare(*p.id, Qt::CaseInsensitive) == 0)
                return false;
        }
    }
    return true;
}

// The server holds the bill as the post left it: every change the post made to the bill's own fields, its lines
// (added, voided, or changed in any way a post can change them) and its payments (added or voided), compared with
// what was posted.
template <class SamePayment>
bool holdsPostedChanges(const SaleModel &held, const SaleModel &posted, SamePayment samePaymentAs)
{
    return bill_changes::sameHeader(held, posted) && holdsEachLine(held.get_sale_products(), newLines(posted))
        && holdsSavedLines(held, posted)
        && holdsEach(livePayments(held, false), livePayments(posted, true), samePaymentAs)
        && holdsVoidedPayments(held, posted);
}

// A bill of the list is the new bill posted: made at the same moment, checked in alike, with exactly its lines
// and payments.
template <class SamePayment>
bool isPostedNewBill(const SaleModel &candidate, const SaleModel &posted, SamePayment samePaymentAs)
{
    const std::vector<SalePaymentModel> payments = livePayments(posted, false);
    return sameMoment(candidate.created_date, posted.created_date) && candidate.sale_type == posted.sale_type
        && candidate.check_in_by == posted.check_in_by && sameMoment(candidate.check_in_date, posted.check_in_date)
        && candidate.get_sale_products().size() == posted.get_sale_products().size()
        && holdsEachLine(candidate.get_sale_products(), posted.get_sale_products())
        && livePayments(candidate, false).size() == payments.size()
        && holdsEach(livePayments(candidate, false), payments, samePaymentAs);
}

std::optional<SaleModel> parsedBody(const QString &body)
{
    try {
        return SaleModel::fromJson(json::parse(body));
    } catch (const JsonError &) {
        return std::nullopt;
    }
}

QCoro::Task<BillAnswer> readBack(QString id)
{
    auto read = locator().get<ISaleService>().onLoadSaleResult(std::nullopt, false, std::move(id));
    LoadSaleResult loaded = co_await read;
    if (loaded.isSuccess)
        co_return BillAnswer::of(std::move(loaded.sale));
    // A bill deleted elsewhere answers "not found" by its id: not there, never a read that failed.
    if (loaded.message == QStringLiteral("not_found"))
        co_return BillAnswer::notThere();
    co_return BillAnswer::unreadable(server_read::failureOf(loaded.statusCode, loaded.message));
}

// The bills this station's creator made on it around the day the bill was made, with their lines and live payments:
// wherever a bill stands now (another table, sale type or shift), it is among them.
const QString kOwnBills = QStringLiteral("Sale?$expand=sale_products,sale_payments($filter=is_deleted eq false)&");

std::optional<QString> ownBillsFilter(const SaleModel &posted)
{
    const QString station = posted.station_id.value_or(QString());
    const std::optional<QString> days = kept_lookup::daysAround(QStringLiteral("created_date"), posted.created_date);
    // The id stands unquoted in the filter: anything but an id is never sent.
    if (!API::isSafeId(station) || !days)
        return std::nullopt;
    return QStringLiteral("station_id eq ") + station + QStringLiteral(" and created_by eq ")
        + API::odataLiteral(posted.created_by.value_or(QString())) + QStringLiteral(" and ") + *days;
}

// Whether the server's copy of a saved bill shows the post: stamped anew since the copy it was made from, and with
// the post's own changes against that copy (without that copy, a post kept by an older station: every change as
// posted).
bool showsPost(const SaleModel &held, const SaleModel &posted, const std::optional<SaleModel> &before)
{
    // Every save of a bill is stamped anew: an unchanged stamp means the post was not kept.
    const std::optional<DateTime> &stamp = before ? before->last_modified_date : posted.last_modified_date;
    if (sale_freshness::sameStamp(held.last_modified_date, stamp))
        return false;
    if (!before)
        return holdsPostedChanges(held, posted, samePayment);
    return bill_changes::read(held, posted, *before, samePayment).wentThrough();
}

bool isBillPost(const SaleModel &posted)
{
    if (!isNewRecord(posted.id))
        return API::isSafeId(*posted.id);
    return ownBillsFilter(posted).has_value();
}

// A new bill kept with the bills this station knew of then (on its table, for a check-in): none of those is it.
struct KeptBill
{
    SaleModel bill;
    std::vector<QString> known;
};

std::optional<KeptBill> keptBill(const unsettled::Post &post)
{
    std::optional<SaleModel> bill = parsedBody(post.body);
    if (!bill || !isNewRecord(bill->id))
        return std::nullopt;
    KeptBill kept { std::move(*bill), {} };
    const Json known = post.context.value("known_ids", Json::array());
    for (const Json &id : known.is_array() ? known : Json::array()) {
        if (id.is_string())
            kept.known.push_back(json::str(id.get<std::string>()));
    }
    return kept;
}

// The server stamps a bill at every save: what it holds never tells whether it was changed since it was made.
kept_twins::Marks marksOf(const SaleModel &bill)
{
    return { bill.created_date, false, bill.station_id };
}

// A new bill kept among the bills its creator made on its station around that day: the one made with its identity
// (station, creator, moment, check-in) that holds it as `asTyped` says, wherever it stands now; none made so, it is
// not there; another made alike in the same second is never taken for it without a word (kept_twins.h). Found, it is
// read as a bill is opened, so that what follows sees it as any saved bill.
QCoro::Task<BillAnswer> findNewBill(
    unsettled::Post post, std::function<bool(const SaleModel &, const SaleModel &)> asTyped)
{
    const std::optional<KeptBill> posted = keptBill(post);
    const std::optional<QString> filter = posted ? ownBillsFilter(posted->bill) : std::nullopt;
    if (!filter)
        co_return BillAnswer::unreadable();
    auto list = kept_lookup::everyRow<SaleModel>(kOwnBills, *filter);
    server_read::Rows<SaleModel> read = co_await list;
    if (!read.rows)
        co_return BillAnswer::unreadable(std::move(read.failure));
    kept_twins::Rule<SaleModel, KeptBill> rule;
    rule.sentOf = keptBill;
    rule.madeAs = [](const SaleModel &held, const KeptBill &kept) {
        const QString id = held.id.value_or(QString());
        return !isNewRecord(held.id) && std::find(kept.known.begin(), kept.known.end(), id) == kept.known.end()
            && bill_changes::sameBillOrigin(held, kept.bill);
    };
    rule.asTyped = [asTyped](const SaleModel &held, const KeptBill &kept) { return asTyped(held, kept.bill); };
    rule.marksOf = marksOf;
    rule.postedMarks = [](const KeptBill &kept) { return marksOf(kept.bill); };
    const BillAnswer picked = kept_twins::pick(post, *read.rows, rule);
    if (!picked.found)
        co_return picked;
    auto again = readBack(picked.found->id.value_or(QString()));
    co_return co_await again;
}

} // namespace

bool readsAsBillPost(const QString &body)
{
    const std::optional<SaleModel> posted = parsedBody(body);
    return posted && isBillPost(*posted);
}

QCoro::Task<BillAnswer> reconcileSaleSave(unsettled::Post post, std::optional<SaleModel> before)
{
    const std::optional<SaleModel> posted = parsedBody(post.body);
    if (!posted || !isBillPost(*posted))
        co_return BillAnswer::unreadable();

    if (!isNewRecord(posted->id)) {
        auto read = readBack(posted->id.value_or(QString()));
        BillAnswer answer = co_await read;
        if (answer.found && !showsPost(*answer.found, *posted, before))
            co_return BillAnswer::notThere();
        co_return answer;
    }

    // Whatever it holds now: exactly what was posted, or every line and payment posted with more since.
    auto finding = findNewBill(std::move(post), [](const SaleModel &held, const SaleModel &sent) {
        return isPostedNewBill(held, sent, samePayment) || bill_changes::holdsLinesAndPayments(held, sent, samePayment);
    });
    co_return co_await finding;
}

QCoro::Task<BillAnswer> reconcileCheckIn(unsettled::Post post)
{
    // A checked-in bill holds no line yet: only its table, sale type and guests tell it from another check-in its
    // waiter made in the same second.
    auto finding = findNewBill(std::move(post), [](const SaleModel &held, const SaleModel &sent) {
        return isPostedNewBill(held, sent, samePayment) && bill_changes::sameHeader(held, sent);
    });
    co_return co_await finding;
}

bool holdsSalePost(const SaleModel &held, const QString &body)
{
    const std::optional<SaleModel> posted = parsedBody(body);
    if (!posted)
        return false;
    // A new bill is the one held only with exactly its lines and payments.
    if (isNewRecord(posted->id))
        return isPostedNewBill(held, *posted, samePaymentKind) && holdsPostedChanges(held, *posted, samePaymentKind);
    return holdsPostedChanges(held, *posted, samePaymentKind);
}

bool holdsSalePost(const SaleModel &held, const QString &body, const QString &earlier)
{
    const std::optional<SaleModel> posted = parsedBody(body);
    const std::optional<SaleModel> before = parsedBody(earlier);
    if (!posted || !before)
        return holdsSalePost(held, body);
    // A payment made again for a second press carries a time of its own.
    return bill_changes::read(held, *posted, *before, samePaymentKind).holdsAll();
}

bool samePostedLine(const SaleProductModel &held, const SaleProductModel &posted)
{
    return sameLine(held, posted);
}

std::vector<SaleProductModel> linesNotIn(const SaleModel &onScreen, const SaleModel &saved)
{
    std::vector<SaleProductModel> out;
    bill_changes::Lines held(saved.get_sale_products());
    for (const SaleProductModel &line : newLines(onScreen)) {
        if (!held.take(line, bill_changes::sameOrigin))
            out.push_back(line);
    }
    return out;
}
