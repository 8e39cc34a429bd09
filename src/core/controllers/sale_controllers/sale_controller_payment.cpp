// Settling the bill: the payment button, the total-only dialog, the settle itself and the quick payment.

#include "core/controllers/sale_controllers/sale_controller.h"

#include "core/app/app.h"
#include "core/app/money_precision.h"
#include "core/app/payment_basis.h"
#include "core/controllers/sale_controllers/sale_controller_support.h"
#include "core/controllers/sale_controllers/sale_routes.h"
#include "core/languages/language.h"
#include "core/services/history_service/i_history_service.h"
#include "core/services/print_service/print_request.h"
#include "core/services/sale_service/bill_customer.h"
#include "core/services/sale_service/i_sale_service.h"
#include "core/services/sale_service/sale_surplus.h"
#include "core/writes/bill_after_save.h"

#include <QVariantList>
#include <cstddef>

using namespace sale_support;

namespace {

void warn(const QString &titleKey, const QString &messageKey)
{
    App::warning(translate(titleKey), translate(messageKey));
}

// A copy of the bill with these payments entered for its close after its own.
SaleModel withEntered(const SaleModel &bill, const std::vector<SalePaymentModel> &entered)
{
    SaleModel copy = SaleController::copyOf(bill);
    std::vector<SalePaymentModel> &held = copy.sale_payments ? *copy.sale_payments : copy.sale_payments.emplace();
    held.insert(held.end(), entered.begin(), entered.end());
    return copy;
}

} // namespace

QCoro::Task<bool> SaleController::paymentChecks(bool isQuickPayment)
{
    QPointer<SaleController> self(this);
    if (isCheckingSaveOutcome())
        co_return false;
    auto closing = App::onCloseSnackBar();
    co_await closing;
    if (!self)
        co_return false;
    const SaleModel &bill = sale();
    const QString title = isQuickPayment ? QStringLiteral("quick_payment") : QStringLiteral("payment");
    if (money_precision::isNegativeInMain(bill.get_total_amount())) {
        warn(QStringLiteral("payment"), QStringLiteral("you_cannot_proccess_payment_on_amount_less_than_zero"));
        co_return false;
    }
    if (!isNotCheckedOut()) {
        warn(title, QStringLiteral("please_check_out"));
        co_return false;
    }
    // A bill that needs its customer (a parked line, a house-account charge) is paid only with one; that customer
    // cannot be taken off it while its page is open.
    if (bill_customer::refusesClose(bill))
        co_return false;
    if (!hasLines(bill) && !isSaleSaved())
        co_return false;
    // Read before any cash is taken: a bill paid or changed on another station is not paid here.
    auto fresh = _onCheckSaleFresh(copyOf(sale()), translate(title));
    co_return co_await fresh;
}

QCoro::Task<void> SaleController::onPaymentPressed()
{
    QPointer<SaleController> self(this);
    auto checks = paymentChecks(false);
    if (!co_await checks || !self)
        co_return;
    if (!App::checkUserPermission(QStringLiteral("payment"), App::makeOrderUser))
        co_return;
    setOrderUserActing();
    if (!ui_port::isInstalled())
        co_return;
    QVariantMap args;
    args.insert(sale_payment_dialog::argTitle, translate(QStringLiteral("payment")));
    args.insert(sale_payment_dialog::argOnPaymentWithPrint, QVariant::fromValue(UiCallback([self] {
        if (self)
            self->onPaymentProcces(QStringLiteral("print"));
    })));
    args.insert(sale_payment_dialog::argOnPaymentWithoutPrint, QVariant::fromValue(UiCallback([self] {
        if (self)
            self->onPaymentProcces(QStringLiteral("no_print"));
    })));
    ui_port::get().showDialog(sale_payment_dialog::name, args);
}

SaleModel SaleController::copyWithPayments() const
{
    return withEntered(sale(), payments());
}

void SaleController::endEnteredPayments()
{
    payments = std::vector<SalePaymentModel> {};
    // What is left is the bill's amount due again, as the page shows it: a press with nothing entered settles nothing.
    paymentBalance = payment_basis::dueOf(sale());
}

std::vector<SaleController::CurrencyTotal> SaleController::getTotalInCurrencies() const
{
    // The total as shown, and that figure in every other currency.
    const double total = money_precision::shownInMain(sale().get_total_amount());
    std::vector<CurrencyTotal> totals { { App::mainCurrencyFormat(total), true } };
    for (const CurrencyModel &currency : App::currencyList) {
        // A currency that does not say it is not the main one is left out.
        if (currency.is_main != false)
            continue;
        totals.push_back(
            { App::currencyFormat(currency.id.value_or(0), total * currency.exchange_rate.value_or(1.0)), false });
    }
    return totals;
}

void SaleController::onPaymentModalPressed()
{
    if (!ui_port::isInstalled())
        return;
    QVariantList totals;
    for (const CurrencyTotal &t : getTotalInCurrencies()) {
        QVariantMap line;
        line.insert(sale_total_amount_dialog::argText, t.text);
        line.insert(sale_total_amount_dialog::argIsMain, t.isMain);
        totals.append(line);
    }
    QVariantMap args;
    args.insert(sale_total_amount_dialog::argTitle, translate(QStringLiteral("total_amount")));
    args.insert(sale_total_amount_dialog::argTotals, totals);
    ui_port::get().showDialog(sale_total_amount_dialog::name, args);
}

