// Printing the bill for the guests (status 3, locked) and cancelling that print (back to open).

#include "core/controllers/sale_controllers/sale_controller.h"

#include "core/app/app.h"
#include "core/controllers/sale_controllers/sale_controller_support.h"
#include "core/controllers/sale_controllers/sale_guarded_action.h"
#include "core/languages/language.h"
#include "core/services/api_service/api.h"
#include "core/services/history_service/i_history_service.h"
#include "core/services/print_service/print_request.h"
#include "core/services/sale_service/i_sale_service.h"
#include "core/writes/bill_after_save.h"
#include "core/writes/bill_write.h"
#include "core/writes/sale_save_freshness.h"
#include "core/writes/sale_save_reconcile.h"

#include <chrono>

using namespace sale_support;

namespace {

QString successText(const QString &key)
{
    return translate(key) + u' ' + translate(QStringLiteral("success"));
}

// The bill on screen shown printed (status 3) or open again (status 1).
void showPrinted(SaleController &c, bool printed)
{
    c.sale.update([printed](SaleModel &bill) {
        bill.is_print_invoice = printed;
        bill.status_id = printed ? 3 : 1;
    });
}

} // namespace

// --- print bill

QCoro::Task<void> SaleController::onPrintBillPressed(bool isSmallScreen)
{
    QPointer<SaleController> self(this);
    if (isCheckingSaveOutcome())
        co_return;
    if (!isNotCheckedOut()) {
        App::warning(translate(QStringLiteral("print_bill")), translate(QStringLiteral("please_check_out")));
        co_return;
    }
    if (!hasLines(sale()))
        co_return;
    auto closing = App::onCloseSnackBar();
    co_await closing;
    if (!self)
        co_return;
    setOrderUserActing();
    if (settingIsOn(19)) {
        App::authorized(
            [self, isSmallScreen] {
                if (self)
                    self->_onPrintBillPressed(isSmallScreen);
            },
            QStringLiteral("request_print_bill"));
        co_return;
    }
    if (!App::checkUserPermission(QStringLiteral("request_print_bill"), App::makeOrderUser))
        co_return;
    auto choose = _onPrintBillPressed(isSmallScreen);
    co_await choose;
}

QCoro::Task<void> SaleController::_onPrintBillPressed(bool isSmallScreen)
{
    QPointer<SaleController> self(this);
    const std::vector<ReceiptModel> receipts = App::getReceiptList();
    if (receipts.empty())
        co_return;
    if (receipts.size() == 1) {
        auto print = _processPrintBill(isSmallScreen, receipts.front());
        co_await print;
        co_return;
    }
    QList<DialogAction> actions;
    for (const ReceiptModel &receipt : receipts) {
        actions.append(
            { receipt.description.value_or(QString()), DialogAction::Role::Primary, [self, isSmallScreen, receipt] {
                 if (self)
                     self->onReceiptPicked(isSmallScreen, receipt);
             } });
    }
    actions.append({ translate(QStringLiteral("cancel")), DialogAction::Role::Error, [] { App::onCloseDialog(); } });
    App::choiceDialogBox(QString(), translate(QStringLiteral("receipt_list")), actions);
}

QCoro::Task<void> SaleController::onReceiptPicked(bool isSmallScreen, ReceiptModel receipt)
{
    QPointer<SaleController> self(this);
    auto closing = App::onCloseSnackBar();
    co_await closing;
    App::onCloseDialog();
    if (!self)
        co_return;
    auto print = _processPrintBill(isSmallScreen, std::move(receipt));
    co_await print;
}

QCoro::Task<void> SaleController::_processPrintBill(bool isSmallScreen, ReceiptModel receipt)
{
    QPointer<SaleController> self(this);
    const SingleFlight flight(this, &SaleController::m_printBillInFlight);
    if (!flight.owns())
        co_return;
    auto closing = App::onCloseSnackBar();
    co_await closing;
    if (!self)
        co_return;

    SaleModel copy = copyOf(sale());
    copy.status_id = 3;
    copy.is_print_invoice = true;
    copy.pos_invoice = json::dump(receipt.toJson());
    const bool wasUnsaved = !isSaleSaved();
    auto save
        = onSaveSale(copy, translate(QStringLiteral("print_bill")), false, after_save::context(after_save::kPrintBill));
    const SaleModel saved = co_await save;
    if (!self || !isSaved(saved))
        co_return;

    std::vector<QCoro::Task<PrintOutcome>> prints = after_save::printed(saved, receipt);

    auto closingAfterSave = App::onCloseSnackBar();
    co_await closingAfterSave;
    if (!self)
        co_return;
    // The saved bill is the one on screen before the screens close, so closing sees the printed bill.
    replaceSale(saved);
    if (isTableMode())
        back();
    if (isSmallScreen && wasUnsaved) {
        back();
        if (self)
            onClose();
    }

    auto reporting = PrintRequest::reportOutcome(
        std::move(prints), translate(QStringLiteral("print_bill")), successText(QStringLiteral("print_bill")));
    co_await reporting;
}

