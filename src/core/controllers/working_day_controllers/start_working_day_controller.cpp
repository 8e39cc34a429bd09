/*
 * Builds a new working day for the station's cash drawer, takes a starting amount per currency and
 * an opening note, and posts the day once the user confirms. A press first settles any start kept
 * from before, then checks the rates, asks, and hands over to _onSave(). Both the settling and the
 * save can end in started(), which gives way to an earlier day, carries later typing onto the
 * saved day, or closes the page. m_saving keeps presses from overlapping, and m_startedAs, once
 * set, turns further saves into edits. Coroutines hold a QPointer to the page and test it after
 * waiting, before touching members.
 */
#include "core/controllers/working_day_controllers/start_working_day_controller.h"

#include "core/app/app.h"
#include "core/app/locator.h"
#include "core/app/registry.h"
#include "core/controllers/app_controller/app_controller.h"
#include "core/controllers/cash_drawer_controllers/cash_drawer_amount_data.h"
#include "core/controllers/home_controllers/home_controller.h"
#include "core/controllers/widget_controllers/window_menu.h"
#include "core/extensions/amount_parsing.h"
#include "core/languages/language.h"
#include "core/models/clock.h"
#include "core/models/uuid.h"
#include "core/services/api_service/api.h"
#include "core/services/app_service/i_app_service.h"
#include "core/writes/found_steps.h"
#include "core/writes/record_write.h"
#include "core/writes/records/drawer_check.h"
#include "core/writes/records/period_check.h"
#include "core/writes/records/period_fields.h"
#include "core/writes/records/period_starts.h"

#include <QPointer>
#include <algorithm>
#include <chrono>

StartWorkingDayController::StartWorkingDayController()
    : homeController(Registry::instance().put<HomeController>()), appService(locator().get<IAppService>())
{
}

void StartWorkingDayController::onInit()
{
    Controller::onInit();
    start();
}

// isLoading is true from construction and falls only after the day and the menu are set, so the
// page is not shown as ready while workingDay is still empty.
QCoro::Task<void> StartWorkingDayController::start()
{
    QPointer<StartWorkingDayController> self(this);
    auto pause = clock_source::current().sleep(std::chrono::milliseconds(500));
    co_await pause;
    if (!self)
        co_return;
    onInitState();
    popupMenuItems = App::windowTaskBar();
    isLoading = false;
}

// Takes the branch, outlet and station from the home controller's app controller, which must be
// set by then. The day's own fields are filled first because each amount row copies its id, user,
// branch, outlet and drawer from them.
void StartWorkingDayController::onInitState()
{
    AppController *app = homeController->appController;
    const BusinessBranchModel branch = app->businessBranch();
    const OutletModel outlet = app->outlet();
    const StationModel station = app->station();

    WorkingDayModel day;
    const DateTime now = clock_source::now();
    day.id = uuid::kEmpty;
    day.business_branch_id = branch.id;
    day.business_branch_name_en = branch.business_branch_name_en;
    day.business_branch_name_kh = branch.business_branch_name_kh;
    day.created_by = App::actingUserName();
    day.created_date = now;
    day.working_date = now;
    day.last_modified_date = now;
    day.outlet_id = outlet.id;
    day.outlet_name_en = outlet.outlet_name_en;
    day.outlet_name_kh = outlet.outlet_name_kh;
    day.opened_station_id = station.id;
    day.opended_station_name_en = station.station_name_en;
    day.opended_station_name_kh = station.station_name_kh;
    day.cash_drawer_id = station.cash_drawer_id;
    day.cash_drawer_name = station.cash_drawer_name;
    day.cashier_shifts = std::vector<CashierShiftModel> {};

    std::vector<CurrencyModel> currencies = App::currencyList;
    // A currency without a sort value counts as 0, and ties keep their order in App::currencyList:
    // sorts 2, none, 1 come out as none, 1, 2. This order fixes the row index that the amount
    // methods take.
    std::stable_sort(currencies.begin(), currencies.end(),
        [](const CurrencyModel &a, const CurrencyModel &b) { return a.sort.value_or(0) < b.sort.value_or(0); });
    std::vector<CashDrawerAmountModel> rows;
    for (const CurrencyModel &currency : currencies) {
        CashDrawerAmountModel row;
        row.id = uuid::kEmpty;
        row.working_day_id = day.id;
        row.created_by = day.created_by;
        row.created_date = clock_source::now();
        row.last_modified_date = row.created_date;
        row.business_branch_id = day.business_branch_id;
        row.outlet_id = day.outlet_id;
        row.cash_drawer_id = day.cash_drawer_id;
        row.currency_id = currency.id;
        row.currency_name = currency.currency_name_en;
        row.format = currency.currency_format;
        row.exchange_rate = currency.exchange_rate;
        row.transaction_type_name = cash_drawer::startingAmount;
        row.amount = 0.0;
        row.base_currency_amount = 0.0;
        row.multiplier_value = 1;
        rows.push_back(row);
    }
    // The rows are set before the day is assigned to workingDay, so its observers get the day and
    // its rows together. With no currencies the list is present but empty.
    day.cash_drawer_amounts = rows;

    workingDay = day;
    noteText = day.open_note;
    note = day.open_note.value_or(QString());
}

