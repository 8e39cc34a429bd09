// Cancelling the print of every printed bill of a table. Every open bill of the table is read first, so that only
// what the list showed printed is cancelled: a bill paid, deleted or no longer printed since is left alone and named,
// and so is one printed on another station since the list showed it. The shown bills are cancelled one by one by their
// ids, never by the server's cancel of the whole table, which would take a print made in the last moment too.

#include "core/controllers/table_plan_controllers/table_plan_choose_bill_controller.h"

#include "core/app/app.h"
#include "core/app/locator.h"
#include "core/app/ui_port.h"
#include "core/controllers/note_controllers/note_routes.h"
#include "core/controllers/table_plan_controllers/table_plan_controller.h"
#include "core/languages/language.h"
#include "core/services/api_service/api.h"
#include "core/services/sale_service/i_sale_service.h"
#include "core/writes/bill_after_save.h"
#include "core/writes/bill_write.h"
#include "core/writes/sale_save_freshness.h"

#include <memory>

namespace table_cancel_print {

// What the reads before the cancel found: the shown bills still printed (`left`), those left alone by their numbers
// (`skipped`), and whether the table now holds a printed bill the list did not show (`others`).
struct CancelReads
{
    QStringList left;
    QStringList skipped;
    bool others = false;
};

} // namespace table_cancel_print

using table_cancel_print::CancelReads;

namespace {

bool cancelSettingOn(int id)
{
    return App::settingValue(id) == QStringLiteral("1");
}

bool isOpenAndPrinted(const SaleModel &bill)
{
    return bill.is_print_invoice == true && bill.is_closed != true && bill.is_deleted != true;
}

// Reads the shown printed bills one by one, then every open bill of the table. Nothing left refuses the cancel.
QCoro::Task<SaleFreshness> readTableToCancel(
    std::vector<SaleModel> printed, CashierShiftModel shift, TableModel table, std::shared_ptr<CancelReads> found)
{
    for (const SaleModel &listed : printed) {
        auto read = sale_freshness::readBillCopy(listed, false, shift);
        const BillRead copy = co_await read;
        if (copy.verdict.kind == SaleFreshness::Kind::ReadFailed)
            co_return copy.verdict;
        if (copy.verdict.kind == SaleFreshness::Kind::Closed || copy.bill.is_print_invoice != true)
            found->skipped.append(listed.sale_number.value_or(QString()));
        else
            found->left.append(listed.id.value_or(QString()));
    }
    if (found->left.isEmpty())
        co_return SaleFreshness { SaleFreshness::Kind::Closed, QStringLiteral("this_order_is_closed") };
    auto reading = locator().get<ISaleService>().onGetSaleListResult(App::currentOutlet, true, std::nullopt, table);
    const SaleListResult open = co_await reading;
    if (!open.isSuccess)
        co_return SaleFreshness { SaleFreshness::Kind::ReadFailed, open.message };
    for (const SaleModel &bill : open.sales) {
        if (bill.table_id != table.id || !isOpenAndPrinted(bill)
            || found->left.contains(bill.id.value_or(QString()), Qt::CaseInsensitive))
            continue;
        found->others = true;
        found->skipped.append(bill.sale_number.value_or(QString()));
    }
    co_return SaleFreshness {};
}

} // namespace

QCoro::Task<void> TablePlanChooseBillController::onCancelPrintBillPressed()
{
    QPointer<TablePlanChooseBillController> self(this);
    if (isProcessing())
        co_return;
    setOrderUserActing();
    if (cancelSettingOn(20)) {
        App::authorized(
            [self] {
                if (self)
                    self->_onCancelPrintBillNote();
            },
            QStringLiteral("cancel_print_bill"));
        co_return;
    }
    if (!App::checkUserPermission(QStringLiteral("cancel_print_bill")))
        co_return;
    _onCancelPrintBillNote();
}

void TablePlanChooseBillController::_onCancelPrintBillNote()
{
    if (!cancelSettingOn(21)) {
        _onCancelPrintBillPressed(QString());
        return;
    }
    // The reason page is a page of its own: the dialog closes before it opens, and this controller with it. The
    // cancel takes what it works on along and goes on without the view.
    const CancelTarget target = cancelTarget();
    QPointer<TablePlanChooseBillController> view(this);
    auto chosen = std::make_shared<bool>(false);
    note_screen::open(
        8, QString(),
        [target, view, chosen](const QString &reason) {
            // One reason per opening: a second accept before the page has gone does nothing.
            if (*chosen)
                return;
            *chosen = true;
            onCancelPrintNoteChosen(target, reason, view);
        },
        0, true);
}

TablePlanChooseBillController::CancelTarget TablePlanChooseBillController::cancelTarget() const
{
    return CancelTarget { sales(), table(), tablePlanController };
}

QCoro::Task<void> TablePlanChooseBillController::onCancelPrintNoteChosen(
    CancelTarget target, QString reason, QPointer<TablePlanChooseBillController> view)
{
    auto closing = App::onCloseSnackBar();
    co_await closing;
    if (ui_port::isInstalled() && ui_port::get().currentRoute() == note_screen::route)
        ui_port::get().back();
    if (view && view->isProcessing())
        co_return;
    if (view)
        view->isProcessing = true;
    auto cancel = cancelPrints(std::move(target), std::move(reason), view);
    co_await cancel;
    if (view)
        view->isProcessing = false;
}

