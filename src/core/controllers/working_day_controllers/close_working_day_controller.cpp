/*
 * Closes the working day from its own page. Opening the page makes a copy of the home controller's
 * day and reads the pending order count. A press on close first settles earlier posts whose answer
 * was lost, reads the count again and asks the user; the confirmed save reads the count once more
 * before it writes. A day that was closed leads to leaving the page, a message, the prints and the
 * report. m_saving and isLoading keep a second press from starting while one is under way, and the
 * coroutines check a QPointer after their waits because the page can go away meanwhile.
 */
#include "core/controllers/working_day_controllers/close_working_day_controller.h"

#include "core/app/app.h"
#include "core/app/locator.h"
#include "core/app/registry.h"
#include "core/controllers/app_controller/app_controller.h"
#include "core/controllers/cash_drawer_controllers/pending_order_controller.h"
#include "core/controllers/home_controllers/home_controller.h"
#include "core/controllers/report_controllers/report_detail_opening.h"
#include "core/controllers/widget_controllers/window_menu.h"
#include "core/languages/language.h"
#include "core/models/clock.h"
#include "core/models/uuid.h"
#include "core/models/working_period_models/cash_drawer_amount_info_model.h"
#include "core/reads/drawer_statement.h"
#include "core/services/api_service/api.h"
#include "core/services/app_service/i_app_service.h"
#include "core/services/report_print_service/close_reports.h"
#include "core/writes/found_steps.h"
#include "core/writes/kept_period_posts.h"
#include "core/writes/record_write.h"
#include "core/writes/records/period_check.h"

#include <cmath>

namespace {

const QString kPendingOrderTitle = QStringLiteral("Pending Order");
const QString kViewReport = QStringLiteral("view_report");

// Any value other than "1" counts as off.
bool settingIsOn(int id)
{
    return App::settingValue(id) == QStringLiteral("1");
}

QString signedInName()
{
    return App::currentUser.username.value_or(QString());
}

} // namespace

CloseWorkingDayController::CloseWorkingDayController()
    : homeController(Registry::instance().put<HomeController>()),
      appService(locator().get<IAppService>())
{
}

void CloseWorkingDayController::onInit()
{
    Controller::onInit();
    // Not awaited: onInit returns at the first wait, and start lowers isLoading once the pending
    // orders have been read or have failed to be read.
    start();
}

QCoro::Task<void> CloseWorkingDayController::start()
{
    QPointer<CloseWorkingDayController> self(this);
    onInitState();
    auto pending = onGetPendingOrder();
    co_await pending;
    if (!self)
        co_return;
    popupMenuItems = App::windowTaskBar();
    isLoading = false;
}

void CloseWorkingDayController::onInitState()
{
    WorkingDayModel day;
    if (homeController && homeController->workingDay()) {
        try {
            // The round trip through JSON gives the page a day of its own, so the closing fields
            // set below do not reach the day held by the home controller.
            day = WorkingDayModel::fromJson(homeController->workingDay()->toJson());
        } catch (const JsonError &) {
            // An unreadable day is replaced by a default one instead of stopping the page; a day
            // without an id is refused later, when close is pressed.
            day = WorkingDayModel {};
        }
    } else {
        day = WorkingDayModel {};
    }
    day.closed_by = App::actingUserName();
    day.closed_date = clock_source::now();
    if (homeController && homeController->appController) {
        const StationModel station = homeController->appController->station();
        day.closed_station_id = station.id;
        day.closed_station_name_en = station.station_name_en;
        day.closed_station_name_kh = station.station_name_kh;
    }
    // noteText holds the latest text and note the value that is posted; copyNote brings the first
    // into the second.
    noteText = day.close_note;
    if (noteText)
        note = *noteText;
    workingDay = day;
}

