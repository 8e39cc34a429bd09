// Leaving the bill: submit, hold, new bill and the back button, with the button states they need.

#include "core/controllers/sale_controllers/sale_controller.h"

#include "core/writes/bill_after_save.h"
#include "core/writes/bill_write.h"

#include "core/app/app.h"
#include "core/app/registry.h"
#include "core/app/ui_port.h"
#include "core/controllers/sale_controllers/sale_controller_support.h"
#include "core/controllers/sale_controllers/sale_payment_routes.h"
#include "core/controllers/sale_controllers/sale_routes.h"
#include "core/languages/language.h"
#include "core/services/api_service/api.h"
#include "core/services/history_service/i_history_service.h"
#include "core/services/print_service/print_request.h"
#include "core/services/sale_service/i_sale_service.h"
#include "core/writes/sale_save_freshness.h"

#include <chrono>

using sale_support::back;
using sale_support::hasLines;
using sale_support::isSaved;
using ExitGuard = sale_support::SingleFlight;

namespace {

// "sale_was_submited" only once every kitchen and waiting-order request got through.
QCoro::Task<bool> reportSubmitted(std::vector<QCoro::Task<PrintOutcome>> prints)
{
    // The tasks are moved in, since a coroutine task has one owner and cannot be copied.
    return PrintRequest::reportOutcome(
        std::move(prints), translate(QStringLiteral("submit")), translate(QStringLiteral("sale_was_submited")));
}

} // namespace

// True as soon as one line has a status that allows sending to the printer. An absent line list
// gives an empty loop, an absent status is looked up as 0, and a status that is not found counts
// as nothing to send.
bool SaleController::hasItemNotYetSent(const SaleModel &bill)
{
    for (const SaleProductModel &line : bill.sale_products.value_or(std::vector<SaleProductModel> {})) {
        const auto status = App::getSaleProductStatus(line.status_id.value_or(0));
        if (status && status->allow_send_to_printer == true)
            return true;
    }
    return false;
}

// The same condition submit tests on entry: a saved bill may be submitted even when it has no
// lines left.
bool SaleController::isCanSubmitOrder() const
{
    return isSaleSaved() || hasLines(sale());
}

// Goes by fixed status ids, where hasItemNotYetSent asks the status record. A line without a
// status reads as 0 and does not match.
bool SaleController::isExistItemPendingSubmit() const
{
    for (const SaleProductModel &line : sale().sale_products.value_or(std::vector<SaleProductModel> {})) {
        const int status = line.status_id.value_or(0);
        if (status == 1 || status == 3 || status == 4)
            return true;
    }
    return false;
}

bool SaleController::isNewBillVisibled() const
{
    return hasLines(sale()) || isSaleSaved();
}

void SaleController::leaveToTablePlan()
{
    if (!ui_port::isInstalled())
        return;
    sale_support::backToHomeScreen();
    ui_port::get().navigate(sale_routes::tablePlanScreen, {});
}

// Pops pages while the current one belongs to the bill. Outside table mode the sale screen is
// where the next bill is made, so popping stops there: from the payment screen above it, one step
// back is taken. In table mode the sale screen goes as well.
void SaleController::leaveBillPages()
{
    if (!ui_port::isInstalled())
        return;
    IUi &ui = ui_port::get();
    const auto isBillPage = [](const QString &route) {
        return route == sale_routes::saleScreen || route == sale_routes::saleOrderItemScreen
            || route == sale_payment_screen::name;
    };
    const bool keepsSaleScreen = !isTableMode();
    // The route is read afresh on each turn, because back() changes it.
    while (isBillPage(ui.currentRoute()) && !(keepsSaleScreen && ui.currentRoute() == sale_routes::saleScreen))
        ui.back();
}

// --- submit

QCoro::Task<void> SaleController::onSubmitPressed(bool isSmallScreen)
{
    // An unsaved bill may first need the working day confirmed. The submit then runs from that
    // callback, and this coroutine ends without waiting for it.
    if (App::isConfirmCloseNextDate() && !isSaleSaved()) {
        QPointer<SaleController> self(this);
        saleService.onConfirmCloseWorkingDay([self, isSmallScreen] {
            if (self)
                self->submit(isSmallScreen);
        });
        co_return;
    }
    auto run = submit(isSmallScreen);
    co_await run;
}

