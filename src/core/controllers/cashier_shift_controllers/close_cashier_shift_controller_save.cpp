// Closing the shift: the checks and the confirmation, the two posts, the close reports and the report.

#include "core/app/app.h"
#include "core/app/local_store.h"
#include "core/app/locator.h"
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
#include "core/services/api_service/api.h"
#include "core/services/history_service/i_history_service.h"
#include "core/services/report_print_service/i_report_print_service.h"
#include "core/writes/record_write.h"
#include "core/writes/records/drawer_check.h"
#include "core/writes/records/period_check.h"

namespace {

const QString kViewReport = QStringLiteral("view_report");
const QString kDifferentialAmount = QStringLiteral("Differential Amount");

// The count a close stored on the server while the shift itself was not saved closed. It is kept in the
// station's store, beyond the page and a restart, so no later close of the shift stores a second count.
const QString kStoredCountKey = QStringLiteral("_closedShiftCount");

LocalStore *countStore()
{
    const QString name = QStringLiteral("appSetting");
    return LocalStore::isOpen(name) ? &LocalStore::get(name) : nullptr;
}

// False when the count could not be kept on the station.
bool rememberStoredCount(const QString &shiftId, const std::vector<CashDrawerAmountModel> &rows, double total)
{
    LocalStore *store = countStore();
    if (!store)
        return false;
    Json kept = Json::object();
    kept["cashier_shift_id"] = shiftId.toStdString();
    kept["total"] = total;
    kept["rows"] = json::listToText(rows).toStdString();
    return store->write(kStoredCountKey, kept);
}

void forgetStoredCount()
{
    if (LocalStore *store = countStore())
        store->remove(kStoredCountKey);
}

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

// The close reports when setting 37 asks for them, then the shift's report for a cash-drawer user who
// may see it. Free of the page's controller, which is gone by the time a close gets here.
void printAndOpenReport(IReportPrintService &prints, const CashierShiftModel &shift)
{
    if (settingIsOn(37)) {
        const QString language = App::printCloseReportLang();
        prints.printCloseCashierShiftSummary(language, shift);
        prints.printCloseCashierShiftSaleProduct(language, shift);
    }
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

bool CloseCashierShiftController::restoreStoredCount(const std::optional<QString> &cashierShiftId)
{
    LocalStore *store = countStore();
    const std::optional<Json> kept = store ? store->read(kStoredCountKey) : std::nullopt;
    if (!cashierShiftId || !kept || !kept->is_object())
        return false;
    const auto shift = kept->find("cashier_shift_id");
    const auto total = kept->find("total");
    const auto rowsText = kept->find("rows");
    if (shift == kept->end() || !shift->is_string() || json::str(shift->get<std::string>()) != *cashierShiftId
        || total == kept->end() || !total->is_number() || rowsText == kept->end() || !rowsText->is_string())
        return false;
    std::vector<CashDrawerAmountModel> rows;
    try {
        rows = json::listFromText<CashDrawerAmountModel>(json::str(rowsText->get<std::string>()));
    } catch (const JsonError &) {
        return false;
    }
    m_storedRows = rows;
    m_storedTotal = total->get<double>();
    std::vector<CashDrawerAmountModel> counted;
    for (CashDrawerAmountModel &row : rows) {
        if (row.transaction_type_name == kDifferentialAmount)
            continue;
        const double amount = row.amount.value_or(0.0);
        row.amount_text = amount == 0.0 ? QString() : amount_parsing::decimalText(amount);
        counted.push_back(row);
    }
    closedAmounts = counted;
    isClosedAmountStored = true;
    return true;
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

    if (!isClosedAmountStored() && !keptCount()) {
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
    // stored a set, that set is the count and it is not sent again.
    std::vector<CashDrawerAmountModel> rows = stored ? m_storedRows : closedAmounts();
    if (!stored) {
        // A count kept from an earlier try is taken as it was posted when it is found stored.
        // Counted to the cent, the count is the balance: no difference of binary noise is posted.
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
        m_countKept = rememberStoredCount(shift.id.value_or(QString()), rows, total);
    }

    // The shift is read first: closed on another station, nothing is posted.
    auto writing = record_write::write(closeWrite(), this);
    const writes::Outcome<CashierShiftModel> written = co_await writing;
    if (!self)
        co_return;
    if (!written.wentThrough()) {
        if (written.kind == writes::Ended::Stale)
            closedElsewhere(written.verdict);
        else if (written.kind == writes::Ended::Refused && !written.told) {
            // A count that could not be kept on the station would be stored again by a close after a restart.
            if (m_countKept)
                cannotClose(written.message);
            else
                App::error(translate(QStringLiteral("cannot_close_cashier_shift")),
                    translate(written.message) + u'\n' + translate(QStringLiteral("closed_count_not_kept")));
        }
        m_saving = false;
        isLoading = false;
        co_return;
    }
    const CashierShiftModel saved
        = uuid::isEmpty(written.record.id.value_or(QString())) ? *cashierShift() : written.record;
    auto closed = afterClosed(saved, rows, total);
    co_await closed;
}

record_write::Write<CashierShiftModel> CloseCashierShiftController::closeWrite() const
{
    return period_check::shiftCloseWrite(
        translate(QStringLiteral("close_cashier_shift")), cashierShift().value_or(CashierShiftModel {}));
}

void CloseCashierShiftController::closedElsewhere(const SaleFreshness &verdict)
{
    App::error(translate(QStringLiteral("cannot_close_cashier_shift")), translate(verdict.message));
    // The shift another station closed is not this page's to close: the page goes.
    if (verdict.kind == SaleFreshness::Kind::PeriodClosed) {
        forgetStoredCount();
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
        auto closed = afterClosed(earlier->record, m_storedRows, m_storedTotal);
        co_await closed;
    }
    co_return !earlier.has_value();
}

QCoro::Task<void> CloseCashierShiftController::afterClosed(
    CashierShiftModel saved, std::vector<CashDrawerAmountModel> rows, double total)
{
    QPointer<CloseCashierShiftController> self(this);
    forgetStoredCount();
    historyService.cashierShiftSaveHistory(true, saved, total);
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
    printAndOpenReport(locator().get<IReportPrintService>(), saved);
    App::alert(translate(QStringLiteral("close_cashier_shift")), translate(QStringLiteral("cashier_shift_was_closed")));
}

std::optional<unsettled::Post> CloseCashierShiftController::keptCount() const
{
    if (!cashierShift())
        return std::nullopt;
    return unsettled::find(
        QString::fromUtf16(drawer_check::kCountKind), cashierShift()->id.value_or(QString()).toLower());
}

QCoro::Task<std::optional<std::vector<CashDrawerAmountModel>>> CloseCashierShiftController::storeCount(
    std::vector<CashDrawerAmountModel> rows)
{
    using Rows = std::vector<CashDrawerAmountModel>;
    QPointer<CloseCashierShiftController> self(this);
    const QString shiftId = cashierShift() ? cashierShift()->id.value_or(QString()) : QString();
    // The count sent before may be stored: it is posted again only when it is not on the statement. The shift is
    // read first: closed on another station, no count is stored.
    auto writing
        = record_write::write(drawer_check::countWrite(translate(QStringLiteral("close_cashier_shift")), rows, shiftId,
                                  App::mainCurrencyFormat(totalAmount()), period_check::shiftStillOpen(shiftId)),
            this);
    const writes::Outcome<drawer_check::Rows> written = co_await writing;
    // The page left meanwhile: a count whose outcome is not known stays kept for the page opened next.
    if (!self)
        co_return std::nullopt;
    if (written.kind == writes::Ended::Earlier) {
        try {
            co_return json::listFromText<CashDrawerAmountModel>(written.body);
        } catch (const JsonError &) {
            co_return rows;
        }
    }
    if (written.isSaved())
        co_return rows;
    if (written.kind == writes::Ended::Stale)
        closedElsewhere(written.verdict);
    else if (written.kind == writes::Ended::Refused && !written.told)
        cannotClose(written.message);
    co_return std::optional<Rows> {};
}

void CloseCashierShiftController::onCloseCashierShiftPrint(const CashierShiftModel &shift)
{
    printAndOpenReport(reportPrintService, shift);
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

void CloseCashierShiftController::_onViewReport(const CashierShiftModel &shift)
{
    report_detail::open(shift.working_day_id, shift.cashier_shift_number, shift.id);
}