QCoro::Task<bool> CloseWorkingDayController::onGetPendingOrder()
{
    QPointer<CloseWorkingDayController> self(this);
    auto read = drawer_statement::read(App::currentWorkingDay.id.value_or(QString()), QString());
    const std::optional<drawer_statement::Rows> rows = co_await read;
    if (!self)
        co_return false;
    // The call has shown its error; a count never read is not a count of 0.
    m_pendingUnknown = !rows;
    // The false result lets callers tell a failed read from a real count; pendingOrderCount keeps
    // its earlier value.
    if (!rows)
        co_return false;
    // The count is one row of the drawer statement, found by its title. The first match ends the
    // search, and a match without an amount counts as 0.
    for (const CashDrawerAmountInfoModel &row : *rows) {
        if (row.title == kPendingOrderTitle) {
            pendingOrderCount = row.amount.value_or(0.0);
            break;
        }
    }
    co_return true;
}

QCoro::Task<void> CloseWorkingDayController::onPendingOrderPressed()
{
    QPointer<CloseWorkingDayController> self(this);
    auto shown = pending_order_routes::openUntilLeft();
    co_await shown;
    // Back on the page: the orders paid or voided from the list are no longer pending.
    if (!self)
        co_return;
    auto pending = onGetPendingOrder();
    co_await pending;
}

void CloseWorkingDayController::copyNote()
{
    if (noteText)
        note = *noteText;
}

void CloseWorkingDayController::onKeyboardIconPressed(const QString &title)
{
    copyNote();
    QPointer<CloseWorkingDayController> self(this);
    appService.onKeyboardShow(
        title,
        [self](const QString &text) {
            if (!self)
                return;
            // Both are set because copyNote later writes noteText over note, so a text put in note
            // alone would be lost before the post.
            self->note = text;
            self->noteText = text;
        },
        noteText.value_or(QString()));
}

void CloseWorkingDayController::onCloseNoteChanged(const QString &text)
{
    // Typing changes noteText only; note follows at the next copyNote, at the latest just before
    // the day is written.
    noteText = text;
}

QCoro::Task<void> CloseWorkingDayController::onCloseWorkingDayPressed()
{
    QPointer<CloseWorkingDayController> self(this);
    auto closing = App::onCloseSnackBar();
    co_await closing;
    // Checked after the wait, since another press may have started a closing while the snack bar
    // was going away.
    if (!self || m_saving || isLoading())
        co_return;
    // An earlier closing of this day may have been kept without its answer. If it turns out to
    // have an outcome, this press ends here instead of posting the day a second time.
    auto kept = settleKeptClose();
    const bool goesOn = co_await kept;
    if (!self || !goesOn)
        co_return;

    // Only an open day can be closed.
    if (uuid::isEmpty(workingDay().id.value_or(QString()))) {
        App::warning(translate(QStringLiteral("close_working_day")),
            translate(QStringLiteral("there_is_no_working_day_open_please_start_working_day_to_continue")));
        co_return;
    }
    // The cash posts of this day kept with their answer lost are read back first; what stays unknown is named and the
    // cashier decides.
    const QString title = translate(QStringLiteral("close_working_day"));
    // Raised for the whole wait, so another press returns at the check above while the cash posts
    // are being settled.
    m_saving = true;
    const QString field = QString::fromLatin1(kept_period_posts::kDayField);
    const QString dayId = workingDay().id.value_or(QString());
    // When something stays unknown, this method stops below, and the closing can go on only
    // through this callback, which takes the same path as the normal case.
    auto settling = kept_period_posts::settleBeforeClose(field, dayId, title, [self] {
        if (self)
            self->readAndAsk();
    });
    const bool nothingUnknown = co_await settling;
    if (!self)
        co_return;
    // Lowered before the question is asked, because the confirmed save returns at once while
    // m_saving is set.
    m_saving = false;
    if (!nothingUnknown)
        co_return;
    auto going = readAndAsk();
    co_await going;
}

QCoro::Task<void> CloseWorkingDayController::readAndAsk()
{
    QPointer<CloseWorkingDayController> self(this);
    auto read = readPendingOrders();
    const bool known = co_await read;
    // Without a known count no question is put; readPendingOrders has already shown the error.
    if (!self || !known)
        co_return;
    askToClose();
}

QCoro::Task<bool> CloseWorkingDayController::readPendingOrders()
{
    QPointer<CloseWorkingDayController> self(this);
    // While this is set, onCloseWorkingDayPressed returns early, so a press during the read starts
    // nothing.
    isLoading = true;
    auto read = onGetPendingOrder();
    const bool known = co_await read;
    if (!self)
        co_return false;
    isLoading = false;
    if (!known)
        App::error(translate(QStringLiteral("close_working_day")), translate(QStringLiteral("error")));
    co_return known;
}