std::vector<CashDrawerAmountModel> StartWorkingDayController::getCashDrawerAmountModel() const
{
    return workingDay().cash_drawer_amounts.value_or(std::vector<CashDrawerAmountModel> {});
}

// Typing in the note field changes only noteText; note catches up here, when an amount field
// changes, a note keyboard opens or start is pressed. An unset noteText leaves note as it is.
void StartWorkingDayController::copyNote()
{
    if (noteText)
        note = *noteText;
}

// The one place where an amount changes, for both the field and the keypad. It edits the row in
// place through raw(), so refresh() must come last, once the row and the total agree.
void StartWorkingDayController::applyAmount(int row, const QString &text, bool fromField)
{
    if (fromField)
        copyNote();
    // The index is checked against the rows as they are now, since a keypad can answer after they
    // were replaced. With two rows, -1 and 2 are both ignored.
    auto &rows = workingDay.raw().cash_drawer_amounts;
    if (!rows || row < 0 || row >= int(rows->size()))
        return;
    CashDrawerAmountModel &r = (*rows)[size_t(row)];
    r.amount_text = text;
    // The text is kept as typed in amount_text even when it does not parse; the amount then counts
    // as 0.
    const std::optional<double> value = amount_parsing::parseDecimal(text);
    r.amount = value.value_or(0.0);
    // A currency without a usable rate adds nothing; the save then refuses it.
    r.base_currency_amount = amount_parsing::toBaseAmount(*r.amount, r.exchange_rate);
    // The total is summed afresh instead of adjusted, so repeated edits cannot make it drift. Base
    // amounts of 50 and 12.5 give 62.5; changing the first to 20 gives 32.5.
    double total = 0.0;
    for (const CashDrawerAmountModel &each : *rows)
        total += each.base_currency_amount.value_or(0.0);
    totalAmount = total;
    workingDay.refresh();
}

void StartWorkingDayController::onCurrencyValueChanged(int row, const QString &text)
{
    applyAmount(row, text, true);
}

void StartWorkingDayController::onKeypadIconPress(int row)
{
    const std::vector<CashDrawerAmountModel> rows = getCashDrawerAmountModel();
    if (row < 0 || row >= int(rows.size()))
        return;
    const CashDrawerAmountModel &r = rows[size_t(row)];
    const double amount = r.amount.value_or(0.0);
    // An amount of 0 opens the keypad blank, so the user need not delete a zero first; any other
    // amount opens as its decimal text.
    const QString start = amount == 0.0 ? QString() : amount_parsing::decimalText(amount);
    QPointer<StartWorkingDayController> self(this);
    // The callback may run after the page is gone, so it holds a QPointer and the row's index, not
    // a reference into the local copy of the rows.
    appService.onKeyboardShow(
        r.currency_name.value_or(QString()),
        [self, row](const QString &text) {
            if (self)
                self->applyAmount(row, text, false);
        },
        start, true);
}

