// Printing all bills of a table that are not printed yet (their cancel: table_plan_choose_bill_controller_cancel.cpp).

#include "core/controllers/table_plan_controllers/table_plan_choose_bill_controller.h"

#include "core/app/app.h"
#include "core/app/ui_port.h"
#include "core/controllers/note_controllers/note_routes.h"
#include "core/controllers/table_plan_controllers/table_plan_controller.h"
#include "core/extensions/sql_literal.h"
#include "core/languages/language.h"
#include "core/models/clock.h"
#include "core/models/uuid.h"
#include "core/services/api_service/api.h"
#include "core/services/history_service/i_history_service.h"
#include "core/services/sale_service/i_sale_service.h"
#include "core/writes/bill_after_save.h"
#include "core/writes/bill_write.h"
#include "core/writes/sale_save_freshness.h"

#include <chrono>
#include <memory>

namespace {

// The value is compared as text, so a setting counts as on only when it is exactly "1"; an empty
// value reads as off.
bool settingOn(int id)
{
    return App::settingValue(id) == QStringLiteral("1");
}

// The first failure of a run is told, unless a bill was left unchecked: that one asks for another press.
void noteFailure(QString &told, bool &unknown, bool isUnknown, const QString &message)
{
    if (isUnknown) {
        // The flag makes this text final: after a refusal, an unknown outcome and a second
        // refusal, told still holds "save_outcome_still_unknown".
        unknown = true;
        told = QStringLiteral("save_outcome_still_unknown");
    } else if (!unknown && told.isEmpty()) {
        // An empty message becomes the key "error", because the run takes an empty text to mean
        // that nothing failed.
        told = message.isEmpty() ? QStringLiteral("error") : message;
    }
}

} // namespace

// --- print all

QCoro::Task<void> TablePlanChooseBillController::onPrinBillPressed()
{
    // The controller can be destroyed while a coroutine is suspended, so this pointer is tested
    // after a wait before any member is used.
    QPointer<TablePlanChooseBillController> self(this);
    auto begin = beginAction();
    if (!co_await begin || !self)
        co_return;
    // With this setting on, the run starts from the callback given to App::authorized and this
    // coroutine ends at once; otherwise the permission check below decides.
    if (settingOn(19)) {
        App::authorized(
            [self] {
                if (self)
                    self->_onPrinBillProcess();
            },
            QStringLiteral("request_print_bill"));
        co_return;
    }
    if (!App::checkUserPermission(QStringLiteral("request_print_bill")))
        co_return;
    auto choose = _onPrinBillProcess();
    co_await choose;
}

// Settles which receipt layout the run uses: with none configured nothing happens, a single one is
// used without asking, and several are offered in a dialog whose buttons lead to onReceiptPicked.
QCoro::Task<void> TablePlanChooseBillController::_onPrinBillProcess()
{
    QPointer<TablePlanChooseBillController> self(this);
    const std::vector<ReceiptModel> receipts = App::getReceiptList();
    if (receipts.empty())
        co_return;
    if (receipts.size() == 1) {
        auto print = _onPrinBillPressed(receipts.front());
        co_await print;
        co_return;
    }
    QList<DialogAction> actions;
    for (const ReceiptModel &receipt : receipts) {
        // Each button keeps its own copy of the receipt, since the local list is gone by the time
        // it is pressed.
        actions.append({ receipt.description.value_or(QString()), DialogAction::Role::Primary, [self, receipt] {
                            if (self)
                                self->onReceiptPicked(receipt);
                        } });
    }
    actions.append({ translate(QStringLiteral("cancel")), DialogAction::Role::Error, [] { App::onCloseDialog(); } });
    App::choiceDialogBox(QString(), translate(QStringLiteral("receipt_list")), actions);
}

QCoro::Task<void> TablePlanChooseBillController::onReceiptPicked(ReceiptModel receipt)
{
    QPointer<TablePlanChooseBillController> self(this);
    auto closing = App::onCloseSnackBar();
    co_await closing;
    // Closed before the pointer test, so the dialog goes away even if the controller did not
    // survive the wait.
    App::onCloseDialog();
    if (!self)
        co_return;
    auto print = _onPrinBillPressed(std::move(receipt));
    co_await print;
}

