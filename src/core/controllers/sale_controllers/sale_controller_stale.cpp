// The sale screen's side of a bill write: what it shows when the reads before a save refuse it, and how it takes
// a copy the server already holds.

#include "core/controllers/sale_controllers/sale_controller.h"

#include "core/app/app.h"
#include "core/app/ui_port.h"
#include "core/controllers/sale_controllers/sale_controller_support.h"
#include "core/controllers/sale_controllers/sale_routes.h"
#include "core/controllers/sale_merge_bill_controller/sale_merge_steps.h"
#include "core/languages/language.h"
#include "core/models/uuid.h"
#include "core/services/sale_service/sale_coupon.h"
#include "core/writes/bill_post_changes.h"
#include "core/writes/bill_write.h"
#include "core/writes/post_match.h"
#include "core/writes/sale_save_freshness.h"
#include "core/writes/sale_save_reconcile.h"
#include "core/writes/unsettled_posts.h"

#include <QPointer>
#include <algorithm>

QCoro::Task<bool> SaleController::_onCheckSaleFresh(SaleModel bill, QString title)
{
    QPointer<SaleController> self(this);
    auto reads = bill_write::readFresh(saveReads(bill, title));
    const bill_write::Fresh fresh = co_await reads;
    if (!self)
        co_return false;
    if (fresh.isFresh())
        co_return true;
    auto stale = onSaleFoundStale(fresh.verdict, title);
    co_await stale;
    co_return false;
}

QCoro::Task<void> SaleController::onSaleFoundStale(SaleFreshness verdict, QString title, bool isMerge)
{
    QPointer<SaleController> self(this);
    // The read that refused the save said why; the bill stays as it is on screen.
    if (verdict.kind == SaleFreshness::Kind::Told)
        co_return;
    if (verdict.kind == SaleFreshness::Kind::ReadFailed) {
        App::error(title, translate(verdict.message));
        co_return;
    }
    if (verdict.kind == SaleFreshness::Kind::Changed) {
        // The lines typed here and never saved are no part of what changed elsewhere: they go onto the fresh
        // copy, still unsaved, unless a post of this station put them on the server already (its answer lost): the
        // fresh copy holds those with the origin this station gave them. Changes to saved lines and to the header
        // are not carried: the cashier makes them again on what the other station saved.
        // A merge's lines, payments and coupon came with the merged bill: they go along too, or they would be on no
        // bill (its lines keep a redeem's own id, so they are known by the merged bill's lines).
        const SaleModel typed = sale();
        const std::optional<SaleModel> source
            = (isMerge || mergeSale()) ? mergeSourceAsRead : std::optional<SaleModel> {};
        std::vector<SalePaymentModel> payments;
        if (isMerge || mergeSale())
            payments = sale().sale_payments.value_or(std::vector<SalePaymentModel> {});
        auto reload = _onReloadSale();
        const bool reloaded = co_await reload;
        if (!self)
            co_return;
        std::vector<SaleProductModel> unsaved = linesNotIn(typed, reloaded ? sale() : SaleModel {});
        if (source) {
            // A merged line that kept its id (a redeem's) is carried unless the fresh copy holds it already.
            const std::vector<SaleProductModel> &held
                = reloaded ? sale().get_sale_products() : std::vector<SaleProductModel> {};
            for (const SaleProductModel &line : typed.get_sale_products()) {
                const QString id = line.id.value_or(QString());
                if (uuid::isEmpty(id) || !sale_merge::cameWith(line, *source))
                    continue;
                const bool isHeld = std::any_of(held.begin(), held.end(), [&id](const SaleProductModel &h) {
                    return h.id.value_or(QString()).compare(id, Qt::CaseInsensitive) == 0;
                });
                if (!isHeld)
                    unsaved.push_back(line);
            }
        }
        if (!reloaded) {
            // The new items typed here are named only when there are some.
            App::warning(title,
                translate(unsaved.empty() ? QStringLiteral("this_order_was_modified_read_again")
                                          : QStringLiteral("this_order_was_modified_new_lines_kept")));
            co_return;
        }
        // The fresh copy holds a coupon of its own now: the merge cannot take the merged bill's there. A merge still
        // waiting is dropped (the merged bill stands as it was read); one whose merged bill could not be put back
        // keeps its lines and payments here, unsaved, without that coupon.
        bool couponRefused = false;
        if (source && sale_coupon::mergeRefusal(*source, sale())) {
            couponRefused = true;
            if (mergeSale()) {
                mergeSale = std::optional<SaleModel> {};
                mergeSourceAsRead.reset();
                payments.clear();
                std::erase_if(
                    unsaved, [&source](const SaleProductModel &l) { return sale_merge::cameWith(l, *source); });
            }
        }
        // The new items typed here are named only when there are some.
        QString told = translate(unsaved.empty() ? QStringLiteral("this_order_was_modified_read_again")
                                                 : QStringLiteral("this_order_was_modified_new_lines_kept"));
        if (couponRefused)
            told += u'\n' + translate(QStringLiteral("merge_bills_both_hold_a_coupon"));
        App::warning(title, told);
        sale.update([&unsaved, &payments, &source, couponRefused](SaleModel &bill) {
            for (SaleProductModel &line : unsaved) {
                line.sale_id = bill.id;
                bill.get_sale_products().push_back(std::move(line));
            }
            if (source && !couponRefused)
                sale_coupon::takeCoupon(bill, *source);
            if (payments.empty())
                return;
            if (!bill.sale_payments)
                bill.sale_payments.emplace();
            std::vector<SalePaymentModel> &held = *bill.sale_payments;
            for (const SalePaymentModel &p : payments) {
                if (std::none_of(held.begin(), held.end(), [&p](const SalePaymentModel &h) { return h.id == p.id; }))
                    held.push_back(p);
            }
        });
        co_return;
    }
    App::warning(title, translate(verdict.message));
    switch (verdict.kind) {
    case SaleFreshness::Kind::Closed:
        // A merge into a bill closed elsewhere is dropped: the merged-away bill stays as the server holds it.
        mergeSale = std::optional<SaleModel> {};
        leaveClosedSale();
        break;
    case SaleFreshness::Kind::PeriodClosed:
        // Nothing can be saved into a closed working day or shift: the home screen starts them again.
        sale_support::backToHomeScreen();
        break;
    case SaleFreshness::Kind::TableTaken:
        // The bill stays on its own table; the cashier picks another one.
        forgetTableChange();
        break;
    default:
        break;
    }
}