void StartWorkingDayController::onKeyboardIconPressed(const QString &title)
{
    copyNote();
    QPointer<StartWorkingDayController> self(this);
    appService.onKeyboardShow(
        title,
        [self](const QString &text) {
            if (!self)
                return;
            // note and noteText are set together; otherwise the next copyNote() would put the
            // older typed text back over the keyboard's.
            self->note = text;
            self->noteText = text;
        },
        note());
}

void StartWorkingDayController::onStartNoteChanged(const QString &text)
{
    noteText = text;
}

QCoro::Task<void> StartWorkingDayController::onStartWorkingDayPressed()
{
    QPointer<StartWorkingDayController> self(this);
    auto closing = App::onCloseSnackBar();
    co_await closing;
    // m_saving is read after the wait, and settleEarlier() sets it before its own first wait. Of
    // two quick presses, the second therefore finds it set and stops.
    if (!self || m_saving)
        co_return;
    // A start whose outcome is not known is checked again, never posted again.
    auto earlier = settleEarlier();
    // True also covers the page having gone during the wait. When an earlier start is found, this
    // press ends without a question, whatever that start's outcome was.
    const bool blocked = co_await earlier;
    if (!self || blocked)
        co_return;
    copyNote();
    workingDay.raw().open_note = note();

    // An amount in a currency whose rate cannot convert it would be stored at a base amount of 0.
    for (const CashDrawerAmountModel &row : getCashDrawerAmountModel()) {
        // Only a row with an amount needs a rate: 0 in a currency without one passes, 5 stops the
        // start. The first such row is named in the warning and nothing is posted.
        if (row.amount.value_or(0.0) != 0.0 && !amount_parsing::isUsableRate(row.exchange_rate)) {
            App::warning(translate(QStringLiteral("start_working_day")),
                cash_drawer::rateNotSetMessage(row.currency_name.value_or(QString())));
            co_return;
        }
    }

    // The press ends here; the save runs from the dialog's callback, which is why _onSave() tests
    // m_saving again for itself.
    App::confirmDialogBox(
        translate(QStringLiteral("do_you_want_to_continue")),
        [self] {
            if (self)
                self->_onSave();
        },
        App::mainCurrencyFormat(totalAmount()));
}

// Both settleEarlier() and _onSave() build their write here, so the kept start that is looked for
// and the one that is posted come from the same page state.
record_write::Write<WorkingDayModel> StartWorkingDayController::startWrite() const
{
    const QString title = translate(QStringLiteral("start_working_day"));
    const QString amount = App::mainCurrencyFormat(totalAmount());
    // A day this page started already: what was typed since is an edit of it, never a second start.
    if (m_startedAs)
        return period_starts::dayEditWrite(title, workingDay(), *m_startedAs, amount);
    return period_check::dayStartWrite(title, workingDay(), station(), amount, m_formKey);
}

QCoro::Task<void> StartWorkingDayController::_onSave()
{
    if (m_saving)
        co_return;
    QPointer<StartWorkingDayController> self(this);
    m_saving = true;
    isLoading = true;
    workingDay.refresh();
    auto writing = record_write::write(startWrite(), this);
    const writes::Outcome<WorkingDayModel> written = co_await writing;
    if (!self)
        co_return;
    m_saving = false;
    isLoading = false;
    if (written.wentThrough()) {
        auto going = started(written.record, written.body);
        co_await going;
        co_return;
    }
    // This must come before the test for Told: both are Stale outcomes, and a refused edit of this
    // page's own day would otherwise be handled as a day already open on the drawer.
    if (written.kind == writes::Ended::Stale && m_startedAs) {
        auto refused = editRefused(written.verdict);
        co_await refused;
        co_return;
    }
    const QString title = translate(QStringLiteral("start_working_day"));
    if (written.kind == writes::Ended::Stale && written.verdict.kind == SaleFreshness::Kind::Told) {
        // A day open on the drawer (the cashier was told whose): the station works in it, as the home screen reads it.
        onCancelPressed();
        co_return;
    }
    if (written.kind == writes::Ended::Stale)
        App::error(title, translate(written.verdict.message));
    // A refusal already told is not shown a second time. For an unknown outcome nothing is added
    // here, and the next press goes through settleEarlier() before posting.
    if (written.kind == writes::Ended::Refused && !written.told)
        App::error(title, translate(written.message));
}