QCoro::Task<void> SaleController::onPaymentProcces(QString printOption, bool isQuickPayment, bool isSmallScreen)
{
    QPointer<SaleController> self(this);
    // What was entered for this press, as it stood at the press. Quick pay's one payment is entered for the press
    // alone: nothing of it stays in the page's list.
    const std::vector<SalePaymentModel> entered = payments();
    if (isQuickPayment)
        endEnteredPayments();
    const SingleFlight flight(this, &SaleController::m_paymentInFlight);
    if (!flight.owns() || isCheckingSaveOutcome())
        co_return;
    // Decided on the bill this press posts, as it stands now, never on a figure the page worked out earlier: the bill
    // may have been read again since (changed on another station), and then it owes what it owes now. Settled when
    // the remaining the page shows of it is nothing: its amount due as shown less the entered payments' sum as shown
    // (a cent shown is a cent to pay: 3.15 does not pay a bill of 3.155).
    SaleModel copy = withEntered(sale(), entered);
    if (payment_basis::figuresOf(sale(), entered).remaining > 0) {
        warn(QStringLiteral("warning"), QStringLiteral("remaining_amount_cannot_more_than_zero"));
        co_return;
    }
    // The same for its customer: a bill read again since the page opened may have lost one picked and not saved, and a
    // house-account charge entered is owed by nobody without one.
    if (bill_customer::refusesCharge(copy))
        co_return;
    auto closing = App::onCloseSnackBar();
    co_await closing;
    if (!self)
        co_return;
    App::onCloseDialog();
    // The dialog closes with the press, and what it entered ends with it: in this post, or nowhere. The phone page
    // stays open over the save and keeps its entries for another press should the save fail.
    if (!isSmallScreen)
        endEnteredPayments();
    if (isSmallScreen)
        isLoading = true;

    const std::size_t enteredFrom = copy.sale_payments->size() - entered.size();
    // Shown before the press: what the bill held beyond its total is recorded as given back, as the page told it, in
    // cash on a payment of this close (a cash payment of nothing added to carry it when no payment entered gives it).
    sale_surplus::giveBack(copy, enteredFrom, saleService.onAddSalePaymentQuickPay(copy));
    const std::vector<SalePaymentModel> &paid = *copy.sale_payments;
    const QString paymentText = App::getHistorySalePaymentData(
        std::vector<SalePaymentModel>(paid.begin() + std::ptrdiff_t(enteredFrom), paid.end()));
    const bool isPrint = printOption == QStringLiteral("print");
    Json choice = Json::object();
    choice["print"] = isPrint;
    choice["payment_text"] = json::write(paymentText);
    auto save = onSaveSale(
        copy, translate(QStringLiteral("payment")), true, after_save::context(after_save::kPayment, std::move(choice)));
    const SaleModel saved = co_await save;
    if (!self)
        co_return;
    if (!isSaved(saved)) {
        // The bill stays open and unpaid, as the server holds it; a page still open keeps its entries for another try.
        isLoading = false;
        co_return;
    }
    // Paid: the bill holds what was entered and nothing remains; the next bill starts with nothing entered.
    payments = std::vector<SalePaymentModel> {};
    // Only a bill the server holds as paid counts as a payment done.
    App::isPaymentDone = true;
    auto closingAfterSave = App::onCloseSnackBar();
    co_await closingAfterSave;
    if (!self)
        co_return;

    if (isTableMode()) {
        replaceSale(saved);
    } else {
        // The sale screen stays: the displays show what was paid now, and the next bill once it has a line.
        m_display.showPayment(saved, true);
        App::isPaymentDone = false;
        _createdNewSale();
    }
    // Quick pay, the dialog and the phone's payment page end alike, whatever the cashier closed meanwhile: the bill's
    // own pages close (the screen may close under us from here on).
    leaveBillPages();

    std::vector<QCoro::Task<PrintOutcome>> prints = after_save::paid(saved, isPrint, paymentText);

    if (self)
        isLoading = false;

    auto reporting = PrintRequest::reportOutcome(std::move(prints), translate(QStringLiteral("payment")),
        translate(QStringLiteral("payment")) + u' ' + translate(QStringLiteral("success")));
    co_await reporting;
}

QCoro::Task<void> SaleController::onQuickPaymentPressed()
{
    QPointer<SaleController> self(this);
    auto checks = paymentChecks(true);
    if (!co_await checks || !self)
        co_return;
    // A bill that holds more than its total says the change to give back before it closes.
    QString question = translate(QStringLiteral("are_you_sure_to_quick_pay"));
    if (const double surplus = sale_surplus::toldBack(sale()); surplus > 0)
        question = sale_surplus::giveBackText(surplus) + u'\n' + question;
    App::confirmDialogBox(
        question,
        [self] {
            if (self)
                self->onQuickPaymentConfirmed();
        },
        translate(QStringLiteral("quick_payment")));
}

void SaleController::onQuickPaymentConfirmed()
{
    if (!App::checkUserPermission(QStringLiteral("payment"), App::makeOrderUser))
        return;
    setOrderUserActing();
    const SalePaymentModel payment = saleService.onAddSalePaymentQuickPay(sale());
    if (!payment.id) {
        warn(QStringLiteral("error"), QStringLiteral("payment_type_have_problem"));
        return;
    }
    payments = std::vector<SalePaymentModel> { payment };
    onPaymentProcces(QStringLiteral("print"), true);
}
