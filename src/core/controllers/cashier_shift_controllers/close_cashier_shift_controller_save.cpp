// Closing the shift: the checks and the confirmation, the two posts, the close reports and the report.

#include "core/app/app.h"
#include "core/app/money_precision.h"
#include "core/app/registry.h"
#include "core/controllers/cash_drawer_controllers/cash_drawer_amount_data.h"
#include "core/controllers/cash_drawer_controllers/cash_drawer_controller.h"
#include "core/controllers/cashier_shift_controllers/close_cashier_shift_controller.h"
#include "core/controllers/home_controllers/home_controller.h"
#include "core/controllers/report_controllers/report_detail_opening.h"
#include "core/extensions/amount_parsing.h"
#include "core/languages/language.h"
#include "core/models/clock.h"
#include "core/models/uuid.h"
#include "core/reads/drawer_statement.h"
#include "core/services/api_service/api.h"
#include "core/services/history_service/i_history_service.h"
#include "core/services/report_print_service/close_reports.h"
#include "core/writes/found_steps.h"
#include "core/writes/kept_period_posts.h"
#include "core/writes/record_write.h"
#include "core/writes/records/drawer_check.h"
#include "core/writes/records/period_check.h"

namespace {

const QString kViewReport = QStringLiteral("view_report");
const QString kDifferentialAmount = QStringLiteral("Differential Amount");

bool settingIsOn(int id)
{
    return App::settingValue(id) == QStringLiteral("1");
}

QString signedInName()
{
    return App::currentUser.username.value_or(QString());
}

void cannotClose(const QString &message)
{
    App::error(translate(QStringLiteral("cannot_close_cashier_shift")), translate(message));
}

// The close reports as setting 37 asks for them (the cashier is told when they cannot be printed), then the shift's
// report for a cash-drawer user who may see it. Free of the page's controller, which is gone by the time a close gets
// here.
void printAndOpenReport(const CashierShiftModel &shift)
{
    close_reports::printShift(shift); // not awaited: it tells what it could not print
    if (App::checkUserPermission(kViewReport, App::cashDrawerUser, true))
        report_detail::open(shift.working_day_id, shift.cashier_shift_number, shift.id);
}

} // namespace

CashDrawerAmountModel CloseCashierShiftController::differentialRow() const
{
    const std::optional<WorkingDayModel> day = homeController ? homeController->workingDay() : std::nullopt;
    const std::optional<CashierShiftModel> shift = homeController ? homeController->cashierShift() : std::nullopt;
    CashDrawerAmountModel row;
    row.id = uuid::kEmpty;
    if (day) {
        row.working_day_id = day->id;
        row.business_branch_id = day->business_branch_id;
        row.outlet_id = day->outlet_id;
        row.cash_drawer_id = day->cash_drawer_id;
    }
    row.cashier_shift_id = shift ? shift->id : std::nullopt;
    const CurrencyModel main = App::mainCurrency();
    row.currency_id = main.id;
    row.currency_name = main.currency_name_en;
    row.format = main.currency_format;
    row.exchange_rate = 1.0;
    row.transaction_type_name = kDifferentialAmount;
    row.amount = differentialAmount();
    row.base_currency_amount = differentialAmount();
    row.multiplier_value = 1;
    row.created_date = clock_source::now();
    row.last_modified_date = row.created_date;
    return row;
}

double CloseCashierShiftController::storedDifference() const
{
    double difference = 0.0;
    for (const CashDrawerAmountModel &row : m_storedRows) {
        if (row.transaction_type_name == kDifferentialAmount)
            difference += row.amount.value_or(0.0);
    }
    return difference;
}

QString CloseCashierShiftController::countKey() const
{
    return cashierShift() ? cashierShift()->id.value_or(QString()).toLower() + u':' + m_formKey : QString();
}