QCoro::Task<bool> SaleController::_onReloadSale()
{
    // The bill as the server now holds it replaces this station's copy.
    QPointer<SaleController> self(this);
    isLoading = true;
    auto load = onLoadSale();
    const bool loaded = co_await load;
    if (!self)
        co_return false;
    if (loaded)
        _onCheckInitLoad();
    isLoading = false;
    co_return loaded;
}

void SaleController::leaveClosedSale()
{
    if (isTableMode() || isEdit()) {
        leaveToTablePlan();
        return;
    }
    // At the counter the sale screen stays, with a new bill.
    if (ui_port::isInstalled()) {
        IUi &ui = ui_port::get();
        while (!ui.currentRoute().isEmpty() && ui.currentRoute() != sale_routes::saleScreen)
            ui.back();
    }
    _createdNewSale();
}

void SaleController::rememberSavedStamp(const SaleModel &saved)
{
    if (!isSaleSaved() || sale().id != saved.id || sale().last_modified_date == saved.last_modified_date)
        return;
    sale.update([&saved](SaleModel &bill) { bill.last_modified_date = saved.last_modified_date; });
}

bool SaleController::hasUnsettledSave() const
{
    for (const QString &kind : sale_posts::all()) {
        if (!unsettled::all(kind).empty())
            return true;
    }
    return false;
}