StationModel StartWorkingDayController::station() const
{
    return homeController->appController->station();
}

// No outcome at all means nothing was kept and the press may go on. An outcome of whatever kind
// blocks it, and one that went through is first taken up by started().
QCoro::Task<bool> StartWorkingDayController::settleEarlier()
{
    QPointer<StartWorkingDayController> self(this);
    m_saving = true;
    isLoading = true;
    auto settling = record_write::settleKept(startWrite());
    const std::optional<writes::Outcome<WorkingDayModel>> earlier = co_await settling;
    if (!self)
        co_return true;
    m_saving = false;
    isLoading = false;
    if (earlier && earlier->wentThrough()) {
        auto going = started(earlier->record, earlier->body);
        co_await going;
    }
    // Reads only the local outcome, because started() may have closed the page by now.
    co_return earlier.has_value();
}

// The record and body are taken by value: a coroutine's reference parameters could dangle once it
// waits, while copies live in its frame.
QCoro::Task<void> StartWorkingDayController::started(WorkingDayModel saved, QString body)
{
    QPointer<StartWorkingDayController> self(this);
    if (m_startedAs) {
        // The edit of the day this page started: its start entry is written.
        auto after = afterStarted(saved, body, false);
        co_await after;
        co_return;
    }
    const QString title = translate(QStringLiteral("start_working_day"));
    // Two stations may have started a day on the drawer at the same moment: the later gives way to the earlier.
    m_saving = true;
    isLoading = true;
    auto reading = period_starts::earlierDay(station(), saved);
    const std::optional<WorkingDayModel> earlier = co_await reading;
    if (!self)
        co_return;
    if (earlier) {
        // The withdrawal is a write of its own and can fail too. Gone through or unknown, the page
        // gives way and closes; refused, the code carries on below with the day as started.
        auto withdrawing = record_write::write(
            period_starts::dayWithdrawWrite(title, saved, App::actingUserName(), station()), this);
        const writes::Outcome<WorkingDayModel> withdrawn = co_await withdrawing;
        if (!self)
            co_return;
        m_saving = false;
        isLoading = false;
        if (withdrawn.wentThrough() || withdrawn.kind == writes::Ended::Unknown) {
            App::warning(title, translate(QStringLiteral("working_day_started_elsewhere_gave_way")));
            App::authUserName = QString();
            onCancelPressed();
            co_return;
        }
        // Not withdrawn (refused): the day stays as started, and the cashier knows why.
        if (!withdrawn.told)
            App::error(title,
                translate(withdrawn.kind == writes::Ended::Stale ? withdrawn.verdict.message : withdrawn.message));
    }
    m_saving = false;
    isLoading = false;
    // When typing was carried over, the page stays open with its flags cleared, ready for the next
    // press. Otherwise the start is finished and the page closes.
    if (!carriedTyped(saved, body)) {
        auto after = afterStarted(saved, body);
        co_await after;
    }
}

// The error is shown for each refusal; what follows depends on its kind. Anything but a closed
// period or a changed day leaves the page as it was, with the typed values still on it.
QCoro::Task<void> StartWorkingDayController::editRefused(SaleFreshness verdict)
{
    QPointer<StartWorkingDayController> self(this);
    const QString title = translate(QStringLiteral("start_working_day"));
    App::error(title, translate(verdict.message));
    // Closed or deleted elsewhere: the day is not this page's to open again.
    if (verdict.kind == SaleFreshness::Kind::PeriodClosed) {
        onCancelPressed();
        co_return;
    }
    if (verdict.kind != SaleFreshness::Kind::Changed || !m_startedAs)
        co_return;
    // Its note changed elsewhere: the page takes the server's copy, and the count typed stays on it, unsaved.
    isLoading = true;
    auto reading = period_starts::startedDay(m_startedAs->id.value_or(QString()));
    const server_read::Answer<WorkingDayModel> now = co_await reading;
    if (!self)
        co_return;
    isLoading = false;
    // Without the server's copy nothing is replaced, so m_startedAs keeps the earlier copy for the
    // next edit to be compared with.
    if (!now.found)
        co_return;
    WorkingDayModel day = *now.found;
    const std::vector<CashDrawerAmountModel> none;
    day.cash_drawer_amounts = drawer_check::recountOnto(
        day.cash_drawer_amounts.value_or(none), getCashDrawerAmountModel(), cash_drawer::startingAmount);
    // The base for the next edit is the server's copy without the typed count, while workingDay
    // has that count laid on it. Storing the merged day here would hide the count from the
    // comparison. The note shown becomes the server's.
    m_startedAs = *now.found;
    workingDay = day;
    noteText = day.open_note;
    note = day.open_note.value_or(QString());
}

