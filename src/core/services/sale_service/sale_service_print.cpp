// The sale print requests and the over-working-day prompt.

#include "core/services/sale_service/sale_service.h"

#include "core/app/app.h"
#include "core/app/locator.h"
#include "core/languages/language.h"
#include "core/services/history_service/i_history_service.h"

namespace {

// Calls are made outside co_await expressions: g++ 12 may destroy their temporaries twice.
QCoro::Task<PrintOutcome> sendRequest(Json request)
{
    auto sending = PrintRequest::send(std::move(request));
    const PrintOutcome outcome = co_await sending;
    co_return outcome;
}

// Starts a request from PrintRequest::make and ties it to the bill by id only. The callers add the
// layout name and, where the print takes one, the copy count before sending it.
Json billRequest(const QString &action, const SaleModel &sale)
{
    Json request = PrintRequest::make(action);
    request["sale_id"] = json::write(sale.id);
    return request;
}

// The copy count goes out as text. A layout without a count prints once: none gives "1" and 3
// gives "3", while a stored 0 is passed on as "0".
QString copiesText(std::optional<int> copies)
{
    return QString::number(copies.value_or(1));
}

// Null when no history service is registered, so callers test the pointer and a print still goes
// through without leaving a record. The locator keeps ownership of the object.
IHistoryService *historyService()
{
    return locator().isRegistered<IHistoryService>() ? &locator().get<IHistoryService>() : nullptr;
}

// The layout the bill was printed with, else the first of server setting 18.
std::optional<ReceiptModel> paymentReceipt(const SaleModel &sale)
{
    const QString chosen = sale.pos_invoice.value_or(QString());
    // A layout of blanks only counts as none, so it goes straight to the list without a parse
    // attempt.
    if (!chosen.trimmed().isEmpty()) {
        // Only JsonError is caught, whether from the parse or from building the model; any other
        // exception leaves the function.
        try {
            return ReceiptModel::fromJson(json::parse(chosen));
        } catch (const JsonError &) {
            // An unreadable stored layout prints with the site's first one.
        }
    }
    const std::vector<ReceiptModel> receipts = App::getReceiptList();
    if (receipts.empty())
        return std::nullopt;
    // Returned as a copy, since the list is local to this call.
    return receipts.front();
}

} // namespace

QCoro::Task<PrintOutcome> SaleService::onOpenCashDrawer()
{
    auto sending = sendRequest(PrintRequest::make(QStringLiteral("open_cashdrawer")));
    co_return co_await sending;
}

// Built with makeWithoutPrinter, unlike the other requests here. The id is taken by value, so the
// coroutine holds its own copy while it is suspended.
QCoro::Task<PrintOutcome> SaleService::onPrintToKitchen(QString saleId)
{
    Json request = PrintRequest::makeWithoutPrinter(QStringLiteral("print_to_kitchen"));
    request["sale_id"] = json::write(saleId);
    auto sending = sendRequest(std::move(request));
    co_return co_await sending;
}

// The layout is settled first, because both the receipt name and the copy count come from it.
QCoro::Task<PrintOutcome> SaleService::onPaymentPrint(SaleModel sale)
{
    const std::optional<ReceiptModel> receipt = paymentReceipt(sale);
    // Without a layout nothing is sent, and the caller can tell this from a failed print by the
    // Skipped outcome.
    if (!receipt)
        co_return PrintOutcome::Skipped;
    Json request = billRequest(QStringLiteral("print_receipt"), sale);
    request["receipt_name"] = json::write(receipt->receipt_name);
    // Receipts use the layout's receipt copies; onRequestPrintBill uses the invoice copies of the
    // same kind of layout.
    request["copies"] = json::write(copiesText(receipt->number_of_receipt_copies));
    auto sending = sendRequest(std::move(request));
    co_return co_await sending;
}

QCoro::Task<PrintOutcome> SaleService::onParkSlipPrint(
    QString note, SaleModel sale, bool isRePrint, std::optional<QString> by)
{
    Json request = billRequest(QStringLiteral("print_park"), sale);
    request["receipt_name"] = json::write(QStringLiteral("Park Item Receipt"));
    request["is_reprint"] = isRePrint;
    auto sending = sendRequest(std::move(request));
    // The history entry waits for the request to finish but does not depend on its outcome, so a
    // print that failed is recorded too.
    const PrintOutcome outcome = co_await sending;
    if (IHistoryService *history = historyService())
        history->rePrintParkSaveHistory(note, sale, by);
    co_return outcome;
}

