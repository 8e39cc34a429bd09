#pragma once

// A signed-in station in the back office's open working day and cashier shift for the tests of the
// closing pages, with the close reports recorded instead of printed, and helpers to give the drawer a
// balance, switch server settings and open the pages.

#include "core/app/setup_locator.h"
#include "core/controllers/cashier_shift_controllers/close_cashier_shift_controller.h"
#include "core/controllers/working_day_controllers/close_working_day_controller.h"
#include "core/services/report_print_service/i_report_print_service.h"
#include "period_fixture.h"

namespace close_fixture {

using namespace period_fixture;

inline const QString kDay = QString::fromLatin1(backoffice::kWorkingDayId);
inline const QString kShift = QString::fromLatin1(backoffice::kCashierShiftId);

// Records which close report was asked for, for which record and in which language; each ends as `outcome` says.
class RecordingReportPrints : public IReportPrintService
{
public:
    QStringList calls;
    PrintOutcome outcome = PrintOutcome::Written;

    QCoro::Task<PrintOutcome> printCloseCashierShiftSummary(QString language, CashierShiftModel s) override
    {
        calls << QStringLiteral("shift summary ") + s.id.value_or(QString()) + QLatin1Char(' ') + language;
        co_return outcome;
    }
    QCoro::Task<PrintOutcome> printCloseCashierShiftSaleProduct(QString language, CashierShiftModel s) override
    {
        calls << QStringLiteral("shift sale product ") + s.id.value_or(QString()) + QLatin1Char(' ') + language;
        co_return outcome;
    }
    QCoro::Task<PrintOutcome> printCloseCashierShiftSaleTransaction(QString, CashierShiftModel) override
    {
        calls << QStringLiteral("shift sale transaction");
        co_return outcome;
    }
    QCoro::Task<PrintOutcome> printCloseWorkingDaySummary(QString language, WorkingDayModel d) override
    {
        calls << QStringLiteral("day summary ") + d.id.value_or(QString()) + QLatin1Char(' ') + language;
        co_return outcome;
    }
    QCoro::Task<PrintOutcome> printCloseWorkingDaySaleProduct(QString language, WorkingDayModel d) override
    {
        calls << QStringLiteral("day sale product ") + d.id.value_or(QString()) + QLatin1Char(' ') + language;
        co_return outcome;
    }
    QCoro::Task<PrintOutcome> printCloseWorkingDaySaleTransaction(QString, WorkingDayModel) override
    {
        calls << QStringLiteral("day sale transaction");
        co_return outcome;
    }
};

// One movement of the drawer's statement, in dollars.
inline Json movement(const char *type, double amount, int multiplier)
{
    Json row = Json::object();
    for (const char *key : { "id", "transaction_type", "title", "amount", "base_currency_amount", "multiplier_value",
             "currency_id", "currency_name", "currency_symbol", "format", "note", "cash_deposit_to", "created_by",
             "created_date", "deleted_by", "deleted_date", "deleted_note", "exchange_rate", "allow_edit" })
        row[key] = nullptr;
    row["transaction_type"] = type;
    row["title"] = type;
    row["amount"] = amount;
    row["base_currency_amount"] = amount;
    row["multiplier_value"] = multiplier;
    row["currency_id"] = 1;
    row["exchange_rate"] = 1.0;
    return row;
}

inline Json pendingRow(double count)
{
    Json row = movement("Pending Order", count, 0);
    row["transaction_type"] = nullptr;
    return row;
}

inline QStringList titlesOf(const QList<Json> &rows)
{
    QStringList out;
    for (const Json &r : rows)
        out << text(r, "transaction_type_name");
    return out;
}

// The base of the closing tests: init() of a test class calls setUp().
class CloseTest : public QObject
{
protected:
    bool setUp()
    {
        prints = std::make_shared<RecordingReportPrints>();
        locator().registerInstance<IReportPrintService>(prints);
        station = std::make_unique<Station>();
        if (!startStation())
            return false;
        App::authUser = App::currentUser;
        App::authUserName = QStringLiteral("admin");
        App::cashDrawerUser = App::currentUser;
        App::cashDrawerUserName = QStringLiteral("admin");
        return true;
    }

    // A signed-in station whose home controller has read the period and the named shifts, so nothing
    // it loads later overwrites what a test puts in App.
    bool startStation(const QString &user = QStringLiteral("admin"))
    {
        return station->start(user) && readOpenPeriod(*station)
            && QTest::qWaitFor([] { return App::shiftList.size() == 3; }, 10000);
    }

    void setSetting(int id, const QString &value)
    {
        App::settingList.erase(std::remove_if(App::settingList.begin(), App::settingList.end(),
                                   [id](const SettingModel &s) { return s.id == id; }),
            App::settingList.end());
        if (value.isEmpty())
            return;
        SettingModel s;
        s.id = id;
        s.setting_value = value;
        App::settingList.push_back(s);
    }

    // The drawer of the open day and shift holds this many dollars.
    void setBalance(double dollars)
    {
        station->bo->setProcedure(QStringLiteral("sp_get_cash_drawer_amount_info"),
            Json::array({ movement("Starting Amount", dollars, 1), pendingRow(0) }));
    }

    CloseWorkingDayController *openDayClose()
    {
        auto *c = Registry::instance().put<CloseWorkingDayController>();
        if (!QTest::qWaitFor([c] { return !c->isLoading(); }, 10000))
            return nullptr;
        return c;
    }

    CloseCashierShiftController *openShiftClose()
    {
        auto *c = Registry::instance().put<CloseCashierShiftController>();
        if (!QTest::qWaitFor([c] { return !c->isLoading(); }, 10000))
            return nullptr;
        return c;
    }

    std::shared_ptr<RecordingReportPrints> prints;
    std::unique_ptr<Station> station;
};

} // namespace close_fixture
