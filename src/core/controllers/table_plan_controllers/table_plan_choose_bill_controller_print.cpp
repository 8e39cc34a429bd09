// Printing all bills of a table that are not printed yet, and cancelling the printing of all of them.

#include "core/controllers/table_plan_controllers/table_plan_choose_bill_controller.h"

#include "core/app/app.h"
#include "core/app/ui_port.h"
#include "core/controllers/note_controllers/note_routes.h"
#include "core/controllers/sale_controllers/sale_save_freshness.h"
#include "core/controllers/table_plan_controllers/table_plan_controller.h"
#include "core/extensions/sql_literal.h"
#include "core/languages/language.h"
#include "core/models/clock.h"
#include "core/models/uuid.h"
#include "core/services/api_service/api.h"
#include "core/services/history_service/i_history_service.h"
#include "core/services/sale_service/i_sale_service.h"

#include <chrono>
#include <memory>

namespace {

bool settingOn(int id)
{
    return App::settingValue(id) == QStringLiteral("1");
}

// A bill reloaded for printing or paying that is gone from the open bills is left alone.
bool isOpenSaved(const SaleModel &bill)
{
    return !uuid::isEmpty(bill.id.value_or(QString())) && bill.is_closed != true && bill.is_deleted != true;
}

bool isPrinted(const SaleModel &bill)
{
    return bill.status_id == 3 && bill.is_print_invoice == true;
}

// The failure of a save whose answer was lost and whose bill could not be read back.
const char *const kStillUnknown = "save_outcome_still_unknown";

// Posts the bill marked printed; gives "" when it is saved, else the message of the failure. A lost answer is
// no failure yet: the bill is read back, and one the server holds as printed counts as saved, so its tickets
// and receipt still go out.
QCoro::Task<QString> savePrinted(ISaleService &service, CashierShiftModel shift, QString saleId, QString body)
{
    auto post = API::POST(App::localApi, QStringLiteral("Sale/Save"), body);
    const POSTResponse reply = co_await post;
    if (reply.isSuccess)
        co_return QString();
    const QString failure = reply.message.isEmpty() ? QStringLiteral("error") : reply.message;
    if (!reply.isOutcomeUnknown())
        co_return failure;
    App::warning(translate(QStringLiteral("print_bill")), translate(QStringLiteral("save_outcome_unknown")));
    auto read = service.onLoadSaleResult(shift, false, saleId);
    const LoadSaleResult stored = co_await read;
    if (!stored.isSuccess)
        co_return QString::fromLatin1(kStillUnknown);
    co_return isPrinted(stored.sale) ? QString() : failure;
}

// The first failure of a run is told, unless a bill was left unchecked: that one asks for another press.
void noteFailure(QString &told, const QString &failure)
{
    if (told.isEmpty() || failure == QLatin1String(kStillUnknown))
        told = failure.isEmpty() ? QStringLiteral("error") : failure;
}

// Records the cancelled print of one bill as the server now holds it.
QCoro::Task<void> recordCancelPrint(
    ISaleService &service, IHistoryService &history, CashierShiftModel shift, QString saleId, QString reason)
{
    auto read = service.onLoadSale(shift, false, saleId);
    const SaleModel bill = co_await read;
    history.cancelPrintBillSaveHistory(reason, bill);
}

} // namespace

// --- print all

QCoro::Task<void> TablePlanChooseBillController::onPrinBillPressed()
{
    QPointer<TablePlanChooseBillController> self(this);
    auto begin = beginAction();
    if (!co_await begin || !self)
        co_return;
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
    App::onCloseDialog();
    if (!self)
        co_return;
    auto print = _onPrinBillPressed(std::move(receipt));
    co_await print;
}

