// Paying all payable bills of a table at once, each with a quick cash payment of its balance.

#include "core/controllers/table_plan_controllers/table_plan_choose_bill_controller.h"

#include "core/app/app.h"
#include "core/app/ui_port.h"
#include "core/controllers/table_plan_controllers/table_plan_controller.h"
#include "core/languages/language.h"
#include "core/models/clock.h"
#include "core/models/json_codec.h"
#include "core/models/uuid.h"
#include "core/services/api_service/api.h"
#include "core/services/history_service/i_history_service.h"
#include "core/services/sale_service/bill_customer.h"
#include "core/services/sale_service/i_sale_service.h"
#include "core/services/sale_service/sale_surplus.h"
#include "core/writes/bill_after_save.h"
#include "core/writes/bill_write.h"
#include "core/writes/sale_save_freshness.h"

#include <algorithm>
#include <chrono>

// GCC 12 warns that this file's coroutine frames hold types of this file alone (-Wsubobject-linkage). A frame is
// the compiler's own and never seen by another file: the warning is false, and silenced here only.
QT_WARNING_PUSH
QT_WARNING_DISABLE_GCC("-Wsubobject-linkage")

namespace {

std::vector<SaleModel> keptPayments(std::optional<int> tableId, const std::vector<SaleModel> &listed)
{
    std::vector<SaleModel> out;
    for (const unsettled::Post &post : unsettled::all(sale_posts::kPayAll)) {
        const bool isListed = std::any_of(listed.begin(), listed.end(),
            [&](const SaleModel &s) { return s.id.value_or(QString()).toLower() == post.key; });
        if (isListed)
            continue;
        try {
            SaleModel bill = SaleModel::fromJson(json::parse(post.body));
            if (bill.table_id == tableId)
                out.push_back(std::move(bill));
        } catch (const JsonError &) {
        }
    }
    return out;
}

} // namespace

QCoro::Task<void> TablePlanChooseBillController::onPaymentPressed()
{
    QPointer<TablePlanChooseBillController> self(this);
    auto begin = beginAction();
    if (!co_await begin || !self)
        co_return;
    if (!App::checkUserPermission(QStringLiteral("payment"), App::makeOrderUser))
        co_return;
    const auto choice = [self](bool isPrint) {
        return [self, isPrint] {
            if (self)
                self->onPaymentAllConfirmed(isPrint);
        };
    };
    const QList<DialogAction> actions {
        { translate(QStringLiteral("print_bill")), DialogAction::Role::Success, choice(true) },
        { translate(QStringLiteral("not_print_bill")), DialogAction::Role::Warning, choice(false) },
        { translate(QStringLiteral("cancel")), DialogAction::Role::Error, [] { App::onCloseDialog(); } },
    };
    App::choiceDialogBox(translate(QStringLiteral("are_you_sure_to_process_payment_all_bills")),
        translate(QStringLiteral("payment_all")), actions);
}

