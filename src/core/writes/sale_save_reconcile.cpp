// A bill post whose answer was lost: the reading back that tells whether it went through.

#include "core/writes/sale_save_reconcile.h"

#include "core/app/app.h"
#include "core/app/locator.h"
#include "core/languages/language.h"
#include "core/models/uuid.h"
#include "core/services/api_service/api.h"
#include "core/services/sale_service/i_sale_service.h"
#include "core/writes/post_match.h"
#include "core/writes/sale_save_freshness.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

using post_match::sameMoment;
using BillAnswer = save_check::Answer<SaleModel>;

bool sameAmount(double a, double b)
{
    return post_match::sameAmount(a, b);
}

bool isNewRecord(const std::optional<QString> &id)
{
    return uuid::isEmpty(id.value_or(QString()));
}

const QString kPercent = QStringLiteral("Percent");

QString textOf(const std::optional<QString> &value)
{
    return value.value_or(QString());
}

bool sameId(const std::optional<QString> &a, const std::optional<QString> &b)
{
    return textOf(a).compare(textOf(b), Qt::CaseInsensitive) == 0;
}

// The live modifiers of a line as posted: each one the server holds, priced alike. A read that did not expand
// the modifiers (a list of bills) has none to compare.
bool sameModifiers(const SaleProductModel &held, const SaleProductModel &posted)
{
    if (!held.sale_product_modifiers)
        return true;
    const auto live = [](const SaleProductModel &line) {
        std::vector<SaleProductModifierModel> out;
        for (const SaleProductModifierModel &m :
            line.sale_product_modifiers.value_or(std::vector<SaleProductModifierModel> {})) {
            if (m.is_deleted != true)
                out.push_back(m);
        }
        return out;
    };
    const std::vector<SaleProductModifierModel> heldModifiers = live(held);
    const std::vector<SaleProductModifierModel> postedModifiers = live(posted);
    if (heldModifiers.size() != postedModifiers.size())
        return false;
    std::vector<bool> taken(heldModifiers.size(), false);
    for (const SaleProductModifierModel &p : postedModifiers) {
        bool found = false;
        for (std::size_t i = 0; i < heldModifiers.size() && !found; ++i) {
            const SaleProductModifierModel &h = heldModifiers[i];
            if (!taken[i] && sameId(h.product_modifier_id, p.product_modifier_id)
                && sameId(h.modifier_id, p.modifier_id) && sameAmount(h.price, p.price)) {
                taken[i] = true;
                found = true;
            }
        }
        if (!found)
            return false;
    }
    return true;
}

// What a post may change on a line besides its quantity and price: its portion, note, seat, free mark, own
// discount, modifiers and park.
bool sameLineChanges(const SaleProductModel &held, const SaleProductModel &posted)
{
    return held.portion_id == posted.portion_id && textOf(held.note) == textOf(posted.note)
        && textOf(held.seat_number) == textOf(posted.seat_number)
        && held.is_free.value_or(false) == posted.is_free.value_or(false)
        && held.sale_product_discount_type.value_or(kPercent) == posted.sale_product_discount_type.value_or(kPercent)
        && sameAmount(held.sale_product_discount_value, posted.sale_product_discount_value)
        && held.is_park.value_or(false) == posted.is_park.value_or(false)
        && sameMoment(held.park_expired_date, posted.park_expired_date)
        && textOf(held.park_note) == textOf(posted.park_note) && sameModifiers(held, posted);
}

bool sameLine(const SaleProductModel &held, const SaleProductModel &posted)
{
    return held.product_id == posted.product_id && sameMoment(held.created_date, posted.created_date)
        && sameAmount(held.quantity, posted.quantity) && sameAmount(held.price, posted.price)
        && held.is_deleted.value_or(false) == posted.is_deleted.value_or(false) && sameLineChanges(held, posted);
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

// Each line the post carried that was saved before stands on the server as posted: voided, re-quantified,
// re-priced, re-portioned, noted, made free, discounted, modified or parked alike.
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
                && (!sameAmount(same->quantity, line.quantity) || !sameAmount(same->price, line.price)
                    || !sameLineChanges(*same, line))))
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

bool sameCustomer(const std::optional<QString> &held, const std::optional<QString> &posted)
{
    const bool none = uuid::isEmpty(posted.value_or(QString()));
    return uuid::isEmpty(held.value_or(QString())) == none && (none || sameId(held, posted));
}

// The bill's own fields as posted: closed, deleted, table, sale type, guests, note, seat, customer, printed, the
// bill discount, the coupon, the taxes and the check-out.
bool holdsPostedHeader(const SaleModel &held, const SaleModel &posted)
{
    return held.is_closed.value_or(false) == posted.is_closed.value_or(false)
        && held.is_deleted.value_or(false) == posted.is_deleted.value_or(false) && held.table_id == posted.table_id
        && textOf(held.sale_type) == textOf(posted.sale_type) && held.guest_cover == posted.guest_cover
        && textOf(held.sale_note) == textOf(posted.sale_note) && textOf(held.sale_seat) == textOf(posted.sale_seat)
        && sameCustomer(held.customer_id, posted.customer_id)
        && held.is_print_invoice.value_or(false) == posted.is_print_invoice.value_or(false)
        && held.sale_discount_type == posted.sale_discount_type
        && sameAmount(held.sale_discount_value, posted.sale_discount_value)
        && sameCustomer(held.coupon_voucher_id, posted.coupon_voucher_id)
        && sameAmount(held.coupon_voucher_amount.value_or(0.0), posted.coupon_voucher_amount.value_or(0.0))
        && held.is_sale_use_tax_1.value_or(true) == posted.is_sale_use_tax_1.value_or(true)
        && held.is_sale_use_tax_2.value_or(true) == posted.is_sale_use_tax_2.value_or(true)
        && held.is_sale_use_tax_3.value_or(true) == posted.is_sale_use_tax_3.value_or(true)
        && held.is_checked_out.value_or(false) == posted.is_checked_out.value_or(false)
        && sameMoment(held.check_out_date, posted.check_out_date);
}

// The server holds the bill as the post left it: every change the post made to the bill's own fields, its lines
// (added, voided, or changed in any way a post can change them) and its payments (added or voided), compared with
// what was posted.
template <class SamePayment>
bool holdsPostedChanges(const SaleModel &held, const SaleModel &posted, SamePayment samePaymentAs)
{
    return held.status_id == posted.status_id && holdsPostedHeader(held, posted)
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
    co_return BillAnswer::unreadable(save_check::failureOf(0, loaded.message));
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
    auto list = save_check::readRows<SaleModel>(*query);
    save_check::Rows<SaleModel> read = co_await list;
    if (!read.rows)
        co_return BillAnswer::unreadable(std::move(read.failure));
    const std::vector<SaleModel> *bills = &*read.rows;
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