QCoro::Task<std::optional<std::vector<CashDrawerAmountModel>>> CloseCashierShiftController::earlierCount()
{
    using Rows = std::vector<CashDrawerAmountModel>;
    QPointer<CloseCashierShiftController> self(this);
    const QString shiftId = cashierShift() ? cashierShift()->id.value_or(QString()) : QString();
    const QString title = translate(QStringLiteral("close_cashier_shift"));
    // A count another page of this shift kept with its outcome unknown is read back and told first.
    const QString ofShift = shiftId.toLower();
    auto settling = record_write::settleOthers<drawer_check::Rows>(
        QString::fromUtf16(drawer_check::kCountKind), countKey(), title, drawer_check::findKeptCount,
        [ofShift](const unsettled::Post &post) { return post.key == ofShift || post.key.startsWith(ofShift + u':'); },
        {}, drawer_check::readsAsCount);
    co_await settling;
    if (!self)
        co_return std::nullopt;
    auto reading = drawer_statement::readForCheck(homeController && homeController->workingDay()
            ? homeController->workingDay()->id.value_or(QString())
            : App::currentWorkingDay.id.value_or(QString()),
        shiftId);
    const server_read::Answer<drawer_check::Rows> statement = co_await reading;
    if (!self)
        co_return std::nullopt;
    if (!statement.read) {
        cannotClose(QStringLiteral("error"));
        co_return std::nullopt;
    }
    const QString by = signedInName();
    const DateTime now = clock_source::now();
    Rows replaced;
    for (const CashDrawerAmountInfoModel &row : drawer_check::countOf(*statement.found)) {
        CashDrawerAmountModel old = drawer_check::replacedRow(row, shiftId, by, now);
        if (homeController && homeController->workingDay()) {
            old.working_day_id = homeController->workingDay()->id;
            old.business_branch_id = homeController->workingDay()->business_branch_id;
            old.outlet_id = homeController->workingDay()->outlet_id;
            old.cash_drawer_id = homeController->workingDay()->cash_drawer_id;
        }
        replaced.push_back(std::move(old));
    }
    co_return replaced;
}

QCoro::Task<void> CloseCashierShiftController::onOffShiftPressed()
{
    if (m_saving || isLoading())
        co_return;
    QPointer<CloseCashierShiftController> self(this);
    if (cashierShift()) {
        auto kept = settleKeptClose();
        const bool goesOn = co_await kept;
        if (!self || !goesOn)
            co_return;
    }

    // Only an open shift can be closed.
    if (!cashierShift() || uuid::isEmpty(cashierShift()->id.value_or(QString()))) {
        App::warning(translate(QStringLiteral("close_cashier_shift")),
            translate(QStringLiteral("there_is_no_cashier_shift_open_please_start_cashier_shift_to_continue")));
        co_return;
    }

    // The cash posts of this shift kept with their answer lost are read back before the count is compared: found, the
    // drawer holds them; what stays unknown is named and the cashier decides.
    const QString title = translate(QStringLiteral("close_cashier_shift"));
    m_saving = true;
    const QString field = QString::fromLatin1(kept_period_posts::kShiftField);
    const QString shiftId = cashierShift()->id.value_or(QString());
    auto settling = kept_period_posts::settleBeforeClose(field, shiftId, title, [self] {
        if (self)
            self->countAndConfirm();
    });
    const bool nothingUnknown = co_await settling;
    if (!self)
        co_return;
    m_saving = false;
    if (!nothingUnknown)
        co_return;
    auto going = countAndConfirm();
    co_await going;
}

QCoro::Task<void> CloseCashierShiftController::countAndConfirm()
{
    if (m_saving || isLoading())
        co_return;
    QPointer<CloseCashierShiftController> self(this);
    if (!isClosedAmountStored()) {
        // The difference is taken against the drawer's balance as it stands now: bills paid since the page
        // opened have changed it, and a balance that could not be read is no balance.
        auto reread = updateBaseCurrencyAmount();
        co_await reread;
        if (!self)
            co_return;
        if (!cashDrawerController || !cashDrawerController->isStatementRead()) {
            cannotClose(QStringLiteral("error"));
            co_return;
        }
        // A count in a currency whose rate cannot convert it would be stored at a base amount of 0.
        for (const CashDrawerAmountModel &row : closedAmounts()) {
            if (row.amount.value_or(0.0) != 0.0 && !amount_parsing::isUsableRate(row.exchange_rate)) {
                App::warning(translate(QStringLiteral("close_cashier_shift")),
                    cash_drawer::rateNotSetMessage(row.currency_name.value_or(QString())));
                co_return;
            }
        }
    }

    const double total = isClosedAmountStored() ? m_storedTotal : totalAmount();
    App::confirmDialogBox(
        translate(QStringLiteral("do_you_want_to_continue")),
        [self] {
            if (self)
                self->onDialogConfirmSave();
        },
        App::mainCurrencyFormat(total));
}