QCoro::Task<void> TablePlanChooseBillController::onPaymentAllConfirmed(bool isPrint)
{
    QPointer<TablePlanChooseBillController> self(this);
    App::onCloseDialog();
    if (isProcessing())
        co_return;
    isProcessing = true;
    m_isPrintReceipt = isPrint;
    m_prints.clear();
    ISaleService &service = saleService;

    std::vector<SaleModel> payable;
    for (const SaleModel &s : sales()) {
        if (s.status_id == 1 || s.status_id == 3
            || unsettled::find(sale_posts::kPayAll, s.id.value_or(QString()).toLower()))
            payable.push_back(s);
    }
    // A payment of this table whose answer was lost may have closed its bill, which then is no longer listed: it
    // is settled too, so that its receipt and the drawer are never skipped.
    for (SaleModel &kept : keptPayments(table().id, payable))
        payable.push_back(std::move(kept));
    bool failed = false;
    // Nothing is paid into a working day or shift closed on another station: each bill reads the period just
    // before its own post, and a period found closed ends the run.
    QString periodClosed;
    int paid = 0;
    int gone = 0;
    QStringList changed;
    QStringList holdingMore;
    QStringList withoutCustomer;
    for (const SaleModel &bill : payable) {
        // A bill that needs its customer is paid only with it: a parked line as listed here, a house-account charge
        // on the bill as read just before its post. A kept payment is settled whatever it holds.
        const bool isKept = unsettled::find(sale_posts::kPayAll, bill.id.value_or(QString()).toLower()).has_value();
        if (!isKept && bill_customer::closeRefusal(bill)) {
            withoutCustomer.append(u'#' + bill.sale_number.value_or(QString()));
            continue;
        }
        auto pay = payBill(bill);
        const PayOutcome outcome = co_await pay;
        if (!self)
            co_return;
        if (outcome == PayOutcome::Failed) {
            failed = true;
            break;
        }
        if (outcome == PayOutcome::PeriodClosed) {
            periodClosed = m_periodClosed;
            break;
        }
        if (outcome == PayOutcome::Changed)
            changed.append(bill.sale_number.value_or(QString()));
        if (outcome == PayOutcome::HoldsMore)
            holdingMore.append(u'#' + bill.sale_number.value_or(QString()));
        if (outcome == PayOutcome::NeedsCustomer)
            withoutCustomer.append(u'#' + bill.sale_number.value_or(QString()));
        if (outcome == PayOutcome::Skipped)
            ++gone;
        if (outcome == PayOutcome::Skipped || outcome == PayOutcome::Changed || outcome == PayOutcome::HoldsMore
            || outcome == PayOutcome::NeedsCustomer)
            continue;
        ++paid;
        if (isPrint)
            m_prints.push_back(service.onPaymentPrint(bill));
    }

    auto pause = clock_source::current().sleep(std::chrono::milliseconds(500));
    co_await pause;
    if (!self)
        co_return;
    isProcessing = false;
    std::vector<QCoro::Task<PrintOutcome>> prints = std::move(m_prints);
    m_prints.clear();
    // The drawer opens for the money taken, also when the run stopped at a shift closed after its first bills.
    if (paid > 0)
        prints.push_back(service.onOpenCashDrawer());
    closeTopView();
    if (!periodClosed.isEmpty()) {
        auto closing = App::onCloseSnackBar();
        co_await closing;
        App::warning(translate(QStringLiteral("payment_all")), translate(periodClosed));
    }
    if (!changed.isEmpty()) {
        auto closing = App::onCloseSnackBar();
        co_await closing;
        App::warning(translate(QStringLiteral("payment_all")), sale_freshness::skippedBillsText(changed));
    }
    // A bill that holds more than its total closes only where its change is shown: on its own payment.
    if (!holdingMore.isEmpty()) {
        auto closing = App::onCloseSnackBar();
        co_await closing;
        App::warning(translate(QStringLiteral("payment_all")),
            translate(QStringLiteral("bills_hold_more_than_their_total"),
                { { QStringLiteral("bills"), holdingMore.join(QStringLiteral(", ")) } }));
    }
    // A parked line or a house-account charge waits for its customer, chosen on the bill's own page.
    if (!withoutCustomer.isEmpty()) {
        auto closing = App::onCloseSnackBar();
        co_await closing;
        App::warning(translate(QStringLiteral("payment_all")),
            translate(QStringLiteral("bills_need_their_customer"),
                { { QStringLiteral("bills"), withoutCustomer.join(QStringLiteral(", ")) } }));
    }
    // A bill paid or deleted elsewhere since the list showed it is not paid again, and the cashier knows why.
    if (gone > 0) {
        auto closing = App::onCloseSnackBar();
        co_await closing;
        App::warning(translate(QStringLiteral("payment_all")), translate(QStringLiteral("this_order_is_closed")));
    }
    if (failed) {
        // The failed save's own error has been on screen during the pause; this one follows it.
        auto closing = App::onCloseSnackBar();
        co_await closing;
        App::error(translate(QStringLiteral("payment")),
            translate(QStringLiteral("there_are_some_bills_cannot_process_paymeny")));
    }
    auto waiting = PrintRequest::noneFailed(std::move(prints));
    if (!co_await waiting)
        App::error(translate(QStringLiteral("print")), translate(QStringLiteral("print_error")));
}

QCoro::Task<bool> TablePlanChooseBillController::addSalePayment(SaleModel sale)
{
    auto pay = payBill(std::move(sale));
    co_return co_await pay == PayOutcome::Paid;
}

