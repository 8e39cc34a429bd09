// Printing all bills of a table that are not printed yet, and cancelling the printing of all of them.

#include "core/controllers/table_plan_controllers/table_plan_choose_bill_controller.h"

#include "core/app/app.h"
#include "core/app/ui_port.h"
#include "core/controllers/note_controllers/note_routes.h"
#include "core/controllers/sale_controllers/sale_kept_post.h"
#include "core/controllers/sale_controllers/sale_save_freshness.h"
#include "core/controllers/sale_controllers/sale_save_reconcile.h"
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

// The first failure of a run is told, unless a bill was left unchecked: that one asks for another press.
void noteFailure(QString &told, bool &unknown, const BillPostEnd &end)
{
    if (end.kind == BillPostEnd::Kind::Unknown) {
        unknown = true;
        told = QStringLiteral("save_outcome_still_unknown");
    } else if (!unknown && told.isEmpty()) {
        told = end.message.isEmpty() ? QStringLiteral("error") : end.message;
    }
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

    // Bills not printed yet, and those whose print was left unchecked: the server may hold them printed without
    // their receipt.
    std::vector<SaleModel> toPrint;
    if (plan) {
        for (const SaleModel &s : plan->tableSaleList()) {
            if (s.status_id != 3 || unsettled::find(sale_posts::kPrintAll, s.id.value_or(QString()).toLower()))
                toPrint.push_back(s);
        }
    }
    const CashierShiftModel shift = App::currentCashierShift;
    const QString title = translate(QStringLiteral("print_bill"));
    std::vector<QCoro::Task<PrintOutcome>> prints;
    QString failure;
    bool unknown = false;
    bool kitchenFailed = false;
    // Bills left alone: changed elsewhere since the list was read (named), closed or deleted there.
    QStringList changed;
    int gone = 0;
    auto period = sale_freshness::readWorkingPeriod();
    const SaleFreshness open = co_await period;
    if (!self)
        co_return;
    if (!open.isFresh()) {
        noteFailure(failure, unknown, { BillPostEnd::Kind::Refused, {}, open.message });
        toPrint.clear();
    }
    for (const SaleModel &listed : toPrint) {
        const QString id = listed.id.value_or(uuid::kEmpty);
        const QString postKey = id.toLower();
        // A print whose answer was lost earlier is settled first: found, only its tickets and receipt are missing.
        auto earlier = settleKeptBill(sale_posts::kPrintAll, postKey, title);
        const std::optional<BillPostEnd> settled = co_await earlier;
        if (!self)
            co_return;
        if (settled && settled->kind == BillPostEnd::Kind::Unknown) {
            noteFailure(failure, unknown, *settled);
            continue;
        }
        auto read = sale_freshness::readBillCopy(listed, false, shift);
        BillRead loaded = co_await read;
        if (!self)
            co_return;
        if (loaded.verdict.kind == SaleFreshness::Kind::ReadFailed) {
            noteFailure(failure, unknown, { BillPostEnd::Kind::Refused, {}, loaded.verdict.message });
            continue;
        }
        SaleModel bill = std::move(loaded.bill);
        const bool foundPrinted = settled && settled->isSaved();
        if (!isOpenSaved(bill)) {
            ++gone;
            continue;
        }
        // A bill whose own lost print was found carries the stamp of that print.
        if (!foundPrinted && loaded.verdict.kind == SaleFreshness::Kind::Changed) {
            changed.append(listed.sale_number.value_or(QString()));
            continue;
        }
        if (!foundPrinted) {
            const QString typeName = bill.sale_type.value_or(QString());
            if (kot)
                service.requeuePrintableLines(bill, typeName, bill.table_name.value_or(QString()));
            bill.status_id = 3;
            bill.is_print_invoice = true;
            // The payment receipt comes out in the layout the bill was printed with.
            bill.pos_invoice = json::dump(receipt.toJson());
            const QString body = service.submitSaleData(false, typeName, pressed, bill, typeName, pressed);
            auto save
                = postKeptBill(QStringLiteral("Sale/Save"), salePost(sale_posts::kPrintAll, postKey, body), title);
            const BillPostEnd end = co_await save;
            if (!self)
                co_return;
            if (!end.isSaved()) {
                noteFailure(failure, unknown, end);
                continue;
            }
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
