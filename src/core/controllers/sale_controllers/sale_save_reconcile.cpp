// A bill post whose answer was lost: the reading back that tells whether it went through, and what the sale
// screen does meanwhile (no second post of the bill while it asks, the post kept as unsettled when the server
// cannot be asked, so that the next press asks again before anything is posted).

#include "core/controllers/sale_controllers/sale_save_reconcile.h"

#include "core/app/app.h"
#include "core/app/locator.h"
#include "core/app/post_match.h"
#include "core/controllers/sale_controllers/sale_controller.h"
#include "core/controllers/sale_controllers/sale_save_freshness.h"
#include "core/languages/language.h"
#include "core/models/uuid.h"
#include "core/services/api_service/api.h"
#include "core/services/sale_service/i_sale_service.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

using post_match::sameMoment;

bool sameAmount(double a, double b)
{
    return post_match::sameAmount(a, b);
}

bool isNewRecord(const std::optional<QString> &id)
{
    return uuid::isEmpty(id.value_or(QString()));
}

bool sameLine(const SaleProductModel &held, const SaleProductModel &posted)
{
    return held.product_id == posted.product_id && held.portion_id == posted.portion_id
        && sameMoment(held.created_date, posted.created_date) && sameAmount(held.quantity, posted.quantity)
        && sameAmount(held.price, posted.price) && held.is_deleted.value_or(false) == posted.is_deleted.value_or(false);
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

// Each line the post carried that was saved before stands on the server as posted: voided, re-quantified or
// re-priced alike.
bool holdsSavedLines(const SaleModel &held, const SaleModel &posted)
{
    const std::vector<SaleProductModel> &heldLines = held.get_sale_products();
    for (const SaleProductModel &line : posted.get_sale_products()) {
        if (isNewRecord(line.id))
            continue;
        const auto same = std::find_if(heldLines.begin(), heldLines.end(), [&](const SaleProductModel &h) {
            return h.id && uuid::isEmpty(*h.id) == false && h.id->compare(*line.id, Qt::CaseInsensitive) == 0;
        });
        // A voided line the server no longer lists is voided.
        if (same == heldLines.end()) {
            if (line.is_deleted != true)
                return false;
            continue;
        }
        if (same->is_deleted.value_or(false) != line.is_deleted.value_or(false)
            || (line.is_deleted != true
                && (!sameAmount(same->quantity, line.quantity) || !sameAmount(same->price, line.price))))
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

// The server holds the bill as the post left it: every change the post made (status, closed, deleted, table,
// guests, note, customer, lines added, voided, re-quantified or re-priced, payments added or voided), compared
// with what was posted.
template <class SamePayment>
bool holdsPostedChanges(const SaleModel &held, const SaleModel &posted, SamePayment samePaymentAs)
{
    return held.status_id == posted.status_id && held.is_closed.value_or(false) == posted.is_closed.value_or(false)
        && held.is_deleted.value_or(false) == posted.is_deleted.value_or(false) && held.table_id == posted.table_id
        && held.guest_cover == posted.guest_cover
        && held.sale_note.value_or(QString()) == posted.sale_note.value_or(QString())
        && uuid::isEmpty(held.customer_id.value_or(QString())) == uuid::isEmpty(posted.customer_id.value_or(QString()))
        && (uuid::isEmpty(posted.customer_id.value_or(QString()))
            || held.customer_id->compare(*posted.customer_id, Qt::CaseInsensitive) == 0)
        && holdsEach(held.get_sale_products(), newLines(posted), sameLine) && holdsSavedLines(held, posted)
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
        && holdsEach(candidate.get_sale_products(), posted.get_sale_products(), sameLine)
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
    co_return BillAnswer::unreadable();
}

// The bills of the posting station's shift by the same creator and of the same sale type, of the bill's table when
// it has one, with their lines and live payments.
std::optional<QString> ownBillsQuery(const SaleModel &posted)
{
    const QString station = posted.station_id.value_or(QString());
    const QString shift = posted.cashier_shift_id.value_or(QString());
    // The ids stand unquoted in the filter: anything but an id is never sent.
    if (!API::isSafeId(station) || !API::isSafeId(shift))
        return std::nullopt;
    QString filter = QStringLiteral("station_id eq ") + station + QStringLiteral(" and cashier_shift_id eq ") + shift
        + QStringLiteral(" and created_by eq ") + API::odataLiteral(posted.created_by.value_or(QString()));
    if (posted.sale_type)
        filter += QStringLiteral(" and sale_type eq ") + API::odataLiteral(*posted.sale_type);
    if (posted.table_id)
        filter += QStringLiteral(" and table_id eq ") + QString::number(*posted.table_id);
    return QStringLiteral("Sale?$expand=sale_products,sale_payments($filter=is_deleted eq false)&$filter=") + filter;
}

} // namespace

QCoro::Task<BillAnswer> reconcileSaleSave(QString body, std::vector<QString> knownIds)
{
    const std::optional<SaleModel> posted = parsedBody(body);
    if (!posted)
        co_return BillAnswer::unreadable();

    if (!isNewRecord(posted->id)) {
        auto read = readBack(posted->id.value_or(QString()));
        BillAnswer answer = co_await read;
        // Every save of a bill is stamped anew: an unchanged stamp means the post was not kept.
        if (answer.found
            && (sale_freshness::sameStamp(answer.found->last_modified_date, posted->last_modified_date)
                || !holdsPostedChanges(*answer.found, *posted, samePayment)))
            co_return BillAnswer::notThere();
        co_return answer;
    }

    const std::optional<QString> query = ownBillsQuery(*posted);
    if (!query)
        co_return BillAnswer::unreadable();
    auto list = save_check::queryRows<SaleModel>(*query);
    const std::optional<std::vector<SaleModel>> bills = co_await list;
    if (!bills)
        co_return BillAnswer::unreadable();
    for (const SaleModel &candidate : *bills) {
        const QString id = candidate.id.value_or(QString());
        if (uuid::isEmpty(id) || std::find(knownIds.begin(), knownIds.end(), id) != knownIds.end())
            continue;
        if (isPostedNewBill(candidate, *posted, samePayment)) {
            // Read as a bill is opened, so that what follows sees it as any saved bill.
            auto read = readBack(id);
            co_return co_await read;
        }
    }
    co_return BillAnswer::notThere();
}

QCoro::Task<BillAnswer> settleSalePost(unsettled::Post post, QString title, QString failureKey)
{
    std::vector<QString> knownIds;
    for (const Json &id : post.context.value("known_ids", Json::array())) {
        if (id.is_string())
            knownIds.push_back(json::str(id.get<std::string>()));
    }
    const QString body = post.body;
    save_check::Check<SaleModel> check = [body, knownIds]() { return reconcileSaleSave(body, knownIds); };
    auto settling = unsettled::settle<SaleModel>(std::move(post), std::move(title), std::move(failureKey), check);
    co_return co_await settling;
}

unsettled::Post salePost(
    const QString &kind, const QString &key, const QString &body, const std::vector<QString> &knownIds)
{
    unsettled::Post post { kind, key, body };
    Json ids = Json::array();
    for (const QString &id : knownIds)
        ids.push_back(json::write(id));
    post.context["known_ids"] = std::move(ids);
    return post;
}

QString sale_posts::billKey(const QString &billId, std::optional<int> tableId)
{
    if (!uuid::isEmpty(billId))
        return billId.toLower();
    return QStringLiteral("new:") + tableKey(tableId);
}

QString sale_posts::tableKey(std::optional<int> tableId)
{
    return tableId && *tableId > 0 ? QStringLiteral("table:") + QString::number(*tableId) : QStringLiteral("counter");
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

bool isSameOrderKeyedAgain(const SaleModel &held, const QString &body)
{
    const std::optional<SaleModel> posted = parsedBody(body);
    if (!posted || !isNewRecord(posted->id))
        return false;
    const auto sameKeyedLine = [](const SaleProductModel &h, const SaleProductModel &p) {
        return h.product_id == p.product_id && h.portion_id == p.portion_id && sameAmount(h.quantity, p.quantity)
            && sameAmount(h.price, p.price) && h.is_deleted.value_or(false) == p.is_deleted.value_or(false);
    };
    const std::vector<SalePaymentModel> payments = livePayments(*posted, false);
    return held.sale_type == posted->sale_type && held.table_id == posted->table_id
        && held.status_id == posted->status_id && held.is_closed.value_or(false) == posted->is_closed.value_or(false)
        && held.is_deleted.value_or(false) == posted->is_deleted.value_or(false)
        && held.get_sale_products().size() == posted->get_sale_products().size()
        && holdsEach(held.get_sale_products(), posted->get_sale_products(), sameKeyedLine)
        && livePayments(held, false).size() == payments.size()
        && holdsEach(livePayments(held, false), payments, samePaymentKind);
}

bool samePostedLine(const SaleProductModel &held, const SaleProductModel &posted)
{
    return sameLine(held, posted);
}

std::vector<SaleProductModel> linesNotIn(const SaleModel &onScreen, const SaleModel &saved)
{
    std::vector<SaleProductModel> out;
    for (const SaleProductModel &line : newLines(onScreen)) {
        if (!holdsEach(saved.get_sale_products(), std::vector<SaleProductModel> { line }, sameLine))
            out.push_back(line);
    }
    return out;
}

// --- the sale screen while it asks

QCoro::Task<BillAnswer> SaleController::checkLostSave(unsettled::Post post, QString title, QString failureKey)
{
    QPointer<SaleController> self(this);
    isCheckingSaveOutcome = true;
    auto read = settleSalePost(std::move(post), std::move(title), std::move(failureKey));
    BillAnswer answer = co_await read;
    if (self)
        isCheckingSaveOutcome = false;
    co_return answer;
}

QCoro::Task<std::optional<BillAnswer>> SaleController::settleUnsettledSave(QString kind, QString key, QString title)
{
    const std::optional<unsettled::Post> earlier = unsettled::find(kind, key);
    if (!earlier)
        co_return std::nullopt;
    QPointer<SaleController> self(this);
    isCheckingSaveOutcome = true;
    auto read = settleSalePost(*earlier, std::move(title), QString());
    BillAnswer answer = co_await read;
    if (self)
        isCheckingSaveOutcome = false;
    co_return answer;
}

bool SaleController::hasUnsettledSave() const
{
    for (const QString &kind : { sale_posts::kBill, sale_posts::kMergeSource, sale_posts::kCheckIn }) {
        if (!unsettled::all(kind).empty())
            return true;
    }
    return false;
}

void SaleController::adoptSavedCopy(const SaleModel &saved, const QString &title)
{
    SaleModel shown = copyOf(saved);
    for (SaleProductModel &line : linesNotIn(sale(), saved))
        shown.get_sale_products().push_back(std::move(line));
    saleId = shown.id.value_or(uuid::kEmpty);
    replaceSale(std::move(shown));
    App::alert(title, translate(QStringLiteral("save_outcome_found")));
}