QCoro::Task<void> CloseCashierShiftController::onDialogConfirmSave()
{
    if (m_saving || !cashierShift())
        co_return;
    QPointer<CloseCashierShiftController> self(this);
    m_saving = true;
    App::reportUser = App::currentUser;
    App::reportUserName = signedInName();

    const bool stored = isClosedAmountStored();
    const double total = stored ? m_storedTotal : totalAmount();
    CashierShiftModel &shift = *cashierShift.raw();
    shift.close_amount = total;
    shift.close_note = noteText;
    shift.is_closed = true;
    isLoading = true;
    cashierShift.refresh();

    // The rows of this attempt: the count, and the difference as it stands now. Once the server has
    // stored a set for this page, that set is the count and it is not sent again.
    std::vector<CashDrawerAmountModel> rows = stored ? m_storedRows : closedAmounts();
    if (!stored) {
        // The difference the page shows is the one posted: none when it shows nothing.
        if (!money_precision::isNothingInMain(differentialAmount()))
            rows.push_back(differentialRow());
        auto storing = storeCount(rows);
        const std::optional<std::vector<CashDrawerAmountModel>> done = co_await storing;
        if (!self)
            co_return;
        if (!done) {
            m_saving = false;
            isLoading = false;
            co_return;
        }
        rows = *done;
        m_storedRows = rows;
        m_storedTotal = total;
        isClosedAmountStored = true;
    }

    // The shift is read first: closed on another station, nothing is posted.
    auto writing = record_write::write(closeWrite(), this);
    const writes::Outcome<CashierShiftModel> written = co_await writing;
    if (!self)
        co_return;
    if (!written.wentThrough()) {
        if (written.kind == writes::Ended::Stale)
            closedElsewhere(written.verdict);
        else if (written.kind == writes::Ended::Refused && !written.told)
            cannotClose(written.message);
        m_saving = false;
        isLoading = false;
        co_return;
    }
    const CashierShiftModel saved
        = uuid::isEmpty(written.record.id.value_or(QString())) ? *cashierShift() : written.record;
    auto closed
        = afterClosed(saved, rows, found_steps::postOf(QString::fromUtf16(period_check::kShiftCloseKind), written));
    co_await closed;
}

record_write::Write<CashierShiftModel> CloseCashierShiftController::closeWrite() const
{
    record_write::Write<CashierShiftModel> w = period_check::shiftCloseWrite(
        translate(QStringLiteral("close_cashier_shift")), cashierShift().value_or(CashierShiftModel {}));
    // Read back not there, the close did not hold, but the count this page stored did: it is not sent again.
    w.notThere = translate(QStringLiteral("cashier_shift_not_closed_count_stored"));
    return w;
}

void CloseCashierShiftController::closedElsewhere(const SaleFreshness &verdict)
{
    App::error(translate(QStringLiteral("cannot_close_cashier_shift")), translate(verdict.message));
    // The shift another station closed is not this page's to close: the page goes.
    if (verdict.kind == SaleFreshness::Kind::PeriodClosed) {
        App::onCloseDialog();
        if (ui_port::isInstalled())
            ui_port::get().back();
        Registry::instance().remove<CloseCashierShiftController>();
    }
}

QCoro::Task<bool> CloseCashierShiftController::settleKeptClose()
{
    QPointer<CloseCashierShiftController> self(this);
    m_saving = true;
    auto settling = record_write::settleKept(closeWrite());
    const std::optional<writes::Outcome<CashierShiftModel>> earlier = co_await settling;
    if (!self)
        co_return false;
    m_saving = false;
    if (earlier && earlier->wentThrough()) {
        m_saving = true;
        auto closed = afterClosed(earlier->record, m_storedRows,
            found_steps::postOf(QString::fromUtf16(period_check::kShiftCloseKind), *earlier));
        co_await closed;
    }
    co_return !earlier.has_value();
}

