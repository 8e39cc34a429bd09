// Printing all bills of a table that are not printed yet, and cancelling the printing of all of them.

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

// Lines that still print get fresh kitchen print queues, each under its own session.
void addToKOT(ISaleService &service, SaleModel &bill)
{
    const QString typeName = bill.sale_type.value_or(QString());
    const QString tableName = bill.table_name.value_or(QString());
    for (SaleProductModel &line : bill.get_sale_products()) {
        const auto status = App::getSaleProductStatus(line.status_id.value_or(0));
        if (!status || status->allow_send_to_printer != true || line.is_park == true)
            continue;
        const std::optional<ProductModel> product = ISaleService::placedProduct(line.product_id);
        if (!product)
            continue;
        service.saleProductPrintQueue(typeName, tableName, *product, line, typeName, tableName, uuid::v4());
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

    std::vector<SaleModel> toPrint;
    if (plan) {
        for (const SaleModel &s : plan->tableSaleList()) {
            if (s.status_id != 3)
                toPrint.push_back(s);
        }
    }
    std::vector<QCoro::Task<PrintOutcome>> prints;
    QString failure;
    bool kitchenFailed = false;
    for (const SaleModel &listed : toPrint) {
        auto read = service.onLoadSale(App::currentCashierShift, false, listed.id.value_or(uuid::kEmpty));
        SaleModel bill = co_await read;
        if (!self)
            co_return;
        if (!isOpenSaved(bill))
            continue;
        if (kot)
            addToKOT(service, bill);
        bill.status_id = 3;
        bill.is_print_invoice = true;
        const QString typeName = bill.sale_type.value_or(QString());
        const QString body = service.submitSaleData(false, typeName, pressed, bill, typeName, pressed);
        auto post = API::POST(App::localApi, QStringLiteral("Sale/Save"), body);
        const POSTResponse reply = co_await post;
        if (!self)
            co_return;
        if (!reply.isSuccess) {
            if (failure.isEmpty())
                failure = reply.message;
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