QCoro::Task<void> SaleController::submit(bool isSmallScreen)
{
    QPointer<SaleController> self(this);
    // Taken before the first wait and held in the coroutine's frame until the end. Submit, hold
    // and new bill share m_exitInFlight, so a second press of any of them returns while one is
    // still running.
    const ExitGuard guard(this, &SaleController::m_exitInFlight);
    if (!guard.owns() || isCheckingSaveOutcome())
        co_return;
    if (!hasLines(sale()) && !isSaleSaved())
        co_return;

    // Status and print flag are set on a copy, so a failed save leaves the bill on screen with its
    // own values.
    SaleModel copy = copyOf(sale());
    // Status 3 keeps its status and print flag; anything else becomes status 1 and unprinted. The
    // skip of the save below can therefore apply only to status 3: a printed bill of status 2 is
    // turned into 1 with the flag off, and is saved.
    if (copy.status_id != 3) {
        copy.status_id = 1;
        copy.is_print_invoice = false;
    }
    const bool printed = copy.is_print_invoice == true;
    std::vector<QCoro::Task<PrintOutcome>> prints;
    if (!printed) {
        auto save = onSaveSale(copy, std::nullopt, false, after_save::context(after_save::kSubmit));
        const SaleModel saved = co_await save;
        // Without a saved bill the cashier stays on the page, and no print request is made.
        if (!self || !isSaved(saved))
            co_return;
        // The requests need the saved bill, so they come after the save. Their outcome is awaited
        // only after the page is left, which keeps a slow printer from holding the cashier there.
        prints = after_save::submitted(saved);
    }

    if (isEdit()) {
        leaveToTablePlan();
    } else {
        auto closing = App::onCloseSnackBar();
        co_await closing;
        if (!self)
            co_return;
        back();
        // On the small layout a bill that still counts as unsaved takes a second step back, and
        // the controller is closed too.
        if (isSmallScreen && !isSaleSaved()) {
            back();
            onClose();
        }
    }
    // Uses only locals of the coroutine, so it needs no test of self although the pages may be
    // gone by now.
    if (!printed) {
        auto reporting = reportSubmitted(std::move(prints));
        co_await reporting;
    }
}

// --- hold

QCoro::Task<void> SaleController::onHoldBillPressed(bool isSmallScreen)
{
    QPointer<SaleController> self(this);
    const ExitGuard guard(this, &SaleController::m_exitInFlight);
    if (!guard.owns() || isCheckingSaveOutcome())
        co_return;
    // Stricter than submit: a saved bill without lines cannot be held.
    if (!hasLines(sale()))
        co_return;

    SaleModel copy = copyOf(sale());
    // Outside table mode a held bill goes back to unprinted; in table mode the print flag is kept.
    if (!isTableMode())
        copy.is_print_invoice = false;
    copy.status_id = 2;
    auto save = onSaveSale(copy);
    const SaleModel saved = co_await save;
    // Returning here keeps the bill on screen; it is replaced only after its save has succeeded.
    if (!self || !isSaved(saved))
        co_return;

    auto fresh = startFreshSale(parsedGuestCover(false));
    co_await fresh;
    if (!self)
        co_return;
    auto count = loadTotalBill();
    co_await count;
    if (!self)
        co_return;
    _loadSaleMoreOption();
    auto closing = App::onCloseSnackBar();
    co_await closing;
    if (!self)
        co_return;

    // The steps back depend on mode and layout. Large layout: one in table mode, none otherwise,
    // so the fresh bill stays on screen. Small layout: three in table mode, one otherwise, with
    // onClose before the last.
    if (isTableMode())
        back();
    if (isSmallScreen) {
        if (isTableMode())
            back();
        onClose();
        back();
    }
    // The number comes from the saved bill, since the screen already holds the fresh one.
    App::alert(translate(QStringLiteral("invoice")) + QStringLiteral(" #") + saved.sale_number.value_or(QString()),
        translate(QStringLiteral("hold_bill")) + u' ' + translate(QStringLiteral("success")) + u'.');
}

// Puts a new, unsaved bill on screen for the current table and sale type. The id and the old table
// and type are reset before the wait, while the bill itself is replaced only once the service has
// returned one. Callers must have saved the previous bill first.
QCoro::Task<void> SaleController::startFreshSale(std::optional<int> guests)
{
    QPointer<SaleController> self(this);
    saleId = uuid::kEmpty;
    oldTable = table();
    oldSaleType = saleType();
    isEdit = false;
    auto create = saleService.onCreateSale(guests, saleType(), table());
    SaleModel bill = co_await create;
    if (!self)
        co_return;
    putNewSale(std::move(bill));
    isLoadFailed = false;
}

// --- new bill

QCoro::Task<void> SaleController::onNewBillPressed(bool isSmallScreen)
{
    if (App::isConfirmCloseNextDate() && !isSaleSaved()) {
        QPointer<SaleController> self(this);
        saleService.onConfirmCloseWorkingDay([self, isSmallScreen] {
            if (self)
                self->newBill(isSmallScreen);
        });
        co_return;
    }
    auto run = newBill(isSmallScreen);
    co_await run;
}