// The caller picks the layout here, so there is no fallback to the server's list as in
// onPaymentPrint.
QCoro::Task<PrintOutcome> SaleService::onRequestPrintBill(
    ReceiptModel receipt, SaleModel sale, std::optional<QString> by)
{
    Json request = billRequest(QStringLiteral("print_request_bill"), sale);
    request["receipt_name"] = json::write(receipt.receipt_name);
    request["copies"] = json::write(copiesText(receipt.number_of_invoice_copies));
    auto sending = sendRequest(std::move(request));
    const PrintOutcome outcome = co_await sending;
    if (IHistoryService *history = historyService())
        history->printRequestSaveHistory(sale, by);
    co_return outcome;
}

// Uses PrintRequest::deliver instead of send because it needs the server's message along with the
// outcome, and then tells the user the result itself.
QCoro::Task<PrintOutcome> SaleService::onRePrintReceipt(QString note, QString receiptName, SaleModel sale)
{
    Json request = billRequest(QStringLiteral("reprint_receipt"), sale);
    request["receipt_name"] = json::write(receiptName);
    // One copy, whatever count the layout holds; only the layout's name is passed in.
    request["copies"] = json::write(QStringLiteral("1"));
    auto delivering = PrintRequest::deliver(std::move(request));
    const PrintDelivery delivery = co_await delivering;
    const QString title = translate(QStringLiteral("reprint"));
    // Three cases: a request that got through shows an alert, PostFailed shows the server's
    // message as an error, and the remaining outcomes take the shared feedback.
    if (PrintRequest::reached(delivery.outcome)) {
        App::alert(title, translate(QStringLiteral("reprint")) + u' ' + translate(QStringLiteral("success")));
    } else if (delivery.outcome == PrintOutcome::PostFailed) {
        // A refused re-print is a failure, not a success snackbar carrying the server's message.
        App::error(title, translate(delivery.message));
    } else {
        PrintRequest::showFeedback(delivery.outcome);
    }
    // Reached from all three branches above, so a failed re-print is recorded as well.
    if (IHistoryService *history = historyService())
        history->rePrintBillSaveHistory(note, sale);
    co_return delivery.outcome;
}

QCoro::Task<PrintOutcome> SaleService::onPrintDeletedBill(QString note, SaleModel sale)
{
    Json request = billRequest(QStringLiteral("print_deleted_sale_order"), sale);
    request["receipt_name"] = json::write(QStringLiteral("Deleted Sale Order"));
    auto sending = sendRequest(std::move(request));
    const PrintOutcome outcome = co_await sending;
    if (IHistoryService *history = historyService())
        history->deleteBillSaveHistory(note, sale);
    co_return outcome;
}

QCoro::Task<PrintOutcome> SaleService::onPrintWaitingOrder(QString saleId)
{
    Json request = PrintRequest::make(QStringLiteral("print_waiting_order"));
    request["sale_id"] = json::write(saleId);
    request["receipt_name"] = json::write(QStringLiteral("Waiting Order"));
    auto sending = sendRequest(std::move(request));
    co_return co_await sending;
}

// The transaction goes out under "id", not "sale_id", so billRequest does not fit here.
QCoro::Task<PrintOutcome> SaleService::onPrintCouponVoucherReceipt(CouponVoucherTransactionModel transaction)
{
    Json request = PrintRequest::make(QStringLiteral("print_coupon_voucher_receipt"));
    request["id"] = json::write(transaction.id);
    request["receipt_name"] = json::write(QStringLiteral("Coupon Voucher Receipt"));
    auto sending = sendRequest(std::move(request));
    co_return co_await sending;
}

// Returns once the dialog call does; onContinue is moved into the dialog and is not called from
// here.
void SaleService::onConfirmCloseWorkingDay(UiCallback onContinue)
{
    // The "continue" placeholder is itself a translated question, so it is translated first and
    // then set into the outer message.
    const QString message = translate(QStringLiteral("please_close_working_day_if_you_want_to_start_new_working_day"),
        { { QStringLiteral("date"), App::dateFormat(App::currentWorkingDay.working_date) },
            { QStringLiteral("continue"), translate(QStringLiteral("do_you_want_to_continue_sale")) } });
    App::confirmDialogBox(message, std::move(onContinue), translate(QStringLiteral("over_working_day")));
}