QCoro::Task<void> TablePlanChooseBillController::_onCancelPrintBillPressed(QString reason)
{
    QPointer<TablePlanChooseBillController> self(this);
    if (isProcessing())
        co_return;
    isProcessing = true;
    auto cancel = cancelPrints(cancelTarget(), std::move(reason), self);
    co_await cancel;
    if (self)
        isProcessing = false;
}

QCoro::Task<void> TablePlanChooseBillController::cancelPrints(
    CancelTarget target, QString reason, QPointer<TablePlanChooseBillController> view)
{
    QPointer<TablePlanController> plan = target.plan;
    const TableModel table = target.table;
    const CashierShiftModel shift = App::currentCashierShift;
    const QString title = translate(QStringLiteral("cancel_print_bill"));
    std::vector<SaleModel> printed;
    for (const SaleModel &s : target.shown) {
        if (s.is_print_invoice == true && s.status_id == 3)
            printed.push_back(s);
    }
    // An earlier cancel of the whole table, kept by an older version of the station, is settled first.
    using Kind = bill_write::Outcome::Kind;
    auto settling = bill_write::settleKept(sale_posts::kCancelPrintTable, sale_posts::tableKey(table.id), title);
    const std::optional<bill_write::Outcome> earlier = co_await settling;
    bill_write::Outcome written;
    auto found = std::make_shared<CancelReads>();
    QStringList cancelled;
    bool done = false;
    if (earlier) {
        written = *earlier;
        done = earlier->kind == Kind::Earlier;
        if (done) {
            for (const SaleModel &s : printed)
                cancelled.append(s.id.value_or(QString()));
        }
    } else {
        // Every bill of the table is read first: a shown bill paid, deleted or no longer printed since is skipped and
        // named; with none left, nothing is posted. The shown bills are then cancelled one by one, each by its id and
        // read again just before its own cancel, so that a print made on another station meanwhile is never taken
        // (the server's cancel of the whole table would take it).
        auto reading = readTableToCancel(printed, shift, table, found);
        const SaleFreshness verdict = co_await reading;
        if (!verdict.isFresh()) {
            written.kind = Kind::Stale;
            written.verdict = verdict;
        } else {
            auto each = cancelEachPrint(printed, found->left, reason, title);
            cancelled = co_await each;
            done = cancelled.size() == found->left.size();
            written.kind = done ? Kind::Saved : Kind::Refused;
        }
    }

    // The view that asked, when it is still there (no reason was asked, or the phone's page under the reason's).
    if (view)
        closeTopView();
    for (const QString &id : cancelled) {
        if (plan)
            markPrinted(plan->tableSaleList.raw(), id, false);
        if (view)
            markPrinted(view->sales.raw(), id, false);
    }
    if (!cancelled.isEmpty()) {
        auto recording = after_save::printsCancelled(cancelled, reason);
        Q_UNUSED(recording);
    }
    if (done) {
        if (found->skipped.isEmpty())
            App::alert(
                title, translate(QStringLiteral("cancel_print_bill")) + u' ' + translate(QStringLiteral("success")));
        else
            App::warning(title, sale_freshness::skippedBillsText(found->skipped));
    } else if (written.kind == Kind::Stale && written.verdict.kind == SaleFreshness::Kind::ReadFailed) {
        App::error(title, translate(written.verdict.message));
    } else if (written.kind == Kind::Stale) {
        App::warning(title,
            found->skipped.isEmpty() ? translate(written.verdict.message)
                                     : sale_freshness::skippedBillsText(found->skipped));
    } else if (!written.told) {
        App::error(title, translate(QStringLiteral("there_are_some_bill_connot_cancel_print_bill")));
    }
    if (view)
        view->sales.refresh();
    if (plan)
        plan->saleList.refresh();
}

QCoro::Task<QStringList> TablePlanChooseBillController::cancelEachPrint(
    std::vector<SaleModel> printed, QStringList left, QString reason, QString title)
{
    QStringList cancelled;
    for (const SaleModel &listed : printed) {
        const QString id = listed.id.value_or(QString());
        if (!left.contains(id, Qt::CaseInsensitive) || !API::isSafeId(id))
            continue;
        bill_write::Write w = bill_write::Write::of(
            title, sale_posts::kCancelPrint, sale_posts::billKey(id), QStringLiteral("Sale/CancelPrintBill/") + id);
        w.reads = bill_write::Reads::onScreen(listed);
        Json choice = Json::object();
        choice["note"] = json::write(reason);
        choice["sale_ids"] = Json::array({ json::write(id) });
        choice["sale_number"] = json::write(listed.sale_number.value_or(QString()));
        w.context = after_save::context(after_save::kCancelPrint, std::move(choice));
        auto writing = bill_write::write(std::move(w));
        const bill_write::Outcome written = co_await writing;
        if (written.isSaved() || written.kind == bill_write::Outcome::Kind::Earlier)
            cancelled.append(id);
        else if (written.kind == bill_write::Outcome::Kind::Refused && !written.told)
            App::error(title, translate(written.message));
    }
    co_return cancelled;
}