QCoro::Task<TablePlanChooseBillController::PayOutcome> TablePlanChooseBillController::payBill(SaleModel sale)
{
    QPointer<TablePlanChooseBillController> self(this);
    const QString id = sale.id.value_or(QString());
    if (uuid::isEmpty(id))
        co_return PayOutcome::Failed;
    // A payment whose answer was lost earlier is settled first: found, the bill is paid and only its receipt and
    // the drawer are missing. The bill is paid as the list showed it, or not at all.
    auto held = std::make_shared<std::optional<PayOutcome>>();
    auto writing = bill_write::write(paymentWrite(std::move(sale), held));
    const bill_write::Outcome written = co_await writing;
    if (!self)
        co_return PayOutcome::Failed;
    if (*held)
        co_return **held;
    using Kind = bill_write::Outcome::Kind;
    switch (written.kind) {
    case Kind::Saved:
    case Kind::Earlier:
        paidAsPosted(written.sale, written.sale);
        co_return PayOutcome::Paid;
    case Kind::Stale:
        // Closed or deleted since the list was read: someone else settled it.
        if (written.verdict.kind == SaleFreshness::Kind::Closed)
            co_return PayOutcome::Skipped;
        if (written.verdict.kind == SaleFreshness::Kind::Changed)
            co_return PayOutcome::Changed;
        if (written.verdict.kind == SaleFreshness::Kind::PeriodClosed) {
            m_periodClosed = written.verdict.message;
            co_return PayOutcome::PeriodClosed;
        }
        co_return PayOutcome::Failed;
    case Kind::Refused:
        if (!written.told)
            App::error(translate(QStringLiteral("submit")), translate(written.message));
        co_return PayOutcome::Failed;
    case Kind::Unknown:
        break;
    }
    co_return PayOutcome::Failed;
}

bill_write::Write TablePlanChooseBillController::paymentWrite(
    SaleModel listed, std::shared_ptr<std::optional<PayOutcome>> held)
{
    bill_write::Write w = listedBillWrite(translate(QStringLiteral("payment")), sale_posts::kPayAll, std::move(listed));
    const TableModel pressed = table();
    ISaleService *service = &saleService;
    // The bill read from the server takes a quick cash payment of its balance and is saved closed.
    w.body = [service, pressed, held](const SaleModel &read) -> std::optional<QString> {
        if (sale_surplus::of(read) > 0) {
            *held = PayOutcome::HoldsMore;
            return std::nullopt;
        }
        if (bill_customer::chargeRefusal(read)) {
            *held = PayOutcome::NeedsCustomer;
            return std::nullopt;
        }
        SaleModel bill = read;
        const SalePaymentModel payment = service->onAddSalePaymentQuickPay(bill);
        if (!payment.id)
            return std::nullopt;
        if (!bill.sale_payments)
            bill.sale_payments.emplace();
        bill.sale_payments->push_back(payment);
        const QString typeName = bill.sale_type.value_or(QString());
        return service->submitSaleData(true, typeName, pressed, bill, typeName, pressed);
    };
    Json choice = Json::object();
    choice["print"] = m_isPrintReceipt;
    w.context = after_save::context(after_save::kPayment, std::move(choice));
    return w;
}

bill_write::Write TablePlanChooseBillController::listedBillWrite(QString title, QString kind, SaleModel listed)
{
    bill_write::Write w = bill_write::Write::of(std::move(title), std::move(kind),
        sale_posts::billKey(listed.id.value_or(QString())), QStringLiteral("Sale/Save"));
    // The run tells its failures itself: a refused payment under "submit", a print's once the run has ended.
    w.saysNotThere = false;
    // The working period and each bill just before its own post, the bill as the list showed it, read as opened
    // into this station's shift.
    w.reads = bill_write::Reads::listed(std::move(listed));
    return w;
}

QCoro::Task<bool> TablePlanChooseBillController::onPaymentSubmitOrder(SaleModel sale)
{
    QPointer<TablePlanChooseBillController> self(this);
    auto closing = App::onCloseSnackBar();
    co_await closing;
    if (!self)
        co_return false;
    auto pay = payBill(std::move(sale));
    co_return co_await pay == PayOutcome::Paid;
}

void TablePlanChooseBillController::paidAsPosted(const SaleModel &posted, const SaleModel &saved)
{
    if (App::systemHasFeature(QStringLiteral("KOT")))
        m_prints.push_back(saleService.onPrintToKitchen(saved.id.value_or(QString())));
    historyService.paymentSaveHistory(m_isPrintReceipt, saved,
        App::getHistorySalePaymentData(posted.sale_payments.value_or(std::vector<SalePaymentModel> {})));
}

QT_WARNING_POP
