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
        // The new items typed here are named only when there are some; this station's own road is not another device.
        QString told = verdict.message == u"this_order_was_changed_by_own_road"
            ? translate(verdict.message)
            : translate(unsaved.empty() ? QStringLiteral("this_order_was_modified_read_again")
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

// The server's copy takes what was typed here since the kept post, field by field, unsaved, and the screen says what
// was and was not sent; a field typed here that another station changed since refuses the press as changed on another
// device, and only the new lines typed here stay on that copy.
bool SaleController::takeEarlierSave(
    const SaleModel &saved, const QString &body, const QString &earlier, const QString &title)
{
    // What the kept post carried: what the screen holds beyond it was typed here since.
    const std::optional<SaleModel> posted = unsettled::recordOf<SaleModel>(earlier);
    SaleModel shown = copyOf(saved);
    const bill_changes::Carried carried
        = posted ? bill_changes::carryTypedSince(shown, *posted, sale()) : bill_changes::Carried {};
    if (carried.changedElsewhere.isEmpty() && holdsSalePost(saved, body, earlier))
        return true;
    const std::vector<SaleProductModel> typed = linesNotIn(sale(), saved);
    saleId = saved.id.value_or(uuid::kEmpty);
    if (!carried.changedElsewhere.isEmpty()) {
        // As a read before the save would have found it: the server's copy, with the new lines typed here.
        SaleModel fresh = copyOf(saved);
        for (SaleProductModel line : typed) {
            line.sale_id = fresh.id;
            fresh.get_sale_products().push_back(std::move(line));
        }
        movedTableSeen.reset();
        replaceSale(std::move(fresh));
        _onCheckInitLoad();
        App::warning(title,
            translate(typed.empty() ? QStringLiteral("this_order_was_modified_read_again")
                                    : QStringLiteral("this_order_was_modified_new_lines_kept")));
        return false;
    }
    for (const SaleProductModel &line : typed)
        shown.get_sale_products().push_back(line);
    // A table chosen since stays chosen (carried with the bill's fields): the next save reads it before it goes there.
    replaceSale(std::move(shown));
    // What the screen shows beyond the server's copy is said to be not saved yet.
    App::alert(title,
        translate(typed.empty() && !carried.changed ? QStringLiteral("save_outcome_found")
                                                    : QStringLiteral("save_outcome_found_changed_here")));
    return false;
}