namespace {

QString textOf(const std::optional<QString> &t)
{
    return t.value_or(QString());
}

bool isUnsavedLine(const SaleProductModel &line)
{
    return uuid::isEmpty(textOf(line.id));
}

// The same line on two copies of the bill: a saved one by its id, one made here by its origin.
bool sameLine(const SaleProductModel &a, const SaleProductModel &b)
{
    if (!isUnsavedLine(a) && !isUnsavedLine(b))
        return textOf(a.id).compare(textOf(b.id), Qt::CaseInsensitive) == 0;
    return bill_changes::sameOrigin(a, b);
}

// Pairs each line of `mine` with a different line of `theirs` that is the same line, first with one `alike` to it:
// lines of one product made by one cashier within the same second are the same line by origin at the server's
// precision, and are told apart by what they hold.
template <class Alike>
std::vector<const SaleProductModel *> pairLines(
    const std::vector<SaleProductModel> &mine, const std::vector<SaleProductModel> &theirs, Alike alike)
{
    const std::vector<int> pair = post_match::pairUp(mine, theirs, sameLine, alike);
    std::vector<const SaleProductModel *> out(mine.size(), nullptr);
    for (std::size_t i = 0; i < mine.size(); ++i)
        out[i] = pair[i] < 0 ? nullptr : &theirs[std::size_t(pair[i])];
    return out;
}

// The server's line `held` with what was typed on it here since the kept post carried it as `posted`: each field a
// cashier changes on a line, where it changed since. A new portion or new modifiers replace the line's, as the screen
// does when they are chosen. False when nothing was typed since.
bool takeTypedSince(SaleProductModel &held, const SaleProductModel &posted, const SaleProductModel &typed)
{
    if (bill_changes::sameLineFields(posted, typed))
        return false;
    using post_match::sameAmount;
    if (!sameAmount(posted.quantity, typed.quantity))
        held.quantity = typed.quantity;
    if (!sameAmount(posted.price, typed.price))
        held.price = typed.price;
    if (textOf(posted.note) != textOf(typed.note))
        held.note = typed.note;
    if (textOf(posted.seat_number) != textOf(typed.seat_number))
        held.seat_number = typed.seat_number;
    if (posted.is_free.value_or(false) != typed.is_free.value_or(false))
        held.is_free = typed.is_free;
    if (posted.sale_product_discount_type != typed.sale_product_discount_type
        || !sameAmount(posted.sale_product_discount_value, typed.sale_product_discount_value)) {
        held.sale_product_discount_type = typed.sale_product_discount_type;
        held.sale_product_discount_value = typed.sale_product_discount_value;
    }
    if (posted.is_park != typed.is_park || textOf(posted.park_note) != textOf(typed.park_note)
        || !post_match::sameMoment(posted.park_expired_date, typed.park_expired_date)) {
        held.is_park = typed.is_park;
        held.park_note = typed.park_note;
        held.park_expired_date = typed.park_expired_date;
    }
    // The portion and the modifiers alone, as posted against as typed.
    SaleProductModel portion = typed;
    portion.portion_id = posted.portion_id;
    portion.sale_product_modifiers = posted.sale_product_modifiers;
    if (!bill_changes::sameLineFields(portion, typed)) {
        held.portion_id = typed.portion_id;
        held.portion_name = typed.portion_name;
        held.cost = typed.cost;
        held.unit = typed.unit;
        held.multiplier = typed.multiplier;
        held.reqular_price = typed.reqular_price;
        held.price = typed.price;
        held.sale_product_modifiers = typed.sale_product_modifiers;
        held.sale_product_modifier_name = typed.sale_product_modifier_name;
    }
    return true;
}

// The bill's own fields a cashier changes on the sale screen, besides its table: taken from `typed` where they
// changed since `posted`. False when none did.
bool takeHeaderTypedSince(SaleModel &held, const SaleModel &posted, const SaleModel &typed)
{
    bool changed = false;
    if (posted.guest_cover != typed.guest_cover) {
        held.guest_cover = typed.guest_cover;
        changed = true;
    }
    if (textOf(posted.sale_note) != textOf(typed.sale_note)) {
        held.sale_note = typed.sale_note;
        changed = true;
    }
    if (textOf(posted.sale_seat) != textOf(typed.sale_seat)) {
        held.sale_seat = typed.sale_seat;
        changed = true;
    }
    return changed;
}

} // namespace

void SaleController::adoptSavedCopy(const SaleModel &saved, const QString &title, const QString &earlier)
{
    SaleModel shown = copyOf(saved);
    // What the kept post carried: what the screen holds beyond it was typed here since.
    const std::optional<SaleModel> posted = unsettled::recordOf<SaleModel>(earlier);
    bool changed = false;
    if (posted) {
        // The server's line of each posted line, first one holding it as posted; the screen's line of each posted
        // line is the very one (both are this station's copies, made at the same moment).
        std::vector<SaleProductModel> &heldLines = shown.get_sale_products();
        const std::vector<const SaleProductModel *> then = pairLines(
            heldLines, posted->get_sale_products(), [](const SaleProductModel &p, const SaleProductModel &h) {
                return (p.is_deleted == true) == (h.is_deleted == true) && bill_changes::sameLineFields(h, p);
            });
        const std::vector<const SaleProductModel *> typedOn = pairLines(posted->get_sale_products(),
            sale().get_sale_products(), [](const SaleProductModel &s, const SaleProductModel &p) {
                return !isUnsavedLine(p) || post_match::sameInstant(s.created_date, p.created_date);
            });
        for (std::size_t i = 0; i < heldLines.size(); ++i) {
            if (!then[i])
                continue;
            const SaleProductModel *now = typedOn[std::size_t(then[i] - posted->get_sale_products().data())];
            if (now && takeTypedSince(heldLines[i], *then[i], *now))
                changed = true;
        }
        changed = takeHeaderTypedSince(shown, *posted, sale()) || changed;
    }
    const std::vector<SaleProductModel> typed = linesNotIn(sale(), saved);
    for (const SaleProductModel &line : typed)
        shown.get_sale_products().push_back(line);
    // A table the bill was moved to since that post stays chosen: the next save takes the bill there.
    const bool moved = movedTableSeen && table().id != saved.table_id;
    if (moved) {
        shown.table_id = table().id;
        shown.table_name = table().table_name;
        shown.table_group_name = table().table_group_name;
    }
    saleId = shown.id.value_or(uuid::kEmpty);
    replaceSale(std::move(shown));
    // What the screen shows beyond the server's copy is said to be not saved yet.
    App::alert(title,
        translate(typed.empty() && !moved && !changed ? QStringLiteral("save_outcome_found")
                                                      : QStringLiteral("save_outcome_found_changed_here")));
}
