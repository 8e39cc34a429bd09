#pragma once

#include "core/app/controller.h"
#include "core/app/observable.h"
#include "core/models/sale_models/receipt_model.h"
#include "core/models/sale_models/sale_model.h"
#include "core/models/table_models/table_model.h"
#include "core/services/print_service/print_request.h"
#include "core/writes/bill_write.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class TablePlanController;
class ISaleService;
class IHistoryService;

// The bills of the table pressed last, shown by the bill dialog (large layout) and the bill page
// (phone), and the actions on all of them at once: print all, cancel print, pay all, a new bill.
// The dialog body and its action row share one instance; the view that registered it first removes
// it when it closes, so the next table press starts with that table's bills.
//
// Printing and paying live in table_plan_choose_bill_controller_print.cpp and _payment.cpp.
class TablePlanChooseBillController : public Controller
{
    Q_OBJECT
public:
    TablePlanChooseBillController();
    ~TablePlanChooseBillController() override;

    QPointer<TablePlanController> tablePlanController;
    ISaleService &saleService;
    IHistoryService &historyService;
    Observable<bool> isLoading { true };
    Observable<bool> isProcessing { false };
    // A copy of the plan's tableSaleList taken when the view opened; a status change made here is
    // written to both lists.
    Observable<std::vector<SaleModel>> sales;

    void onInit() override;
    QCoro::Task<void> onInitState();

    // --- what the views offer
    double getTotalAmount() const;
    bool isShowPrintIcon() const;
    bool isShowCancelPrintIcon() const;
    bool isCheckInTable() const;
    bool canPayAll() const;
    // The pressed table, as the plan holds it.
    TableModel table() const;

    // --- print all (table_plan_choose_bill_controller_print.cpp)
    QCoro::Task<void> onPrinBillPressed();
    QCoro::Task<void> _onPrinBillProcess();
    QCoro::Task<void> onReceiptPicked(ReceiptModel receipt);
    QCoro::Task<void> _onPrinBillPressed(ReceiptModel receipt);

    // --- cancel print (table_plan_choose_bill_controller_cancel.cpp)
    QCoro::Task<void> onCancelPrintBillPressed();
    void _onCancelPrintBillNote();
    QCoro::Task<void> _onCancelPrintBillPressed(QString reason);

    // --- pay all (table_plan_choose_bill_controller_payment.cpp)
    QCoro::Task<void> onPaymentPressed();
    // "print_bill" (true) or "not_print_bill" (false) in the pay-all confirmation.
    QCoro::Task<void> onPaymentAllConfirmed(bool isPrint);
    // Pays one bill with a quick cash payment of its balance and saves it closed; true when it was paid.
    QCoro::Task<bool> addSalePayment(SaleModel sale);
    // Saves one paid bill closed; true when the server took it.
    QCoro::Task<bool> onPaymentSubmitOrder(SaleModel sale);

    // --- the rest
    QCoro::Task<void> onNewBillPressed();
    QCoro::Task<void> onBack();
    // Phone page: the bill's own page in place of this one.
    void onSmallScreenSalePressed(const SaleModel &sale, const TableModel &table);

private:
    // Changed: saved elsewhere since the list was read; left alone and named.
    // PeriodClosed: the working day or shift was closed on another station; nothing more is paid.
    // HoldsMore: the bill holds more than its total; left for the cashier to give back the change, and named.
    // NeedsCustomer: the bill needs its customer to close (a parked line, a house-account charge); left and named.
    enum class PayOutcome { Paid, Skipped, Changed, Failed, PeriodClosed, HoldsMore, NeedsCustomer };
    QCoro::Task<PayOutcome> payBill(SaleModel sale);
    // A write of one listed bill (bill_write.h), read just before its own post.
    bill_write::Write listedBillWrite(QString title, QString kind, SaleModel listed);
    // The write of one listed bill's quick payment; refused, with `held` set to why, when the bill as read holds more
    // than its total or cannot close without a customer.
    bill_write::Write paymentWrite(SaleModel listed, std::shared_ptr<std::optional<PayOutcome>> held);
    // The write of one listed bill printed in `receipt`.
    bill_write::Write printWrite(SaleModel listed, ReceiptModel receipt);
    // What follows a payment the server holds: the kitchen tickets and the payment's history entry.
    void paidAsPosted(const SaleModel &posted, const SaleModel &saved);
    // The order user acts (their name, else the signed-in user's).
    static void setOrderUserActing();
    // The start of print all and pay all: no second run beside a first; the snackbar is closed and
    // the order user acts. False when the run must not start.
    QCoro::Task<bool> beginAction();
    // Closes the dialog this controller shows in, else its phone page.
    static void closeTopView();
    // Sets status and printed flag on the bill of this id in both the plan's list and ours.
    void markPrinted(const QString &saleId, bool printed);
    static void markPrinted(std::vector<SaleModel> &list, const QString &saleId, bool printed);

    // What a cancel of the table's prints works on, taken at the press: the bills the view showed, the table and
    // the plan. A cancel asked with a reason goes on after its view has gone.
    struct CancelTarget
    {
        std::vector<SaleModel> shown;
        TableModel table;
        QPointer<TablePlanController> plan;
    };
    CancelTarget cancelTarget() const;
    // The cancel itself; `view` is the view that asked while it is still there (its list, its closing).
    static QCoro::Task<void> cancelPrints(
        CancelTarget target, QString reason, QPointer<TablePlanChooseBillController> view);
    // The reason chosen: its page goes, then the cancel.
    static QCoro::Task<void> onCancelPrintNoteChosen(
        CancelTarget target, QString reason, QPointer<TablePlanChooseBillController> view);
    // The print of each shown bill still printed (`left`) cancelled on its own; gives the bills cancelled.
    static QCoro::Task<QStringList> cancelEachPrint(
        std::vector<SaleModel> printed, QStringList left, QString reason, QString title);

    bool m_isPrintReceipt = false;
    std::vector<QCoro::Task<PrintOutcome>> m_prints;
    // Why the last bill found its working day or shift closed (the translation key).
    QString m_periodClosed;
};