void CloseWorkingDayController::askToClose()
{
    QPointer<CloseWorkingDayController> self(this);
    const double count = pendingOrderCount();
    // Remembered so that the confirmed save can tell whether the user was asked with or without
    // pending orders.
    m_askedCount = count;
    // The answer may come after the page has gone, so the callback holds a guarded pointer instead
    // of this.
    const UiCallback save = [self] {
        if (self)
            self->_onCloseWorkingDayPressed();
    };
    if (count > 0) {
        // With setting 49 on, pending orders are only a warning and the user may still close; a
        // count of 3.0 is shown as "(3)". With it off, the dialog gets an empty callback, so
        // confirming it closes nothing.
        if (settingIsOn(49)) {
            const QString message = translate(QStringLiteral("pending_order")) + QStringLiteral("(")
                + QString::number(qint64(std::trunc(count))) + QStringLiteral(")\n")
                + translate(QStringLiteral("are_you_sure_close_working_day"));
            App::confirmDialogBox(message, save, translate(QStringLiteral("close_working_day")));
        } else {
            App::confirmDialogBox(translate(QStringLiteral("please_payment_pending_order")), {},
                translate(QStringLiteral("pending_order_available")), std::nullopt, false);
        }
        return;
    }
    App::confirmDialogBox(translate(QStringLiteral("are_you_sure_close_working_day")), save,
        translate(QStringLiteral("close_working_day")));
}

QCoro::Task<void> CloseWorkingDayController::_onCloseWorkingDayPressed()
{
    // Stops a second confirmation from posting the day again while the first is still being worked
    // on.
    if (m_saving)
        co_return;
    QPointer<CloseWorkingDayController> self(this);
    m_saving = true;
    // Bills opened while the question was on screen count: when they change its answer, it is asked again.
    auto read = readPendingOrders();
    const bool known = co_await read;
    if (!self)
        co_return;
    // Asked at 0 and now 2, the question is put again, this time naming the orders. Asked at 2 and
    // now 5, the save goes on if setting 49 is still on. Asked at 2 and now 0, it goes on whatever
    // the setting. A failed read ends the attempt without a new question.
    if (!known || (pendingOrderCount() > 0 && (m_askedCount <= 0 || !settingIsOn(49)))) {
        // Must come before askToClose, or a confirmation of the new question would be turned away
        // by the check at the top.
        m_saving = false;
        if (known)
            askToClose();
        co_return;
    }
    // Brings in text typed since the last copy, so it has to run before note is read on the next
    // line.
    copyNote();
    workingDay.raw().close_note = note();
    workingDay.raw().is_closed = true;
    isLoading = true;
    workingDay.refresh();

    // The day is read first: closed on another station, nothing is posted.
    auto writing = record_write::write(closeWrite(), this);
    const writes::Outcome<WorkingDayModel> written = co_await writing;
    if (!self)
        co_return;
    m_saving = false;
    isLoading = false;
    if (written.wentThrough()) {
        // A write can go through without giving back a usable record; one with an empty id is
        // replaced by the page's own day, so the prints and the report still have a day to work
        // on.
        WorkingDayModel saved = uuid::isEmpty(written.record.id.value_or(QString())) ? workingDay() : written.record;
        // Not posted, the movements and shifts are the day's as the page read them.
        if (!saved.cash_drawer_amounts)
            saved.cash_drawer_amounts = workingDay().cash_drawer_amounts;
        if (!saved.cashier_shifts)
            saved.cashier_shifts = workingDay().cashier_shifts;
        afterClosed(saved, found_steps::postOf(QString::fromUtf16(period_check::kDayCloseKind), written));
    } else if (written.kind == writes::Ended::Stale) {
        // The day on the server no longer matches what the page was built on. Only when the period
        // is already closed is the page left as well; otherwise it stays open after the message.
        App::error(translate(QStringLiteral("off_working_day")), translate(written.verdict.message));
        if (written.verdict.kind == SaleFreshness::Kind::PeriodClosed)
            onCancelPressed();
    } else if (written.kind == writes::Ended::Refused && !written.told) {
        // The message is shown only if the outcome is not marked as told, which avoids a second
        // one for the same refusal.
        App::error(translate(QStringLiteral("off_working_day")), translate(written.message));
    }
}

