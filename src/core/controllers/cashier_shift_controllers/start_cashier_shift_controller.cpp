/*
 * Builds a draft cashier shift from the current outlet, station and working day, posts it, and
 * deals with what the server answered. A press first settles an earlier write whose outcome was
 * unknown, then writes the draft and hands a success to started(), which looks for a competing
 * shift before afterStarted() closes the page. m_saving bars a second press meanwhile, and
 * m_startedAs turns later presses into edits of the shift already started. The page can be removed
 * during a wait, so the coroutines hold a QPointer and test it before touching a field again.
 */
#include "core/controllers/cashier_shift_controllers/start_cashier_shift_controller.h"

#include "core/app/app.h"
#include "core/app/locator.h"
#include "core/app/registry.h"
#include "core/controllers/app_controller/app_controller.h"
#include "core/controllers/home_controllers/home_controller.h"
#include "core/controllers/widget_controllers/window_menu.h"
#include "core/languages/language.h"
#include "core/models/clock.h"
#include "core/models/uuid.h"
#include "core/services/api_service/api.h"
#include "core/services/app_service/i_app_service.h"
#include "core/writes/found_steps.h"
#include "core/writes/record_write.h"
#include "core/writes/records/period_check.h"
#include "core/writes/records/period_fields.h"
#include "core/writes/records/period_starts.h"

#include <QPointer>
#include <chrono>

StartCashierShiftController::StartCashierShiftController() : homeController(Registry::instance().put<HomeController>())
{
}

void StartCashierShiftController::onInit()
{
    Controller::onInit();
    // The task is not awaited: onInit returns at its first wait, and isLoading, true from
    // construction, stays so until the draft is ready.
    start();
}

QCoro::Task<void> StartCashierShiftController::start()
{
    QPointer<StartCashierShiftController> self(this);
    auto pause = clock_source::current().sleep(std::chrono::milliseconds(500));
    co_await pause;
    if (!self)
        co_return;
    onInitState();
    // With an empty list selectedShift stays unset, and a press on start then asks for a shift
    // instead of posting.
    if (!App::shiftList.empty())
        selectedShift = App::shiftList.front();
    popupMenuItems = App::windowTaskBar();
    isLoading = false;
}

void StartCashierShiftController::onInitState()
{
    AppController *app = homeController->appController;
    const OutletModel outlet = app->outlet();
    const StationModel station = app->station();

    CashierShiftModel shift;
    // The empty id marks a shift that the server has not stored yet.
    shift.id = uuid::kEmpty;
    shift.created_by = App::actingUserName();
    shift.created_date = clock_source::now();
    shift.business_branch_name = App::businessBranch.business_branch_name_en;
    shift.working_day_id = App::currentWorkingDay.id;
    shift.working_date = App::currentWorkingDay.working_date;
    shift.outlet_id = outlet.id;
    shift.outlet_name_en = outlet.outlet_name_en;
    shift.outlet_name_kh = outlet.outlet_name_kh;
    shift.opened_station_id = station.id;
    shift.opened_station_name_en = station.station_name_en;
    shift.opened_station_name_kh = station.station_name_kh;
    shift.cash_drawer_id = station.cash_drawer_id;
    shift.cash_drawer_name = station.cash_drawer_name;
    shift.open_amount = 0.0;
    cashierShift = shift;
    // noteText follows the typing, while note is the value the page publishes; both start out
    // equal here.
    noteText = shift.open_note.value_or(QString());
    note = noteText;
}

void StartCashierShiftController::onShiftSelectValueChanged(const std::optional<ShiftModel> &shift)
{
    selectedShift = shift;
}

void StartCashierShiftController::onStartNoteValueChanged(const QString &text)
{
    noteText = text;
}

void StartCashierShiftController::onKeyboardIconPressed(const QString &title)
{
    // Typing updates noteText alone, so note is brought level first; otherwise the keyboard would
    // open with an older text.
    note = noteText;
    QPointer<StartCashierShiftController> self(this);
    locator().get<IAppService>().onKeyboardShow(
        title,
        [self](const QString &text) {
            if (!self)
                return;
            self->note = text;
            self->noteText = text;
        },
        note());
}