// Saves the bills one after another through printWrite and sends each saved one to the printers.
// Outcomes are collected in locals and told once at the end, so one refused bill does not stop
// those after it.
QCoro::Task<void> TablePlanChooseBillController::_onPrinBillPressed(ReceiptModel receipt)
{
    QPointer<TablePlanChooseBillController> self(this);
    // The pay-all run uses the same flag, so neither run can start while the other is working. It
    // is set before the first wait, which leaves no gap for a second press.
    if (isProcessing())
        co_return;
    isProcessing = true;
    ISaleService &service = saleService;
    QPointer<TablePlanController> plan = tablePlanController;
    const TableModel pressed = table();
    const bool kot = App::systemHasFeature(QStringLiteral("KOT"));

    // Bills not printed yet, and those whose print was left unchecked: the server may hold them printed without
    // their receipt.
    std::vector<SaleModel> toPrint;
    if (plan) {
        for (const SaleModel &s : plan->tableSaleList()) {
            // Status 3 is what printWrite stores, so a bill printed by an earlier run is passed
            // over here. Bills are copied because the loop below suspends and must not depend on
            // the plan's list meanwhile.
            if (s.status_id != 3 || unsettled::find(sale_posts::kPrintAll, s.id.value_or(QString()).toLower()))
                toPrint.push_back(s);
        }
    }
    const QString title = translate(QStringLiteral("print_bill"));
    std::vector<QCoro::Task<PrintOutcome>> prints;
    QString failure;
    bool unknown = false;
    // Kept apart from failure: the bill is already saved at that point and its receipt is still
    // requested.
    bool kitchenFailed = false;
    // Bills left alone: changed elsewhere since the list was read (named), closed or deleted there.
    QStringList changed;
    int gone = 0;
    using Kind = bill_write::Outcome::Kind;
    for (const SaleModel &listed : toPrint) {
        // A print whose answer was lost earlier is settled first: found, only its tickets and receipt are missing.
        auto writing = bill_write::write(printWrite(listed, receipt));
        const bill_write::Outcome written = co_await writing;
        if (!self)
            co_return;
        if (written.kind == Kind::Stale) {
            if (written.verdict.kind == SaleFreshness::Kind::Closed)
                ++gone;
            else if (written.verdict.kind == SaleFreshness::Kind::Changed)
                changed.append(listed.sale_number.value_or(QString()));
            else
                noteFailure(failure, unknown, false, written.verdict.message);
            // The working day or shift was closed on another station: no bill after it is printed.
            if (written.verdict.kind == SaleFreshness::Kind::PeriodClosed)
                break;
            // A stale bill was not saved, so it gets no ticket, receipt or pause.
            continue;
        }
        if (!written.isSaved() && written.kind != Kind::Earlier) {
            noteFailure(failure, unknown, written.kind == Kind::Unknown, written.message);
            continue;
        }
        // From here on the bill returned by the write is used, not the listed one, which may be
        // older.
        const SaleModel &bill = written.sale;
        markPrinted(bill.id.value_or(QString()), true);
        if (kot) {
            auto kitchen = service.onPrintToKitchen(bill.id.value_or(QString()));
            const PrintOutcome sent = co_await kitchen;
            if (!self)
                co_return;
            kitchenFailed = kitchenFailed || PrintRequest::failed(sent);
        }
        // Receipt requests are only gathered here and awaited together after the loop, whereas
        // each kitchen print is awaited before its receipt is requested.
        prints.push_back(service.onRequestPrintBill(receipt, bill));
        // Only bills sent to print wait here: three printed and two skipped bills add about 1.5
        // seconds.
        auto pause = clock_source::current().sleep(std::chrono::milliseconds(500));
        co_await pause;
        if (!self)
            co_return;
    }

    // The plan has its own pointer because it can be gone while this controller still lives.
    if (plan) {
        plan->tableSaleList.refresh();
        plan->tableGroups.refresh();
    }
    sales.refresh();
    auto closing = App::onCloseSnackBar();
    co_await closing;
    if (!self)
        co_return;
    closeTopView();
    // Both fields return to the current user, so that another identity held there during the run
    // does not carry over to the next action.
    App::authUser = App::currentUser;
    App::authUserName = App::currentUser.username.value_or(QString());
    // Tested again because closing the view may destroy the controller. The flag is cleared before
    // the receipts are awaited, so a slow printer does not block the next press; what follows
    // works from locals.
    if (self)
        isProcessing = false;

    // Success only when every bill was saved and every request reached its printer.
    auto waiting = PrintRequest::noneFailed(std::move(prints));
    const bool reached = co_await waiting;
    // Only one message is shown, the first that applies: a failed save, then a printer failure,
    // then changed bills, then closed ones. One refused and two changed bills therefore show just
    // the refusal.
    if (!failure.isEmpty()) {
        // Full stops are removed from a copy before the lookup, so "Not allowed." is looked up as
        // "Not allowed".
        App::error(title, translate(QString(failure).remove(u'.')));
        co_return;
    }
    if (!reached || kitchenFailed) {
        App::error(translate(QStringLiteral("print")), translate(QStringLiteral("print_error")));
        co_return;
    }
    // Success only for a run that printed every bill it was given.
    if (!changed.isEmpty()) {
        App::warning(title, sale_freshness::skippedBillsText(changed));
        co_return;
    }
    if (gone > 0) {
        App::warning(title, translate(QStringLiteral("this_order_is_closed")));
        co_return;
    }
    App::alert(translate(QStringLiteral("print")), translate(QStringLiteral("print_success")));
}

// Only prepares the write; the body runs later, inside bill_write::write. It therefore captures
// values and the service pointer instead of the controller.
bill_write::Write TablePlanChooseBillController::printWrite(SaleModel listed, ReceiptModel receipt)
{
    bill_write::Write w
        = listedBillWrite(translate(QStringLiteral("print_bill")), sale_posts::kPrintAll, std::move(listed));
    w.context = after_save::context(after_save::kPrintBill);
    const TableModel pressed = table();
    ISaleService *service = &saleService;
    w.body = [service, pressed, receipt](const SaleModel &read) -> std::optional<QString> {
        SaleModel bill = read;
        const QString typeName = bill.sale_type.value_or(QString());
        // Done before the submit, because submitSaleData is given this same copy of the bill.
        if (App::systemHasFeature(QStringLiteral("KOT")))
            service->requeuePrintableLines(bill, typeName, bill.table_name.value_or(QString()));
        bill.status_id = 3;
        bill.is_print_invoice = true;
        // The payment receipt comes out in the layout the bill was printed with.
        bill.pos_invoice = json::dump(receipt.toJson());
        // The first argument is false here, while paymentWrite passes true for a bill that is
        // saved closed.
        return service->submitSaleData(false, typeName, pressed, bill, typeName, pressed);
    };
    return w;
}