record_write::Write<WorkingDayModel> CloseWorkingDayController::closeWrite() const
{
    // Works on a JSON copy, so dropping the movements and shifts from the post leaves them in
    // workingDay, from where the save puts them back into the result. The closing and the check
    // for a kept one both build their write here.
    Json body = workingDay().toJson();
    body.erase("cash_drawer_amounts");
    body.erase("cashier_shifts");
    return period_check::dayCloseWrite(translate(QStringLiteral("off_working_day")), workingDay(), json::dump(body));
}

// Gives true only when there was no earlier outcome to deal with, so a new closing may start. An
// earlier closing that went through is finished here with the same steps as a fresh one; any other
// outcome also gives false.
QCoro::Task<bool> CloseWorkingDayController::settleKeptClose()
{
    QPointer<CloseWorkingDayController> self(this);
    m_saving = true;
    auto settling = record_write::settleKept(closeWrite());
    const std::optional<writes::Outcome<WorkingDayModel>> earlier = co_await settling;
    if (!self)
        co_return false;
    m_saving = false;
    if (earlier && earlier->wentThrough())
        afterClosed(earlier->record, found_steps::postOf(QString::fromUtf16(period_check::kDayCloseKind), *earlier));
    co_return !earlier.has_value();
}

// Shared end of a fresh closing and of an earlier one found to have gone through. The page is left
// before the message and the prints, so from there on the day comes from the argument and not from
// workingDay.
void CloseWorkingDayController::afterClosed(const WorkingDayModel &saved, const unsettled::Post &post)
{
    found_steps::dayClosed(post, saved);
    onCancelPressed();
    // Said first: what the prints tell comes after it.
    App::alert(translate(QStringLiteral("off_working_day")), translate(QStringLiteral("working_day_was_closed")));
    closeWorkingDayPrintReprot(saved);
}

void CloseWorkingDayController::closeWorkingDayPrintReprot(const WorkingDayModel &day)
{
    close_reports::printDay(day); // not awaited: it tells what it could not print
    _onViewReport(day);
}

void CloseWorkingDayController::_onViewReport(const WorkingDayModel &day)
{
    // The report user is set before the report opens, replacing whoever was set for an earlier
    // report. After a closing it is the signed-in user, without the authorisation step that the
    // report button can require.
    App::reportUser = App::currentUser;
    App::reportUserName = signedInName();
    if (App::checkUserPermission(kViewReport, App::currentUser, true))
        _onNavigateToReportDetail(day);
}

void CloseWorkingDayController::onCloseWorkingReportPressed()
{
    App::reportUser = App::currentUser;
    App::reportUserName = signedInName();
    QPointer<CloseWorkingDayController> self(this);
    // With setting 75 on, someone has to authorise the report first, and that person then replaces
    // the signed-in user as the report user. With it off, the signed-in user's own permission
    // decides.
    if (settingIsOn(75)) {
        App::authorized(
            [self] {
                // The page may have been left while the authorisation was open; the report user is
                // then not changed and no report opens.
                if (!self)
                    return;
                App::reportUser = App::authUser;
                App::reportUserName = App::authUserName;
                self->_onNavigateToReportDetail(self->workingDay());
            },
            kViewReport);
        return;
    }
    if (App::checkUserPermission(kViewReport, App::reportUser))
        _onNavigateToReportDetail(workingDay());
}

void CloseWorkingDayController::_onNavigateToReportDetail(const WorkingDayModel &day)
{
    report_detail::open(day.id, day.working_day_number);
}

// Leaves the page without writing anything. It also serves as the last step for the page after a
// closing, or when the day proves to be closed already.
void CloseWorkingDayController::onCancelPressed()
{
    if (ui_port::isInstalled())
        ui_port::get().back();
    Registry::instance().remove<CloseWorkingDayController>();
}

void CloseWorkingDayController::onPopupSelected(const PopupMenuItemModel &item)
{
    // The result is ignored because this page adds no entries of its own; other keys do nothing.
    window_menu::onPopupSelected(item);
}