QCoro::Task<void> StartCashierShiftController::onStartCashierPressed()
{
    // m_saving stays true across the waits below, so a second press while one is running ends here
    // and posts nothing.
    if (m_saving || !cashierShift())
        co_return;
    QPointer<StartCashierShiftController> self(this);
    const QString title = translate(QStringLiteral("start_cashier_shift"));
    // A start whose outcome is not known is checked again, never posted again.
    m_saving = true;
    isLoading = true;
    auto settling = record_write::settleKept(startWrite(title));
    const std::optional<writes::Outcome<CashierShiftModel>> earlier = co_await settling;
    if (!self)
        co_return;
    if (earlier && earlier->wentThrough()) {
        auto going = started(earlier->record, earlier->body);
        co_await going;
        co_return;
    }
    // Both flags are released before the checks below, because each of those can end the press and
    // must leave the page usable.
    m_saving = false;
    isLoading = false;
    // A kept write was found but did not go through. This press ends with that result, and a new
    // post needs another press.
    if (earlier)
        co_return;
    cashierShift.raw()->open_amount = 0.0;
    note = noteText;
    cashierShift.raw()->open_note = note();
    // The shift name is chosen for a first start only; an edit of a started shift keeps the name
    // it has.
    if (!m_startedAs) {
        if (!selectedShift()) {
            App::warning(title, translate(QStringLiteral("please_select_a_shift_to_continue")));
            co_return;
        }
        std::optional<QString> shiftName = selectedShift()->shift_name;
        // A selected shift without a name takes the name of the first in the list: if that one is
        // "Morning", "Morning" is posted.
        if (!shiftName && !App::shiftList.empty())
            shiftName = App::shiftList.front().shift_name;
        cashierShift.raw()->shift_name = shiftName;
    }

    m_saving = true;
    isLoading = true;
    cashierShift.refresh();
    auto writing = record_write::write(startWrite(title), this);
    const writes::Outcome<CashierShiftModel> written = co_await writing;
    if (!self)
        co_return;
    if (written.wentThrough()) {
        auto going = started(written.record, written.body);
        co_await going;
        co_return;
    }
    m_saving = false;
    isLoading = false;
    if (written.kind == writes::Ended::Stale
        && (written.verdict.message == QString::fromUtf16(period_check::kShiftOpenOnDrawer)
            || written.verdict.kind == SaleFreshness::Kind::PeriodClosed)) {
        // Started on another device meanwhile (the station works in that shift, as the home screen reads it), or the
        // shift this page started was closed there: nothing is this page's to open.
        App::warning(title, translate(written.verdict.message));
        onCancelPressed();
        co_return;
    }
    if (written.kind == writes::Ended::Stale)
        App::error(title, translate(written.verdict.message));
    // Form and comparison copy are both replaced, so the next press builds its edit against what
    // was just read. The note typed here gives way to the one read. If nothing is found, the page
    // keeps what it had.
    if (written.kind == writes::Ended::Stale && written.verdict.kind == SaleFreshness::Kind::Changed && m_startedAs) {
        // Its note changed elsewhere: the page takes the server's copy.
        auto reading = period_starts::startedShift(m_startedAs->id.value_or(QString()));
        const server_read::Answer<CashierShiftModel> now = co_await reading;
        if (!self || !now.found)
            co_return;
        m_startedAs = *now.found;
        cashierShift = *now.found;
        noteText = now.found->open_note.value_or(QString());
        note = noteText;
    }
    // The told flag keeps a refusal that was already shown from being shown twice.
    if (written.kind == writes::Ended::Refused && !written.told)
        App::error(title, translate(written.message));
}

record_write::Write<CashierShiftModel> StartCashierShiftController::startWrite(const QString &title) const
{
    // m_startedAs decides between edit and start: once it is set, another start entry would open a
    // second shift.
    if (m_startedAs)
        return period_starts::shiftEditWrite(title, cashierShift().value_or(CashierShiftModel {}), *m_startedAs);
    return period_check::shiftStartWrite(
        title, cashierShift().value_or(CashierShiftModel {}), homeController->appController->station(), m_formKey);
}

unsettled::Post StartCashierShiftController::startPost(const QString &body)
{
    return unsettled::Post { QString::fromUtf16(period_check::kShiftKind), QString(), body };
}