QCoro::Task<void> CloseCashierShiftController::afterClosed(
    CashierShiftModel saved, std::vector<CashDrawerAmountModel> rows, unsettled::Post post)
{
    QPointer<CloseCashierShiftController> self(this);
    found_steps::shiftClosed(post, saved);
    if (homeController && homeController->workingDay() && homeController->workingDay()->cash_drawer_amounts) {
        homeController->workingDay.update([&rows](std::optional<WorkingDayModel> &day) {
            for (const CashDrawerAmountModel &row : rows)
                day->cash_drawer_amounts->push_back(row);
        });
    }
    // Still saving until the page has gone, so no press in between closes the shift twice.
    auto closing = App::onCloseSnackBar();
    co_await closing;
    if (self) {
        m_saving = false;
        isLoading = false;
        App::onCloseDialog();
        if (ui_port::isInstalled())
            ui_port::get().back();
        Registry::instance().remove<CloseCashierShiftController>();
    }
    // Said first: what the prints tell comes after it.
    App::alert(translate(QStringLiteral("close_cashier_shift")), translate(QStringLiteral("cashier_shift_was_closed")));
    printAndOpenReport(saved);
}

std::optional<unsettled::Post> CloseCashierShiftController::keptCount() const
{
    if (!cashierShift())
        return std::nullopt;
    return unsettled::find(QString::fromUtf16(drawer_check::kCountKind), countKey());
}

QCoro::Task<std::optional<std::vector<CashDrawerAmountModel>>> CloseCashierShiftController::storeCount(
    std::vector<CashDrawerAmountModel> rows)
{
    using Rows = std::vector<CashDrawerAmountModel>;
    QPointer<CloseCashierShiftController> self(this);
    const QString shiftId = cashierShift() ? cashierShift()->id.value_or(QString()) : QString();
    // A count of this page whose store is not known is read back by the write first; a fresh count replaces what an
    // earlier attempt of this shift stored.
    if (!keptCount()) {
        auto reading = earlierCount();
        const std::optional<Rows> replaced = co_await reading;
        if (!self || !replaced)
            co_return std::nullopt;
        rows.insert(rows.end(), replaced->begin(), replaced->end());
    }
    // The shift is read first: closed on another station, no count is stored.
    auto writing = record_write::write(
        drawer_check::countWrite(translate(QStringLiteral("close_cashier_shift")), rows, countKey(),
            App::mainCurrencyFormat(totalAmount()), period_check::shiftStillOpen(shiftId)),
        this);
    const writes::Outcome<drawer_check::Rows> written = co_await writing;
    // The page left meanwhile: a count whose outcome is not known stays kept for the page opened next.
    if (!self)
        co_return std::nullopt;
    Rows posted = rows;
    if (written.kind == writes::Ended::Earlier) {
        try {
            posted = json::listFromText<CashDrawerAmountModel>(written.body);
        } catch (const JsonError &) {
        }
        // The count kept earlier was stored, and the cashier has counted again since: the recount stays on the page,
        // not stored yet, and the next press stores it in place of the count found. The shift never closes on a
        // total its counted rows do not hold.
        if (drawer_check::recounted(posted, rows, QStringLiteral("Closed Amount"))) {
            record_write::tellTypedSince(translate(QStringLiteral("close_cashier_shift")));
            co_return std::optional<Rows> {};
        }
    }
    if (written.wentThrough()) {
        // The count of this close, without the rows it replaced.
        std::erase_if(posted, [](const CashDrawerAmountModel &row) { return row.is_deleted == true; });
        co_return posted;
    }
    if (written.kind == writes::Ended::Stale)
        closedElsewhere(written.verdict);
    else if (written.kind == writes::Ended::Refused && !written.told)
        cannotClose(written.message);
    co_return std::optional<Rows> {};
}

void CloseCashierShiftController::onCloseCashierShiftPrint(const CashierShiftModel &shift)
{
    printAndOpenReport(shift);
}

void CloseCashierShiftController::onViewShiftReportPressed()
{
    App::reportUser = App::currentUser;
    App::reportUserName = signedInName();
    QPointer<CloseCashierShiftController> self(this);
    if (settingIsOn(75)) {
        App::authorized(
            [self] {
                if (!self)
                    return;
                App::reportUser = App::authUser;
                App::reportUserName = App::authUserName;
                if (self->cashierShift())
                    self->_onViewReport(*self->cashierShift());
            },
            kViewReport);
        return;
    }
    if (App::checkUserPermission(kViewReport, App::reportUser) && cashierShift())
        _onViewReport(*cashierShift());
}

QCoro::Task<void> CloseCashierShiftController::_onViewReport(CashierShiftModel shift)
{
    QPointer<CloseCashierShiftController> self(this);
    auto shown = report_detail::openUntilLeft(shift.working_day_id, shift.cashier_shift_number, shift.id);
    co_await shown;
    if (!self)
        co_return;
    auto reread = onBackInView();
    co_await reread;
}
