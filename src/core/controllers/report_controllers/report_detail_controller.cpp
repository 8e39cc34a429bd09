// The report detail's start, its pointing at a day or shift, and the summary tab.

#include "core/controllers/report_controllers/report_detail_controller.h"

#include "core/app/app.h"
#include "core/app/locator.h"
#include "core/extensions/sql_literal.h"
#include "core/services/api_service/api.h"
#include "core/services/report_print_service/i_report_print_service.h"

#include <QPointer>

namespace {

// Two absent ids do not count as the same, so a record without an id never matches. Case is
// ignored: "ab1" and "AB1" are one id.
bool sameId(const std::optional<QString> &a, const std::optional<QString> &b)
{
    return a && b && a->compare(*b, Qt::CaseInsensitive) == 0;
}

// The quoted id, 'json' and the interface language: the arguments of both summary procedures.
QString summaryParameter(const std::optional<QString> &id)
{
    // An absent id is sent as quoted empty text, which keeps the three arguments in their places.
    return sql_literal::quoted(id.value_or(QString())) + QStringLiteral(",'json',")
        + sql_literal::quoted(App::currentLanguage);
}

} // namespace

// The service is held by reference, so it is bound here for good and has to outlive this
// controller.
ReportDetailController::ReportDetailController() : reportPrintService(locator().get<IReportPrintService>())
{
}

void ReportDetailController::onInit()
{
    Controller::onInit();
    popupMenuItems = App::windowTaskBar();
    // isLoading starts as true, but nothing is read until an opener points the report at an id;
    // the loaders switch it on themselves.
    isLoading = false;
    workingDayId = std::nullopt;
    cashierShiftId = std::nullopt;
}

void ReportDetailController::emptyData()
{
    reportWorkingDayId = std::nullopt;
    reportCashierShiftId = std::nullopt;
    reportNumber = std::nullopt;
    workingDayId = std::nullopt;
    cashierShiftId = std::nullopt;
}

// Has to run after the new ids are set, since it compares the held records with them. With day 7
// held, pointing at day 7 again keeps the record, while pointing at day 8 or at no day drops it.
void ReportDetailController::dropRecordsOfOtherIds()
{
    if (workingDay() && !sameId(workingDay()->id, workingDayId()))
        workingDay = std::nullopt;
    if (cashierShift() && !sameId(cashierShift()->id, cashierShiftId()))
        cashierShift = std::nullopt;
}

// A QCoro task runs at once up to its first wait, so the ids are already set when an opener that
// does not wait gets control back. The workingDayId parameter hides the member of that name, hence
// this->.
QCoro::Task<void> ReportDetailController::onLoadInitState(
    std::optional<QString> workingDayId, std::optional<QString> tempCashierShiftId)
{
    emptyData();
    this->workingDayId = workingDayId;
    cashierShiftId = tempCashierShiftId;
    reportCashierShiftId = tempCashierShiftId;
    dropRecordsOfOtherIds();
    auto start = onInitState();
    co_await start;
}

// Starts no read. A record read still under way compares its reply with the ids set here, so its
// record is kept if the id is unchanged and ignored otherwise.
void ReportDetailController::onOverrideValue(
    const std::optional<QString> &number, const std::optional<QString> &workingDayId, const std::optional<QString> &cId)
{
    emptyData();
    reportCashierShiftId = cId;
    cashierShiftId = cId;
    reportWorkingDayId = workingDayId;
    this->workingDayId = workingDayId;
    reportNumber = number;
    dropRecordsOfOtherIds();
}

// Clearing the flags makes the other tabs read again for the new report. The shift id alone
// decides which summary is loaded: a report that has both a day and a shift is a shift report.
QCoro::Task<void> ReportDetailController::onInitState()
{
    isSummaryLoaded = false;
    isSaleReceiptLoaded = false;
    isSaleProductLoaded = false;
    isCashierShiftLoaded = false;
    tabIndex = 0;
    if (!cashierShiftId()) {
        auto load = loadSummaryReport();
        co_await load;
    } else {
        auto load = loadCashierShiftSummaryReport();
        co_await load;
    }
}

// An absent reply is read as "[]", so it takes the same path as an empty list.
std::vector<TransactionModel> ReportDetailController::summaryRows(const std::optional<QString> &reply)
{
    try {
        return json::listFromText<TransactionModel>(reply.value_or(QStringLiteral("[]")));
    } catch (const JsonError &) {
        return {}; // a body that is not a list of rows: an empty summary, the report stays usable
    }
}

// Makes two reads in turn: the day's record, then the summary rows. A refused id or a failed first
// read does not stop the second, so rows can appear without a record. self is tested after each
// wait, before any member is used.
QCoro::Task<void> ReportDetailController::loadSummaryReport()
{
    QPointer<ReportDetailController> self(this);
    isLoading = true;

    // The id goes into the filter unquoted: anything but a UUID or a number is not read.
    const std::optional<QString> readId = workingDayId();
    if (readId && API::isSafeId(*readId)) {
        auto read = API::ODATA_GET(
            App::localApi, QStringLiteral("Workingday?$expand=cashier_shifts&$filter=id eq ") + *readId);
        const ODATAGETResponse r = co_await read;
        if (!self)
            co_return;
        // The filter names one id, so only the first element is used; an empty array means no such
        // day and leaves workingDay as it is.
        if (r.isSuccess && r.value && r.value->is_array() && !r.value->empty()) {
            try {
                WorkingDayModel day = WorkingDayModel::fromJson(r.value->at(0));
                // A reply that arrives after the report was pointed elsewhere is not this report's day.
                if (sameId(day.id, workingDayId()))
                    workingDay = std::move(day);
            } catch (const JsonError &) {
                // An unreadable record counts as a failed read: the one held stays.
            }
        }
    }

    // The id is taken from workingDayId() again, not from readId, so a report pointed elsewhere
    // during the first wait asks for the summary of its present day.
    auto call
        = API::STORE_PROCEDURE(QStringLiteral("sp_get_close_working_day_summary"), summaryParameter(workingDayId()));
    const std::optional<QString> reply = co_await call;
    if (!self)
        co_return;
    summaryList = summaryRows(reply);
    isSummaryLoaded = true;
    isLoading = false;
}

// Takes the same steps as loadSummaryReport(), but for the shift. Only the shift's own record is
// read, so workingDay is not filled here.
QCoro::Task<void> ReportDetailController::loadCashierShiftSummaryReport()
{
    QPointer<ReportDetailController> self(this);
    isLoading = true;

    const std::optional<QString> readId = cashierShiftId();
    if (readId && API::isSafeId(*readId)) {
        auto read = API::ODATA_GET(App::localApi, QStringLiteral("CashierShift?$filter=id eq ") + *readId);
        const ODATAGETResponse r = co_await read;
        if (!self)
            co_return;
        if (r.isSuccess && r.value && r.value->is_array() && !r.value->empty()) {
            try {
                CashierShiftModel shift = CashierShiftModel::fromJson(r.value->at(0));
                // Checked against the id of this moment, since the report may have been pointed at
                // another shift during the wait.
                if (sameId(shift.id, cashierShiftId()))
                    cashierShift = std::move(shift);
            } catch (const JsonError &) {
                // An unreadable record counts as a failed read: the one held stays.
            }
        }
    }

    auto call = API::STORE_PROCEDURE(
        QStringLiteral("sp_get_close_cashier_shift_summary"), summaryParameter(cashierShiftId()));
    const std::optional<QString> reply = co_await call;
    if (!self)
        co_return;
    summaryList = summaryRows(reply);
    isSummaryLoaded = true;
    isLoading = false;
}