// Takes its arguments by value, since a coroutine outlives the call that began it. The order
// matters: the competing shift is looked for before the history entry is written, so a withdrawn
// shift leaves none from here.
QCoro::Task<void> StartCashierShiftController::started(CashierShiftModel saved, QString body)
{
    QPointer<StartCashierShiftController> self(this);
    const QString title = translate(QStringLiteral("start_cashier_shift"));
    // This success was an edit. The history entry was written when the start went through, hence
    // the false.
    if (m_startedAs) {
        auto after = afterStarted(saved, body, false);
        co_await after;
        co_return;
    }
    // Two stations may have started a shift on the drawer at the same moment: the later gives way to the earlier.
    const StationModel station = homeController->appController->station();
    auto reading = period_starts::earlierShift(station, saved);
    const std::optional<CashierShiftModel> earlier = co_await reading;
    if (!self)
        co_return;
    if (earlier) {
        auto withdrawing = record_write::write(
            period_starts::shiftWithdrawWrite(title, saved, App::actingUserName(), station), this);
        const writes::Outcome<CashierShiftModel> withdrawn = co_await withdrawing;
        if (!self)
            co_return;
        // An unknown outcome is treated like a withdrawal that went through: the page closes
        // rather than carry on with a shift that may be gone.
        if (withdrawn.wentThrough() || withdrawn.kind == writes::Ended::Unknown) {
            m_saving = false;
            isLoading = false;
            App::warning(title, translate(QStringLiteral("cashier_shift_started_elsewhere_gave_way")));
            onCancelPressed();
            co_return;
        }
        // The withdrawal failed, so the shift still stands; after the message the code goes on as
        // for an ordinary start.
        if (!withdrawn.told)
            App::error(title,
                translate(withdrawn.kind == writes::Ended::Stale ? withdrawn.verdict.message : withdrawn.message));
    }
    // A note typed since the start was posted is carried onto the shift, unsaved, and told; its start entry is
    // written now, once, and the next press saves the note as an edit of that shift.
    const std::optional<CashierShiftModel> posted = unsettled::recordOf<CashierShiftModel>(body);
    CashierShiftModel form = cashierShift().value_or(CashierShiftModel {});
    // The note comes from noteText because typing during the post reaches only that field. If
    // "till 2" was posted and noteText is now "till 2, short", the two differ and the page stays
    // open.
    form.open_note = noteText;
    if (posted && !uuid::isEmpty(saved.id.value_or(QString()))
        && !record_fields::typedSince(*posted, form, period_fields::shiftFields()).isEmpty()) {
        found_steps::shiftStarted(startPost(body), saved);
        // From here startWrite() builds an edit, with this copy as the base it is compared with.
        m_startedAs = record_fields::postedAsFound(saved, *posted, period_fields::shiftFields());
        cashierShift = record_fields::carried(saved, *posted, form, period_fields::shiftFields());
        m_saving = false;
        isLoading = false;
        record_write::tellTypedSince(title);
        co_return;
    }
    auto after = afterStarted(saved, body);
    co_await after;
}

QCoro::Task<void> StartCashierShiftController::afterStarted(CashierShiftModel saved, QString body, bool writeHistory)
{
    QPointer<StartCashierShiftController> self(this);
    if (writeHistory)
        found_steps::shiftStarted(startPost(body), saved);
    auto closing = App::onCloseSnackBar();
    co_await closing;
    // The flags and the closing need the page, but the success message below is shown even when
    // the page has gone during the wait.
    if (self) {
        m_saving = false;
        isLoading = false;
        onCancelPressed();
    }
    App::alert(
        translate(QStringLiteral("start_cashier_shift")), translate(QStringLiteral("cashier_shift_was_started")));
}

void StartCashierShiftController::onCancelPressed()
{
    if (ui_port::isInstalled())
        ui_port::get().back();
    // Removal comes last, and callers read no field of the page after this call, as the registry
    // may have destroyed it.
    Registry::instance().remove<StartCashierShiftController>();
}

void StartCashierShiftController::onPopupSelected(const PopupMenuItemModel &item)
{
    window_menu::onPopupSelected(item);
}