// Stores the current bill, then starts another for the same table and sale type. In table mode the
// bill is saved as submitted, or left alone when already printed; otherwise it is saved as held.
// The new bill then goes straight on screen, or through checkInNewSale on a check-in table.
QCoro::Task<void> SaleController::newBill(bool isSmallScreen)
{
    QPointer<SaleController> self(this);
    const ExitGuard guard(this, &SaleController::m_exitInFlight);
    if (!guard.owns() || isCheckingSaveOutcome())
        co_return;
    if (!hasLines(sale()) && !isSaleSaved())
        co_return;
    auto closing = App::onCloseSnackBar();
    co_await closing;
    if (!self)
        co_return;

    SaleModel copy = copyOf(sale());
    SaleModel saved;
    // Keeps the empty id when a printed bill skips the save; the check-in below then takes the
    // previous id from the bill on screen.
    saved.id = uuid::kEmpty;
    if (isTableMode()) {
        const bool printed = copy.is_print_invoice == true;
        if (!printed) {
            if (copy.status_id != 3)
                copy.status_id = 1;
            Json kitchen = Json::object();
            kitchen["kitchen"] = true;
            auto save = onSaveSale(copy, std::nullopt, false, after_save::context(after_save::kNewBill, kitchen));
            saved = co_await save;
            if (!self)
                co_return;
            // Stays set while the pages are swapped and the fresh bill is made. The failed save
            // just below clears it, and otherwise the end of the method does.
            isLoading = true;
            if (!isSaved(saved)) {
                isLoading = false;
                co_return;
            }
        }
        if (isSmallScreen) {
            if (!isSaleSaved()) {
                back();
            } else {
                // A printed bill is not saved here: its guests are those on screen.
                const SaleModel &left = printed ? copy : saved;
                const QString guests = QString::number(left.guest_cover.value_or(0));
                QVariantMap args;
                args.insert(sale_routes::argSaleId, uuid::kEmpty);
                args.insert(sale_routes::argTable, json::dump(table().toJson()));
                args.insert(sale_routes::argSaleType, json::dump(saleType().toJson()));
                args.insert(sale_routes::argGuestCover, guests);
                // The bill's page goes and the menu page comes in its place, keeping this controller.
                args.insert(sale_routes::argTakeOver, true);
                auto pause = clock_source::current().sleep(std::chrono::milliseconds(200));
                co_await pause;
                if (!self)
                    co_return;
                // The page is popped before the new one is opened, so the two do not stack.
                if (ui_port::isInstalled()) {
                    ui_port::get().back();
                    ui_port::get().navigate(sale_routes::saleScreen, args);
                }
                // The controller is looked up in the registry, since after the page change the
                // live one need not be this one. Its initialisation may also end this one, hence
                // the test after it.
                if (SaleController *live = Registry::instance().find<SaleController>())
                    live->onInitState();
                if (!self)
                    co_return;
            }
        }
        if (!printed) {
            // Not awaited: the fresh bill does not wait for the kitchen.
            reportSubmitted(after_save::newBillSaved(saved, true));
        }
    } else {
        // Outside table mode the bill is parked as in onHoldBillPressed: status 2, unprinted, and
        // with its invoice text emptied.
        copy.is_print_invoice = false;
        copy.pos_invoice = QStringLiteral("");
        copy.status_id = 2;
        auto save = onSaveSale(copy, std::nullopt, false, after_save::context(after_save::kNewBill));
        saved = co_await save;
        if (!self || !isSaved(saved))
            co_return;
        after_save::newBillSaved(saved, false);
    }

    // The same reset as in startFreshSale, written out here because on a check-in table the fresh
    // bill must be posted before it may be shown.
    saleId = uuid::kEmpty;
    oldTable = table();
    oldSaleType = saleType();
    isEdit = false;
    auto create = saleService.onCreateSale(parsedGuestCover(false), saleType(), table());
    SaleModel fresh = co_await create;
    if (!self)
        co_return;
    if (getIsCheckInTable()) {
        auto checkIn = checkInNewSale(std::move(fresh), isSaved(saved) ? *saved.id : sale().id.value_or(uuid::kEmpty));
        co_await checkIn;
        if (!self)
            co_return;
    } else {
        putNewSale(std::move(fresh));
        isLoadFailed = false;
    }
    auto count = loadTotalBill();
    co_await count;
    if (!self)
        co_return;
    _loadSaleMoreOption();
    isLoading = false;
}