bool StartWorkingDayController::carriedTyped(const WorkingDayModel &saved, const QString &body)
{
    const QString type = cash_drawer::startingAmount;
    const std::optional<WorkingDayModel> posted = unsettled::recordOf<WorkingDayModel>(body);
    const std::vector<CashDrawerAmountModel> none;
    const std::vector<CashDrawerAmountModel> &held = saved.cash_drawer_amounts ? *saved.cash_drawer_amounts : none;
    // Without a readable posted record there is nothing to compare the page with, and without an
    // id there is no day to edit, so the start is finished as posted.
    if (!posted || uuid::isEmpty(saved.id.value_or(QString())))
        return false;
    WorkingDayModel form = workingDay();
    // noteText comes first because it may hold typing that has not reached note yet.
    form.open_note = noteText ? *noteText : note();
    const bool recount = !held.empty()
        && drawer_check::recounted(posted->cash_drawer_amounts.value_or(none), getCashDrawerAmountModel(), type);
    // The page is compared with what was posted, not with what came back, so a value the server
    // filled in does not pass for typing.
    const bool typed = !record_fields::typedSince(*posted, form, period_fields::dayFields()).isEmpty();
    if (!recount && !typed)
        return false;
    // The day was opened with what was posted: that is its one start entry. What was typed since stays on the page,
    // carried onto the day, not saved yet: the next press saves it as an edit of that day.
    found_steps::dayStarted(unsettled::Post { QString::fromUtf16(period_check::kDayKind), QString(), body }, saved);
    WorkingDayModel day = record_fields::carried(saved, *posted, form, period_fields::dayFields());
    if (recount)
        day.cash_drawer_amounts = drawer_check::recountOnto(held, getCashDrawerAmountModel(), type);
    // From here startWrite() builds an edit and started() takes its short path, which skips the
    // search for an earlier day and writes no second start entry.
    m_startedAs = record_fields::postedAsFound(saved, *posted, period_fields::dayFields());
    workingDay = day;
    noteText = day.open_note;
    note = day.open_note.value_or(QString());
    record_write::tellTypedSince(translate(QStringLiteral("start_working_day")));
    return true;
}

// m_saving is left set, since the page is on its way out. writeHistory is false when the start
// entry was already written as typing was carried over.
QCoro::Task<void> StartWorkingDayController::afterStarted(WorkingDayModel saved, QString body, bool writeHistory)
{
    QPointer<StartWorkingDayController> self(this);
    m_saving = true; // the day is open: nothing more is pressed on this page
    if (writeHistory)
        found_steps::dayStarted(unsettled::Post { QString::fromUtf16(period_check::kDayKind), QString(), body }, saved);
    App::authUserName = QString();
    // What is still said (an earlier save found at this press) gives way to the start's own success.
    auto closing = App::onCloseSnackBar();
    // The old message is closed before the success is shown, so that closing it cannot take the
    // new one away. The success appears even if the page went meanwhile, as it uses no member.
    co_await closing;
    if (self)
        onCancelPressed();
    App::alert(translate(QStringLiteral("start_working_day")), translate(QStringLiteral("working_day_was_started")));
}

// Also the way out after a start, a withdrawal or a closed day. It drops the controller from the
// registry, so callers return afterwards without touching a member. With no UI port installed,
// only that removal happens.
void StartWorkingDayController::onCancelPressed()
{
    if (ui_port::isInstalled())
        ui_port::get().back();
    Registry::instance().remove<StartWorkingDayController>();
}

void StartWorkingDayController::onPopupSelected(const PopupMenuItemModel &item)
{
    window_menu::onPopupSelected(item);
}