QCoro::Task<void> TablePlanChooseBillController::_onPrinBillPressed(ReceiptModel receipt)
{
    QPointer<TablePlanChooseBillController> self(this);
    if (isProcessing())
        co_return;
    isProcessing = true;
    ISaleService &service = saleService;
    QPointer<TablePlanController> plan = tablePlanController;
    const TableModel pressed = table();
    const bool kot = App::systemHasFeature(QStringLiteral("KOT"));

    // Bills not printed yet, and those whose print was left unchecked: the server may hold them printed
    // without their receipt.
    std::vector<SaleModel> toPrint;
    if (plan) {
        for (const SaleModel &s : plan->tableSaleList()) {
            if (s.status_id != 3 || plan->uncheckedPrints.contains(s.id.value_or(QString())))
                toPrint.push_back(s);
        }
    }
    const CashierShiftModel shift = App::currentCashierShift;
    std::vector<QCoro::Task<PrintOutcome>> prints;
    QString failure;
    bool kitchenFailed = false;
    // Bills left alone: changed elsewhere since the list was read (named), closed or deleted there.
    QStringList changed;
    int gone = 0;
    auto period = sale_freshness::readWorkingPeriod();
    const SaleFreshness open = co_await period;
    if (!self)
        co_return;
    if (!open.isFresh()) {
        noteFailure(failure, open.message);
        toPrint.clear();
    }
    for (const SaleModel &listed : toPrint) {
        const QString id = listed.id.value_or(uuid::kEmpty);
        auto read = sale_freshness::readBillCopy(listed, false, shift);
        BillRead loaded = co_await read;
        if (!self)
            co_return;
        if (loaded.verdict.kind == SaleFreshness::Kind::ReadFailed) {
            noteFailure(failure, loaded.verdict.message);
            continue;
        }
        SaleModel bill = std::move(loaded.bill);
        const bool unchecked = plan && plan->uncheckedPrints.remove(id);
        if (!isOpenSaved(bill)) {
            ++gone;
            continue;
        }
        // A bill whose own print was left unchecked carries the stamp of that print.
        if (!unchecked && loaded.verdict.kind == SaleFreshness::Kind::Changed) {
            changed.append(listed.sale_number.value_or(QString()));
            continue;
        }
        QString saveFailure;
        // A lost save that went through is not posted again: only its tickets and receipt are missing.
        if (!unchecked || !isPrinted(bill)) {
            const QString typeName = bill.sale_type.value_or(QString());
            if (kot)
                service.requeuePrintableLines(bill, typeName, bill.table_name.value_or(QString()));
            bill.status_id = 3;
            bill.is_print_invoice = true;
            // The payment receipt comes out in the layout the bill was printed with.
            bill.pos_invoice = json::dump(receipt.toJson());
            const QString body = service.submitSaleData(false, typeName, pressed, bill, typeName, pressed);
            auto save = savePrinted(service, shift, id, body);
            saveFailure = co_await save;
            if (!self)
                co_return;
        }
        if (!saveFailure.isEmpty()) {
            if (saveFailure == QLatin1String(kStillUnknown) && plan)
                plan->uncheckedPrints.insert(id);
            noteFailure(failure, saveFailure);
            continue;
        }
        markPrinted(bill.id.value_or(QString()), true);
        if (kot) {
            auto kitchen = service.onPrintToKitchen(bill.id.value_or(QString()));
            const PrintOutcome sent = co_await kitchen;
            if (!self)
                co_return;
            kitchenFailed = kitchenFailed || PrintRequest::failed(sent);
        }
        prints.push_back(service.onRequestPrintBill(receipt, bill));
        auto pause = clock_source::current().sleep(std::chrono::milliseconds(500));
        co_await pause;
        if (!self)
            co_return;
    }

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
    App::authUser = App::currentUser;
    App::authUserName = App::currentUser.username.value_or(QString());
    if (self)
        isProcessing = false;

    // Success only when every bill was saved and every request reached its printer.
    auto waiting = PrintRequest::noneFailed(std::move(prints));
    const bool reached = co_await waiting;
    if (!failure.isEmpty()) {
        App::error(translate(QStringLiteral("print_bill")), translate(QString(failure).remove(u'.')));
        co_return;
    }
    if (!reached || kitchenFailed) {
        App::error(translate(QStringLiteral("print")), translate(QStringLiteral("print_error")));
        co_return;
    }
    // Success only for a run that printed every bill it was given.
    if (!changed.isEmpty()) {
        App::warning(translate(QStringLiteral("print_bill")), sale_freshness::skippedBillsText(changed));
        co_return;
    }
    if (gone > 0) {
        App::warning(translate(QStringLiteral("print_bill")), translate(QStringLiteral("this_order_is_closed")));
        co_return;
    }
    App::alert(translate(QStringLiteral("print")), translate(QStringLiteral("print_success")));
}

// --- cancel print

QCoro::Task<void> TablePlanChooseBillController::onCancelPrintBillPressed()
{
    QPointer<TablePlanChooseBillController> self(this);
    if (isProcessing())
        co_return;
    setOrderUserActing();
    if (settingOn(20)) {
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
    if (!settingOn(21)) {
        _onCancelPrintBillPressed(QString());
        return;
    }
    QPointer<TablePlanChooseBillController> self(this);
    auto chosen = std::make_shared<bool>(false);
    note_screen::open(
        8, QString(),
        [self, chosen](const QString &reason) {
            // One reason per opening: a second accept before the page has gone does nothing.
            if (*chosen || !self)
                return;
            *chosen = true;
            self->onCancelPrintNoteChosen(reason);
        },
        0, true);
}

QCoro::Task<void> TablePlanChooseBillController::onCancelPrintNoteChosen(QString reason)
{
    QPointer<TablePlanChooseBillController> self(this);
    auto closing = App::onCloseSnackBar();
    co_await closing;
    if (ui_port::isInstalled() && ui_port::get().currentRoute() == note_screen::route)
        ui_port::get().back();
    if (!self)
        co_return;
    auto cancel = _onCancelPrintBillPressed(std::move(reason));
    co_await cancel;
}

QCoro::Task<void> TablePlanChooseBillController::_onCancelPrintBillPressed(QString reason)
{
    QPointer<TablePlanChooseBillController> self(this);
    if (isProcessing())
        co_return;
    isProcessing = true;
    QPointer<TablePlanController> plan = tablePlanController;
    const CashierShiftModel shift = App::currentCashierShift;
    Json body = Json::object();
    body["procedure_name"] = "sp_cancel_print_bill_by_table";
    const QString parameter
        = sql_literal::quoted(shift.id.value_or(QString())) + u',' + QString::number(table().id.value_or(0));
    body["procedure_parameter"] = json::write(parameter);
    auto post = API::POST(App::localApi, QStringLiteral("GetData"), json::dump(body));
    const POSTResponse reply = co_await post;
    if (!self)
        co_return;

    if (reply.isSuccess) {
        QStringList cancelled;
        for (const SaleModel &s : sales()) {
            if (s.is_print_invoice == true && s.status_id == 3)
                cancelled.append(s.id.value_or(QString()));
        }
        for (const QString &id : cancelled) {
            markPrinted(id, false);
            auto record = recordCancelPrint(saleService, historyService, shift, id, reason);
            Q_UNUSED(record);
        }
        closeTopView();
        App::alert(translate(QStringLiteral("cancel_print_bill")),
            translate(QStringLiteral("cancel_print_bill")) + u' ' + translate(QStringLiteral("success")));
    } else {
        closeTopView();
        App::error(translate(QStringLiteral("cancel_print_bill")),
            translate(QStringLiteral("there_are_some_bill_connot_cancel_print_bill")));
    }
    sales.refresh();
    if (plan)
        plan->saleList.refresh();
    isProcessing = false;
}