// Posts the fresh bill as a check-in on the table and loads what was stored. When nothing was
// stored, the controller goes back to previousId, the bill that was on the table before.
QCoro::Task<void> SaleController::checkInNewSale(SaleModel bill, QString previousId)
{
    QPointer<SaleController> self(this);
    const DateTime now = clock_source::now().toLocal();
    const QDateTime local = now.toQDateTime();
    bill.check_in_by = App::orderTakerName();
    // Rebuilt from its parts down to the minute, so the seconds are dropped: 14:05:37 becomes
    // 14:05.
    bill.check_in_date = DateTime::local(
        local.date().year(), local.date().month(), local.date().day(), local.time().hour(), local.time().minute());
    const QString typeName = saleType().sale_type_name.value_or(QString());
    const QString title = translate(QStringLiteral("error"));

    // The table is read as the plan's check-in reads it: the bill just saved, and those the screen counted, are
    // the only ones the check-in may stand beside.
    bill_write::Write w = billWrite(title, sale_posts::kCheckIn, bill,
        saleService.submitSaleData(false, typeName, table(), bill, typeName, table()));
    // Keyed by the table rather than by the bill, whose id is still empty.
    w.key = sale_posts::tableKey(table().id);
    w.path = QStringLiteral("Sale/Save?is_edit=false");
    // The previous bill is added to those already seen; without it, the bill just saved would look
    // like a stranger on the table.
    w.reads = bill_write::Reads::ontoTable(table(), QStringList(tableBillsSeen) << previousId, App::currentOutlet);
    Json known = Json::array();
    known.push_back(json::write(previousId));
    w.context["known_ids"] = std::move(known);
    auto writing = bill_write::write(std::move(w));
    const bill_write::Outcome written = co_await writing;
    if (!self)
        co_return;

    using Kind = bill_write::Outcome::Kind;
    if (written.kind == Kind::Stale) {
        // Said over the submit's own text, which is on its way.
        auto closing = App::onCloseSnackBar();
        co_await closing;
        if (!self)
            co_return;
        // A closed period has its own handling, which replaces the messages and the return to the
        // previous bill below.
        if (written.verdict.kind == SaleFreshness::Kind::PeriodClosed) {
            auto stale = onSaleFoundStale(written.verdict, title);
            co_await stale;
            co_return;
        }
        if (written.verdict.kind == SaleFreshness::Kind::ReadFailed)
            App::error(title, translate(written.verdict.message));
        else
            App::warning(translate(QStringLiteral("check_in")), translate(written.verdict.message));
    } else if (written.kind == Kind::Refused && !written.told) {
        App::error(title, translate(written.message));
    }
    // Both outcomes carry a stored sale, so it is loaded by its id instead of showing the local
    // copy.
    if (written.isSaved() || written.kind == Kind::Earlier) {
        saleId = written.sale.id.value_or(uuid::kEmpty);
        isEdit = false;
        auto load = onLoadSale();
        co_await load;
        co_return;
    }
    // newBill had emptied the id for the fresh bill, so it is pointed back at the bill that still
    // exists.
    saleId = previousId;
    // A new bill just saved stays on screen as the saved bill it now is, so that it is never posted anew.
    if (previousId != sale().id.value_or(uuid::kEmpty)) {
        isEdit = false;
        auto load = onLoadSale();
        co_await load;
    }
}

// --- back

QCoro::Task<void> SaleController::onNavigationBackPressed(bool isSmallScreen)
{
    QPointer<SaleController> self(this);
    // The bill stays while the server is asked whether its last post went through.
    if (isCheckingSaveOutcome())
        co_return;
    // On the small layout a saved bill is left without a question; on the large one unsent items
    // raise it for saved and unsaved bills alike.
    if ((!isSmallScreen || !isSaleSaved()) && hasItemNotYetSent(sale())) {
        QList<DialogAction> actions;
        actions.append({ translate(QStringLiteral("hold")), DialogAction::Role::Primary,
            [self] {
                App::onCloseDialog();
                if (self)
                    self->onHoldBillPressed();
            },
            QStringLiteral("save_alt") });
        // Submitting is offered in table mode only; hold and exit are offered in both.
        if (isTableMode()) {
            actions.append({ translate(QStringLiteral("submit")), DialogAction::Role::Info,
                [self] {
                    App::onCloseDialog();
                    if (self)
                        self->onSubmitPressed();
                },
                QStringLiteral("forward") });
        }
        actions.append({ translate(QStringLiteral("exit")), DialogAction::Role::Error,
            [] {
                App::onCloseDialog();
                back();
            },
            QStringLiteral("reply") });
        // Each choice leaves or sends the bill; a tap beside it (or Escape, Back) stays on the bill as it is.
        App::choiceDialogBox(translate(QStringLiteral("there_are_some_item_not_yet_submit_order")),
            translate(QStringLiteral("confirm")), actions, 50, true);
        co_return;
    }
    back();
}