// --- cancel print

QCoro::Task<void> SaleController::onCancelPrintBillPressed()
{
    QPointer<SaleController> self(this);
    const GuardedActionSpec &spec = guarded_actions::spec(GuardedAction::CancelPrint);
    guardedActingUser(spec);
    if (settingIsOn(*spec.authSetting)) {
        auto pause = clock_source::current().sleep(std::chrono::milliseconds(200));
        co_await pause;
        if (!self)
            co_return;
    }
    guardedGate(spec, [self](bool) {
        if (self)
            self->_onCancelPrintBillNote();
    });
}

void SaleController::_onCancelPrintBillNote()
{
    QPointer<SaleController> self(this);
    guardedReason(guarded_actions::spec(GuardedAction::CancelPrint), [self](std::optional<QString> reason) {
        if (self)
            self->_onCancelPrintBillProcessing(reason.value_or(QString()));
    });
}

QCoro::Task<void> SaleController::_onCancelPrintBillProcessing(QString note)
{
    QPointer<SaleController> self(this);
    const SingleFlight flight(this, &SaleController::m_cancelPrintInFlight);
    if (!flight.owns() || isCheckingSaveOutcome())
        co_return;
    const QString id = sale().id.value_or(QString());
    // The id goes into the path: only a saved bill's id is sent.
    if (!uuid::isUuid(id) || uuid::isEmpty(id))
        co_return;
    const QString title = translate(QStringLiteral("cancel_print_bill"));
    // A bill paid, deleted or changed elsewhere is not cancelled blind; a cancel whose answer was lost is read
    // back: the printed state the server holds decides.
    bill_write::Write w = billWrite(title, sale_posts::kCancelPrint, sale(), QString());
    w.path = QStringLiteral("Sale/CancelPrintBill/") + id;
    w.body = {};
    Json choice = Json::object();
    choice["note"] = json::write(note);
    choice["sale_ids"] = Json::array({ json::write(id) });
    choice["sale_number"] = json::write(sale().sale_number.value_or(QString()));
    w.context = after_save::context(after_save::kCancelPrint, std::move(choice));
    showPrinted(*this, false);
    auto writing = bill_write::write(std::move(w));
    const bill_write::Outcome written = co_await writing;
    if (!self)
        co_return;
    using Kind = bill_write::Outcome::Kind;
    if (!written.isSaved() && written.kind != Kind::Earlier) {
        // The server still holds the bill as printed, or may: so does the screen.
        showPrinted(*this, true);
        if (written.kind == Kind::Stale) {
            auto stale = onSaleFoundStale(written.verdict, title);
            co_await stale;
        } else if (written.kind == Kind::Refused && !written.told) {
            App::error(title, translate(written.message));
        }
        co_return;
    }
    // The server stamps the bill on its cancel as on a save, and another station may save it before this read
    // answers: the copy read is this station's copy from now on, never its stamp alone (the next save would
    // overwrite that station's change). Lines typed here and never saved go onto it, still unsaved. Unread, or
    // closed since, the copy keeps its stamp: the next save finds the bill changed and reads it again.
    auto reading = sale_freshness::readBillCopy(copyOf(sale()), isEdit());
    const BillRead after = co_await reading;
    if (!self)
        co_return;
    const bool taken
        = after.verdict.kind == SaleFreshness::Kind::Fresh || after.verdict.kind == SaleFreshness::Kind::Changed;
    if (taken && after.bill.id == sale().id) {
        SaleModel copy = after.bill;
        for (SaleProductModel &line : linesNotIn(sale(), copy)) {
            line.sale_id = copy.id;
            copy.get_sale_products().push_back(std::move(line));
        }
        replaceSale(std::move(copy));
    }
    sendSaleToDisplay();
    after_save::printCancelled(sale(), note);
    _loadSaleMoreOption();
    App::alert(title, successText(QStringLiteral("cancel_print_bill")));
}
