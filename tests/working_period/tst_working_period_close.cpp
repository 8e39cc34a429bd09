// Closing the working day and the cashier shift against the test back office: the pending orders that
// decide the confirmation, what each page posts and in which order, the close reports and the report
// detail after a close, and the refusals and failures that keep the page. Also the pending-order list
// both pages open.

#include "core/app/setup_locator.h"
#include "core/controllers/cash_drawer_controllers/cash_drawer_controller.h"
#include "core/controllers/cash_drawer_controllers/pending_order_controller.h"
#include "core/controllers/cashier_shift_controllers/close_cashier_shift_controller.h"
#include "core/controllers/home_controllers/home_routes.h"
#include "core/controllers/keyboard_controllers/keyboard_sheet.h"
#include "core/controllers/report_controllers/report_detail_controller.h"
#include "core/controllers/report_controllers/report_detail_opening.h"
#include "core/controllers/table_plan_controllers/table_plan_controller.h"
#include "core/controllers/working_day_controllers/close_working_day_controller.h"
#include "core/services/report_print_service/i_report_print_service.h"
#include "period_fixture.h"

using namespace period_fixture;

namespace {

const QString kDay = QString::fromLatin1(backoffice::kWorkingDayId);
const QString kShift = QString::fromLatin1(backoffice::kCashierShiftId);

// Records which close report was asked for, for which record and in which language.
class RecordingReportPrints : public IReportPrintService
{
public:
    QStringList calls;

    QCoro::Task<void> printCloseCashierShiftSummary(QString language, CashierShiftModel s) override
    {
        calls << QStringLiteral("shift summary ") + s.id.value_or(QString()) + QLatin1Char(' ') + language;
        co_return;
    }
    QCoro::Task<void> printCloseCashierShiftSaleProduct(QString language, CashierShiftModel s) override
    {
        calls << QStringLiteral("shift sale product ") + s.id.value_or(QString()) + QLatin1Char(' ') + language;
        co_return;
    }
    QCoro::Task<void> printCloseCashierShiftSaleTransaction(QString, CashierShiftModel) override
    {
        calls << QStringLiteral("shift sale transaction");
        co_return;
    }
    QCoro::Task<void> printCloseWorkingDaySummary(QString language, WorkingDayModel d) override
    {
        calls << QStringLiteral("day summary ") + d.id.value_or(QString()) + QLatin1Char(' ') + language;
        co_return;
    }
    QCoro::Task<void> printCloseWorkingDaySaleProduct(QString language, WorkingDayModel d) override
    {
        calls << QStringLiteral("day sale product ") + d.id.value_or(QString()) + QLatin1Char(' ') + language;
        co_return;
    }
    QCoro::Task<void> printCloseWorkingDaySaleTransaction(QString, WorkingDayModel) override
    {
        calls << QStringLiteral("day sale transaction");
        co_return;
    }
};

// One movement of the drawer's statement, in dollars.
Json movement(const char *type, double amount, int multiplier)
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

Json pendingRow(double count)
{
    Json row = movement("Pending Order", count, 0);
    row["transaction_type"] = nullptr;
    return row;
}

QStringList titlesOf(const QList<Json> &rows)
{
    QStringList out;
    for (const Json &r : rows)
        out << text(r, "transaction_type_name");
    return out;
}

} // namespace

class TstWorkingPeriodClose : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { setupLocator(); }
    void init()
    {
        prints = std::make_shared<RecordingReportPrints>();
        locator().registerInstance<IReportPrintService>(prints);
        station = std::make_unique<Station>();
        QVERIFY(startStation());
        App::authUser = App::currentUser;
        App::authUserName = QStringLiteral("admin");
        App::cashDrawerUser = App::currentUser;
        App::cashDrawerUserName = QStringLiteral("admin");
    }
    void cleanup() { station.reset(); }

    // --- the working day

    void closingTheDay()
    {
        CloseWorkingDayController *c = openDayClose();
        QVERIFY(c);
        const auto count = station->bo->lastRequest(QStringLiteral("GetData"));
        QVERIFY(count);
        QCOMPARE(text(count->json(), "procedure_name"), QStringLiteral("sp_get_cash_drawer_amount_info"));
        QCOMPARE(text(count->json(), "procedure_parameter"), QStringLiteral("'") + kDay + QStringLiteral("', ''"));
        QCOMPARE(c->pendingOrderCount(), 0.0);
        QCOMPARE(c->workingDay().id, std::optional<QString>(kDay));
        QCOMPARE(c->workingDay().closed_by, std::optional<QString>(QStringLiteral("admin")));

        station->bo->clear();
        c->onCloseNoteChanged(QStringLiteral("All counted"));
        station->fakeUi().confirmAnswer = FakeUi::ConfirmAnswer::Yes;
        wait(c->onCloseWorkingDayPressed());
        QCOMPARE(station->fakeUi().confirms.size(), 1);
        QCOMPARE(station->fakeUi().confirms[0].title, translate(QStringLiteral("close_working_day")));
        QCOMPARE(station->fakeUi().confirms[0].message, translate(QStringLiteral("are_you_sure_close_working_day")));
        QVERIFY(QTest::qWaitFor([] { return !Registry::instance().isRegistered<CloseWorkingDayController>(); }, 5000));

        const QList<Json> saves = posted(*station->bo, QStringLiteral("WorkingDay/Save"));
        QCOMPARE(saves.size(), 1);
        const Json &d = saves[0];
        QCOMPARE(text(d, "id"), kDay);
        JCOMPARE(d["is_closed"], Json(true));
        QCOMPARE(text(d, "close_note"), QStringLiteral("All counted"));
        QCOMPARE(text(d, "closed_by"), QStringLiteral("admin"));
        QCOMPARE(text(d, "closed_station_id"), QString::fromLatin1(backoffice::kStationId));
        QCOMPARE(text(d, "closed_station_name_en"), QStringLiteral("Cashier 1"));
        QCOMPARE(text(d, "working_day_number"), QStringLiteral("WD-000001"));
        // The day goes whole, with what the home screen loaded of it.
        QCOMPARE(d["cashier_shifts"].size(), station->home()->workingDay()->cashier_shifts->size());
        QCOMPARE(d["cash_drawer_amounts"].size(), station->home()->workingDay()->cash_drawer_amounts->size());
        QVERIFY(!d["cash_drawer_amounts"].empty());

        QVERIFY(text(station->history(QStringLiteral("Close Working Day")), "description")
                    .startsWith(QStringLiteral("User admin close working day (#WD-000001)")));
        // Setting 25: the summary, then the sale products, in the language of the close reports.
        QCOMPARE(prints->calls,
            (QStringList { "day summary " + kDay + " " + App::currentLanguage,
                "day sale product " + kDay + " " + App::currentLanguage }));
        // The signed-in user may see reports: the day's report opens, pointed at the closed day.
        QCOMPARE(station->fakeUi().routeStack(), QStringList { report_detail::route });
        auto *report = Registry::instance().find<ReportDetailController>();
        QVERIFY(report);
        QCOMPARE(report->reportNumber(), std::optional<QString>(QStringLiteral("WD-000001")));
        QCOMPARE(report->workingDayId(), std::optional<QString>(kDay));
        QVERIFY(!report->cashierShiftId());
        QCOMPARE(station->fakeUi().lastSnackbar().message, translate(QStringLiteral("working_day_was_closed")));
        QCOMPARE(App::reportUserName, QStringLiteral("admin"));
        QCOMPARE(App::authUserName, QStringLiteral("admin"));
    }

    void pendingOrdersDecideTheConfirmation_data()
    {
        QTest::addColumn<QString>("setting49");
        QTest::addColumn<bool>("canClose");
        QTest::newRow("asks") << "1" << true;
        QTest::newRow("refuses") << "0" << false;
        QTest::newRow("refuses without the setting") << "" << false;
    }
    void pendingOrdersDecideTheConfirmation()
    {
        QFETCH(QString, setting49);
        QFETCH(bool, canClose);
        setSetting(49, setting49);
        station->bo->setProcedure(QStringLiteral("sp_get_cash_drawer_amount_info"), Json::array({ pendingRow(3.6) }));
        CloseWorkingDayController *c = openDayClose();
        QVERIFY(c);
        QCOMPARE(c->pendingOrderCount(), 3.6);

        station->fakeUi().confirmAnswer = FakeUi::ConfirmAnswer::Yes;
        wait(c->onCloseWorkingDayPressed());
        QCOMPARE(station->fakeUi().confirms.size(), 1);
        const ConfirmRequest &asked = station->fakeUi().confirms[0];
        QCOMPARE(asked.canConfirm, canClose);
        if (canClose) {
            QCOMPARE(asked.title, translate(QStringLiteral("close_working_day")));
            QCOMPARE(asked.message,
                translate(QStringLiteral("pending_order")) + QStringLiteral("(3)\n")
                    + translate(QStringLiteral("are_you_sure_close_working_day")));
            QVERIFY(QTest::qWaitFor(
                [&] { return posted(*station->bo, QStringLiteral("WorkingDay/Save")).size() == 1; }, 5000));
        } else {
            QCOMPARE(asked.title, translate(QStringLiteral("pending_order_available")));
            QCOMPARE(asked.message, translate(QStringLiteral("please_payment_pending_order")));
            // Nothing behind the dialog could close the day.
            QVERIFY(!asked.onConfirm);
            QVERIFY(!c->isLoading());
        }
    }

    void aCountNeverReadRefusesTheClose()
    {
        station->bo->setFault(QStringLiteral("GetData"), BackOffice::Fault::withStatus(500));
        CloseWorkingDayController *c = openDayClose();
        QVERIFY(c);
        QVERIFY(c->isPendingOrderUnknown());
        QCOMPARE(station->fakeUi().count(SnackbarKind::Error), 1);

        station->fakeUi().confirmAnswer = FakeUi::ConfirmAnswer::Yes;
        wait(c->onCloseWorkingDayPressed());
        QVERIFY(station->fakeUi().confirms.isEmpty());
        QVERIFY(posted(*station->bo, QStringLiteral("WorkingDay/Save")).isEmpty());
        QVERIFY(!c->isLoading());

        // Once the count can be read, the close goes on with it.
        station->bo->clearFaults();
        station->bo->setProcedure(QStringLiteral("sp_get_cash_drawer_amount_info"), Json::array({ pendingRow(2) }));
        setSetting(49, QStringLiteral("0"));
        wait(c->onCloseWorkingDayPressed());
        QCOMPARE(station->fakeUi().confirms.size(), 1);
        QCOMPARE(station->fakeUi().confirms[0].title, translate(QStringLiteral("pending_order_available")));
    }

    void aFailedSaveKeepsThePageAndARefusedUserSeesNoReport()
    {
        station.reset();
        station = std::make_unique<Station>();
        QVERIFY(startStation(QStringLiteral("sokha")));
        CloseWorkingDayController *c = openDayClose();
        QVERIFY(c);
        station->bo->failNext(
            QStringLiteral("WorkingDay/Save"), BackOffice::Fault::withStatus(409, "{\"message\":\"conflict\"}"));
        station->fakeUi().confirmAnswer = FakeUi::ConfirmAnswer::Yes;
        wait(c->onCloseWorkingDayPressed());
        QVERIFY(QTest::qWaitFor([&] { return station->fakeUi().count(SnackbarKind::Error) == 1; }, 5000));
        QCOMPARE(station->fakeUi().lastSnackbar().title, translate(QStringLiteral("off_working_day")));
        QCOMPARE(station->fakeUi().lastSnackbar().message, translate(QStringLiteral("conflict")));
        QVERIFY(Registry::instance().isRegistered<CloseWorkingDayController>());
        QVERIFY(!c->isLoading());
        QVERIFY(histories(*station->bo, QStringLiteral("Close Working Day")).isEmpty());

        // The second try posts the same closing fields; without "view_report" no report opens, silently.
        station->fakeUi().finishSnackbars();
        wait(c->onCloseWorkingDayPressed());
        QVERIFY(QTest::qWaitFor([] { return !Registry::instance().isRegistered<CloseWorkingDayController>(); }, 5000));
        const QList<Json> saves = posted(*station->bo, QStringLiteral("WorkingDay/Save"));
        QCOMPARE(saves.size(), 2);
        JCOMPARE(saves[1]["is_closed"], Json(true));
        QCOMPARE(text(saves[1], "closed_by"), text(saves[0], "closed_by"));
        QVERIFY(!station->fakeUi().routeStack().contains(report_detail::route));
        QCOMPARE(station->fakeUi().count(SnackbarKind::Warning), 0);
        QCOMPARE(prints->calls.size(), 2);
    }

    void theReportButton_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("setting75");
        QTest::addColumn<QString>("pin");
        QTest::addColumn<QString>("reportUser"); // "": no report
        QTest::newRow("permission") << "admin"
                                    << "0"
                                    << ""
                                    << "admin";
        QTest::newRow("no permission") << "sokha"
                                       << "0"
                                       << ""
                                       << "";
        QTest::newRow("PIN of a user who may") << "sokha"
                                               << "1" << backoffice::kManagerPin << "manager";
        QTest::newRow("PIN of a user who may not") << "admin"
                                                   << "1" << backoffice::kWaiterPin << "";
    }
    void theReportButton()
    {
        QFETCH(QString, user);
        QFETCH(QString, setting75);
        QFETCH(QString, pin);
        QFETCH(QString, reportUser);
        station.reset();
        station = std::make_unique<Station>();
        QVERIFY(startStation(user));
        setSetting(75, setting75);
        if (!pin.isEmpty())
            answerPinWith(station->fakeUi(), pin);
        CloseWorkingDayController *c = openDayClose();
        QVERIFY(c);
        c->onCloseWorkingReportPressed();
        if (reportUser.isEmpty()) {
            QVERIFY(!station->fakeUi().routeStack().contains(report_detail::route));
            if (pin.isEmpty())
                QCOMPARE(station->fakeUi().lastSnackbar().message,
                    translate(QStringLiteral("you_do_not_have_permission_to_perform_this_action")));
            return;
        }
        QCOMPARE(station->fakeUi().routeStack(), QStringList { report_detail::route });
        QCOMPARE(App::reportUserName, reportUser);
        auto *report = Registry::instance().find<ReportDetailController>();
        QCOMPARE(report->workingDayId(), std::optional<QString>(kDay));
        QCOMPARE(report->reportNumber(), std::optional<QString>(QStringLiteral("WD-000001")));
        // The day stays open: the report is of the day being closed.
        QVERIFY(posted(*station->bo, QStringLiteral("WorkingDay/Save")).isEmpty());
    }

    void withoutAnOpenDayOrShiftNothingCloses()
    {
        station->home()->workingDay = std::nullopt;
        station->home()->cashierShift = std::nullopt;
        CloseWorkingDayController *day = openDayClose();
        QVERIFY(day);
        station->fakeUi().confirmAnswer = FakeUi::ConfirmAnswer::Yes;
        wait(day->onCloseWorkingDayPressed());
        QVERIFY(station->fakeUi().confirms.isEmpty());
        QCOMPARE(station->fakeUi().lastSnackbar().message,
            translate(QStringLiteral("there_is_no_working_day_open_please_start_working_day_to_continue")));
        station->fakeUi().finishSnackbars();

        CloseCashierShiftController *shift = openShiftClose();
        QVERIFY(shift);
        QVERIFY(!shift->cashierShift());
        wait(shift->onOffShiftPressed());
        QVERIFY(station->fakeUi().confirms.isEmpty());
        QCOMPARE(station->fakeUi().lastSnackbar().message,
            translate(QStringLiteral("there_is_no_cashier_shift_open_please_start_cashier_shift_to_continue")));
        QVERIFY(posted(*station->bo, QStringLiteral("CashDrawerAmount/Multiple")).isEmpty());
    }

    // --- the cashier shift

    void closingTheShiftShort()
    {
        setBalance(100);
        CloseCashierShiftController *c = openShiftClose();
        QVERIFY(c);
        QCOMPARE(c->getTotalBalance(), 100.0);
        QCOMPARE(c->closedByName, QStringLiteral("admin"));
        QCOMPARE(int(c->closedAmounts().size()), 2);
        const CashDrawerAmountModel &riel = c->closedAmounts()[1];
        QCOMPARE(riel.transaction_type_name, std::optional<QString>(QStringLiteral("Closed Amount")));
        QCOMPARE(riel.multiplier_value, std::optional<int>(0));
        QCOMPARE(riel.cashier_shift_id, std::optional<QString>(kShift));
        QCOMPARE(riel.working_day_id, std::optional<QString>(kDay));
        QCOMPARE(c->differentialAmount(), -100.0);

        c->onCurrencyValueChanged(0, QStringLiteral("95"));
        QCOMPARE(c->totalAmount(), 95.0);
        QCOMPARE(c->differentialAmount(), -5.0);
        c->onCloseNoteValueChanged(QStringLiteral("Five short"));
        const std::size_t homeRows = station->home()->workingDay()->cash_drawer_amounts->size();
        station->bo->clear();
        station->fakeUi().confirmAnswer = FakeUi::ConfirmAnswer::Yes;
        wait(c->onOffShiftPressed());
        QCOMPARE(station->fakeUi().confirms.size(), 1);
        QCOMPARE(station->fakeUi().confirms[0].title, App::mainCurrencyFormat(95.0));
        QCOMPARE(station->fakeUi().confirms[0].message, translate(QStringLiteral("do_you_want_to_continue")));
        QVERIFY(
            QTest::qWaitFor([] { return !Registry::instance().isRegistered<CloseCashierShiftController>(); }, 5000));

        // The counted rows first, the difference last; then the shift.
        const QList<BackOffice::Request> requests = station->bo->requests();
        int multiple = -1, save = -1;
        for (int i = 0; i < requests.size(); ++i) {
            if (requests[i].path == QStringLiteral("CashDrawerAmount/Multiple"))
                multiple = i;
            if (requests[i].path == QStringLiteral("CashierShift/Save"))
                save = i;
        }
        QVERIFY(multiple >= 0 && save > multiple);
        const Json rows = requests[multiple].json();
        QCOMPARE(rows.size(), size_t(3));
        QCOMPARE(titlesOf({ rows[0], rows[1], rows[2] }),
            (QStringList { "Closed Amount", "Closed Amount", "Differential Amount" }));
        QCOMPARE(number(rows[0], "amount"), 95.0);
        QCOMPARE(number(rows[0], "base_currency_amount"), 95.0);
        JCOMPARE(rows[0]["multiplier_value"], Json(0));
        QCOMPARE(number(rows[1], "amount"), 0.0);
        QVERIFY(!rows[0].contains("amount_text"));
        const Json &diff = rows[2];
        QCOMPARE(number(diff, "amount"), -5.0);
        QCOMPARE(number(diff, "base_currency_amount"), -5.0);
        QCOMPARE(number(diff, "exchange_rate"), 1.0);
        JCOMPARE(diff["multiplier_value"], Json(1));
        JCOMPARE(diff["currency_id"], Json(1));
        QCOMPARE(text(diff, "currency_name"), QStringLiteral("US Dollar"));
        QCOMPARE(text(diff, "id"), uuid::kEmpty);
        QCOMPARE(text(diff, "cashier_shift_id"), kShift);
        JCOMPARE(diff["created_by"], Json(nullptr));

        const Json shift = requests[save].json();
        QCOMPARE(text(shift, "id"), kShift);
        QCOMPARE(number(shift, "close_amount"), 95.0);
        JCOMPARE(shift["is_closed"], Json(true));
        QCOMPARE(text(shift, "close_note"), QStringLiteral("Five short"));
        QCOMPARE(text(shift, "closed_by"), QStringLiteral("admin"));
        QCOMPARE(text(shift, "closed_station_id"), QString::fromLatin1(backoffice::kStationId));

        QVERIFY(text(station->history(QStringLiteral("Close Cashier Shift")), "description")
                    .startsWith(QStringLiteral("User admin close cashier shift (#CS-000001)")));
        // The home screen's day holds the posted rows until its next reload.
        QCOMPARE(station->home()->workingDay()->cash_drawer_amounts->size(), homeRows + 3);
        QCOMPARE(prints->calls,
            (QStringList { "shift summary " + kShift + " " + App::currentLanguage,
                "shift sale product " + kShift + " " + App::currentLanguage }));
        QCOMPARE(station->fakeUi().routeStack(), QStringList { report_detail::route });
        auto *report = Registry::instance().find<ReportDetailController>();
        QCOMPARE(report->workingDayId(), std::optional<QString>(kDay));
        QCOMPARE(report->cashierShiftId(), std::optional<QString>(kShift));
        QCOMPARE(report->reportNumber(), std::optional<QString>(QStringLiteral("CS-000001")));
        QCOMPARE(station->fakeUi().lastSnackbar().message, translate(QStringLiteral("cashier_shift_was_closed")));
        // What the page brought up went with it.
        QVERIFY(!Registry::instance().isRegistered<CashDrawerController>());
        QVERIFY(!Registry::instance().isRegistered<PendingOrderController>());
    }

    void equalCountsAddNoDifference()
    {
        setBalance(100);
        CloseCashierShiftController *c = openShiftClose();
        QVERIFY(c);
        c->onCurrencyValueChanged(1, QStringLiteral("410000"));
        QCOMPARE(c->totalAmount(), 100.0);
        QCOMPARE(c->differentialAmount(), 0.0);
        station->fakeUi().confirmAnswer = FakeUi::ConfirmAnswer::Yes;
        wait(c->onOffShiftPressed());
        QVERIFY(QTest::qWaitFor(
            [&] { return posted(*station->bo, QStringLiteral("CashierShift/Save")).size() == 1; }, 5000));
        const QList<Json> multiple = posted(*station->bo, QStringLiteral("CashDrawerAmount/Multiple"));
        QCOMPARE(multiple.size(), 1);
        QCOMPARE(multiple[0].size(), size_t(2));
        QCOMPARE(number(multiple[0][1], "base_currency_amount"), 100.0);
    }

    void theAmountRule()
    {
        App::currencyList[1].exchange_rate = 4000.0;
        setBalance(10);
        CloseCashierShiftController *c = openShiftClose();
        QVERIFY(c);
        c->onCurrencyValueChanged(1, QStringLiteral("4000"));
        QCOMPARE(c->totalAmount(), 1.0);
        QCOMPARE(c->differentialAmount(), -9.0);
        c->onCurrencyValueChanged(0, QStringLiteral("12.5"));
        QCOMPARE(c->totalAmount(), 13.5);
        c->onCurrencyValueChanged(1, QString());
        QCOMPARE(c->totalAmount(), 12.5);
        c->onCurrencyValueChanged(0, QStringLiteral("twelve"));
        QCOMPARE(c->closedAmounts()[0].amount_text, QStringLiteral("twelve"));
        QCOMPARE(c->closedAmounts()[0].amount, std::optional<double>(0.0));
        QCOMPARE(c->totalAmount(), 0.0);

        // The numeric keyboard starts empty for 0 and with the amount otherwise; its text counts.
        c->onCurrencyValueChanged(1, QStringLiteral("8000"));
        c->onKeypadIconPress(1);
        const auto *sheet = station->fakeUi().lastOpened(keyboard_sheet::name);
        QCOMPARE(sheet->args.value(keyboard_sheet::argText).toString(), QStringLiteral("8000.0"));
        QCOMPARE(sheet->args.value(keyboard_sheet::argTitle).toString(), QStringLiteral("Riel"));
        sheet->args.value(keyboard_sheet::argOnAccept).value<UiValueCallback>()(QStringLiteral("40000"));
        QCOMPARE(c->totalAmount(), 10.0);
        QCOMPARE(c->differentialAmount(), 0.0);
    }

    void aRateThatCannotConvertBlocksTheClose()
    {
        App::currencyList[1].exchange_rate = 0.0;
        setBalance(100);
        CloseCashierShiftController *c = openShiftClose();
        QVERIFY(c);
        c->onCurrencyValueChanged(1, QStringLiteral("5000"));
        QCOMPARE(c->totalAmount(), 0.0);
        station->fakeUi().confirmAnswer = FakeUi::ConfirmAnswer::Yes;
        wait(c->onOffShiftPressed());
        QVERIFY(station->fakeUi().confirms.isEmpty());
        QCOMPARE(station->fakeUi().lastSnackbar().kind, SnackbarKind::Warning);
        QVERIFY(station->fakeUi().lastSnackbar().message.startsWith(QStringLiteral("Riel")));
        QVERIFY(posted(*station->bo, QStringLiteral("CashDrawerAmount/Multiple")).isEmpty());
    }

    void aFailedCountPostsNoShift()
    {
        setBalance(100);
        CloseCashierShiftController *c = openShiftClose();
        QVERIFY(c);
        c->onCurrencyValueChanged(0, QStringLiteral("95"));
        station->bo->failNext(QStringLiteral("CashDrawerAmount/Multiple"), BackOffice::Fault::withStatus(500));
        station->fakeUi().confirmAnswer = FakeUi::ConfirmAnswer::Yes;
        wait(c->onOffShiftPressed());
        QVERIFY(QTest::qWaitFor([&] { return station->fakeUi().count(SnackbarKind::Error) == 1; }, 5000));
        QCOMPARE(station->fakeUi().lastSnackbar().title, translate(QStringLiteral("cannot_close_cashier_shift")));
        QCOMPARE(station->fakeUi().lastSnackbar().message, translate(QStringLiteral("internal_server_error")));
        QVERIFY(posted(*station->bo, QStringLiteral("CashierShift/Save")).isEmpty());
        QVERIFY(!c->isLoading() && !c->isClosedAmountStored());
        QCOMPARE(int(c->closedAmounts().size()), 2);

        // Another try sends the count with one difference, not two.
        station->fakeUi().finishSnackbars();
        wait(c->onOffShiftPressed());
        QVERIFY(QTest::qWaitFor(
            [&] { return posted(*station->bo, QStringLiteral("CashierShift/Save")).size() == 1; }, 5000));
        const QList<Json> multiple = posted(*station->bo, QStringLiteral("CashDrawerAmount/Multiple"));
        QCOMPARE(multiple.size(), 2);
        QCOMPARE(multiple[1].size(), size_t(3));
        QCOMPARE(number(multiple[1][2], "amount"), -5.0);
    }

    void aRetryAfterAFailedShiftSaveStoresTheCountOnce()
    {
        setBalance(100);
        CloseCashierShiftController *c = openShiftClose();
        QVERIFY(c);
        c->onCurrencyValueChanged(0, QStringLiteral("95"));
        station->bo->failNext(
            QStringLiteral("CashierShift/Save"), BackOffice::Fault::withStatus(409, "{\"message\":\"conflict\"}"));
        station->fakeUi().confirmAnswer = FakeUi::ConfirmAnswer::Yes;
        wait(c->onOffShiftPressed());
        QVERIFY(QTest::qWaitFor([&] { return station->fakeUi().count(SnackbarKind::Error) == 1; }, 5000));
        QCOMPARE(station->fakeUi().lastSnackbar().title, translate(QStringLiteral("cannot_close_cashier_shift")));
        QCOMPARE(station->fakeUi().lastSnackbar().message, translate(QStringLiteral("conflict")));
        QVERIFY(c->isClosedAmountStored());
        QVERIFY(histories(*station->bo, QStringLiteral("Close Cashier Shift")).isEmpty());

        // The stored count is final: typing changes nothing, and the retry posts the shift alone.
        c->onCurrencyValueChanged(0, QStringLiteral("100"));
        QCOMPARE(c->totalAmount(), 95.0);
        station->fakeUi().finishSnackbars();
        wait(c->onOffShiftPressed());
        QCOMPARE(station->fakeUi().confirms.last().title, App::mainCurrencyFormat(95.0));
        QVERIFY(
            QTest::qWaitFor([] { return !Registry::instance().isRegistered<CloseCashierShiftController>(); }, 5000));
        QCOMPARE(posted(*station->bo, QStringLiteral("CashDrawerAmount/Multiple")).size(), 1);
        const QList<Json> saves = posted(*station->bo, QStringLiteral("CashierShift/Save"));
        QCOMPARE(saves.size(), 2);
        QCOMPARE(number(saves[1], "close_amount"), 95.0);
        QCOMPARE(number(station->history(QStringLiteral("Close Cashier Shift")), "amount"), 95.0);
    }

    void theDifferenceNeedsTheDrawerRead()
    {
        station->bo->setFault(QStringLiteral("GetData"), BackOffice::Fault::withStatus(500));
        CloseCashierShiftController *c = openShiftClose();
        QVERIFY(c);
        c->onCurrencyValueChanged(0, QStringLiteral("95"));
        QCOMPARE(c->differentialAmount(), 95.0);
        station->fakeUi().finishSnackbars();
        station->fakeUi().confirmAnswer = FakeUi::ConfirmAnswer::Yes;
        wait(c->onOffShiftPressed());
        QVERIFY(station->fakeUi().confirms.isEmpty());
        QCOMPARE(station->fakeUi().count(SnackbarKind::Error), 2);
        QVERIFY(posted(*station->bo, QStringLiteral("CashDrawerAmount/Multiple")).isEmpty());

        // Read at the next press, the balance gives the true difference.
        station->bo->clearFaults();
        setBalance(100);
        station->fakeUi().finishSnackbars();
        wait(c->onOffShiftPressed());
        QCOMPARE(station->fakeUi().confirms.size(), 1);
        QCOMPARE(c->differentialAmount(), -5.0);
    }

    void aDepositReadsTheDrawerAgain()
    {
        CloseCashierShiftController *c = openShiftClose();
        QVERIFY(c);
        c->onCurrencyValueChanged(0, QStringLiteral("300"));
        const double before = c->getTotalBalance();
        QVERIFY(before > 30);
        c->onAddCashDrawerAmount();
        QVERIFY(station->fakeUi().lastOpened(QStringLiteral("AddCashDrawerScreenWidget")));
        CashDrawerController *drawer = c->cashDrawerController;
        QCOMPARE(drawer->cashDrawerAmount()->title, std::optional<QString>(QStringLiteral("Cash Deposit")));
        QCOMPARE(drawer->cashDrawerAmount()->multiplier_value, std::optional<int>(-1));
        drawer->onCurrencySeletedValueChanged(App::currencyList[0]);
        drawer->onAmountValueChanged(QStringLiteral("30"));
        QVERIFY(wait(drawer->onAcceptPressed()));
        QVERIFY(QTest::qWaitFor([&] { return qAbs(c->getTotalBalance() - (before - 30)) < 1e-9; }, 5000));
        QVERIFY(QTest::qWaitFor([&] { return !c->isLoading(); }, 5000));
        QCOMPARE(c->closedAmounts()[0].amount_text, QStringLiteral("300"));
        QCOMPARE(c->differentialAmount(), 300 - (before - 30));
    }

    void aCashDrawerUserWithoutTheReportSeesNone()
    {
        for (const UserModel &u : App::userList) {
            if (u.username == QStringLiteral("sokha"))
                App::cashDrawerUser = u;
        }
        App::cashDrawerUserName = QStringLiteral("sokha");
        setSetting(37, QStringLiteral("0"));
        CloseCashierShiftController *c = openShiftClose();
        QVERIFY(c);
        QCOMPARE(c->closedByName, QStringLiteral("sokha"));
        station->fakeUi().confirmAnswer = FakeUi::ConfirmAnswer::Yes;
        wait(c->onOffShiftPressed());
        QVERIFY(
            QTest::qWaitFor([] { return !Registry::instance().isRegistered<CloseCashierShiftController>(); }, 5000));
        QVERIFY(prints->calls.isEmpty());
        QVERIFY(!station->fakeUi().routeStack().contains(report_detail::route));
        QCOMPARE(station->fakeUi().count(SnackbarKind::Warning), 0);
        QCOMPARE(
            text(posted(*station->bo, QStringLiteral("CashierShift/Save"))[0], "closed_by"), QStringLiteral("sokha"));
    }

    // --- pending orders

    void thePendingOrdersAreReadEverySecondWhileListenedTo()
    {
        station->bo->loadOpenBills();
        auto *c = Registry::instance().put<PendingOrderController>();
        QVERIFY(QTest::qWaitFor([c] { return c->saleList().size() == 4; }, 10000));
        const auto read = station->bo->lastRequest(QStringLiteral("Sale"));
        QVERIFY(read);
        QCOMPARE(read->query,
            QStringLiteral("$filter=cash_drawer_id eq ") + QString::fromLatin1(backoffice::kCashDrawerId)
                + QStringLiteral(" and is_closed eq false and is_deleted eq false"));

        int passes = 0;
        connect(c, &PendingOrderController::streamSaleListEvent, this, [&passes] { ++passes; });
        const int sleeps = station->clock.sleeps();
        c->streamSaleList();
        QVERIFY(QTest::qWaitFor([&] { return passes >= 2; }, 10000));
        QVERIFY(station->clock.sleeps() > sleeps);

        // A bill closed elsewhere leaves the list at the next pass.
        for (Json &sale : station->bo->collection(QStringLiteral("Sale"))) {
            if (text(sale, "id") == QString::fromLatin1(backoffice::kTakeawayBillId))
                sale["is_closed"] = true;
        }
        QVERIFY(QTest::qWaitFor([c] { return c->saleList().size() == 3; }, 10000));

        // A failed read keeps the bills and shows nothing; the loop goes on.
        station->bo->setFault(QStringLiteral("Sale"), BackOffice::Fault::withStatus(500));
        const int before = passes;
        QVERIFY(QTest::qWaitFor([&] { return passes >= before + 2; }, 10000));
        QCOMPARE(c->saleList().size(), std::size_t(3));
        QVERIFY(station->fakeUi().snackbars.isEmpty());

        c->cancelStreamSaleList();
        QVERIFY(QTest::qWaitFor([c] { return !c->isStreamRunning(); }, 10000));
    }

    void aPendingBillOpensTheSaleScreen_data()
    {
        QTest::addColumn<bool>("phone");
        QTest::addColumn<QString>("billId");
        QTest::addColumn<QString>("route");
        const QString saved = QString::fromLatin1(backoffice::kOpenBillId);
        QTest::newRow("large") << false << saved << home_routes::sale;
        QTest::newRow("phone") << true << saved << pending_order_routes::saleOrderItem;
        QTest::newRow("phone, new bill") << true << uuid::kEmpty << home_routes::sale;
    }
    void aPendingBillOpensTheSaleScreen()
    {
        QFETCH(bool, phone);
        QFETCH(QString, billId);
        QFETCH(QString, route);
        station->bo->loadOpenBills();
        auto *c = Registry::instance().put<PendingOrderController>();
        QVERIFY(QTest::qWaitFor([c] { return c->saleList().size() == 4; }, 10000));
        QVERIFY(QTest::qWaitFor([c] { return c->tablePlanController && !c->tablePlanController->isLoading(); }, 10000));
        SaleModel bill = c->saleList()[0];
        bill.id = billId;
        c->onPendingOrderPressed(phone, bill);
        const auto *opened = station->fakeUi().lastOpened(route);
        QVERIFY(opened);
        QCOMPARE(opened->args.value(QStringLiteral("saleId")).toString(), billId);
        const Json table = json::parse(opened->args.value(QStringLiteral("table")).toString());
        JCOMPARE(table["id"], Json(1));
        QCOMPARE(text(table, "table_name"), QStringLiteral("T1"));
        const Json saleType = json::parse(opened->args.value(QStringLiteral("saleType")).toString());
        QCOMPARE(text(saleType, "sale_type_name"), QStringLiteral("Dine in"));
        QCOMPARE(opened->args.value(QStringLiteral("guestCover")).toString(), QStringLiteral("2"));
    }

    void withoutAnOpenShiftNoBillOpens()
    {
        station->bo->loadOpenBills();
        auto *c = Registry::instance().put<PendingOrderController>();
        QVERIFY(QTest::qWaitFor([c] { return !c->saleList().empty(); }, 10000));
        station->home()->isCashierShiftOpened = false;
        c->onPendingOrderPressed(false, c->saleList()[0]);
        QVERIFY(station->fakeUi().routeStack().isEmpty());
        QCOMPARE(station->fakeUi().lastSnackbar().kind, SnackbarKind::Warning);
        QCOMPARE(station->fakeUi().lastSnackbar().title, translate(QStringLiteral("pos")));
        QCOMPARE(station->fakeUi().lastSnackbar().message,
            translate(QStringLiteral("there_is_no_cashier_shift_open_please_start_cashier_shift_to_continue")));
    }

    void aDrawerIdThatIsNotAnIdIsNotRead()
    {
        App::currentStation.cash_drawer_id = QStringLiteral("0 or is_closed eq true");
        auto *c = Registry::instance().put<PendingOrderController>();
        wait(c->onInitState());
        QVERIFY(c->saleList().empty());
        QVERIFY(!station->bo->lastRequest(QStringLiteral("Sale")));
    }

private:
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

QTEST_GUILESS_MAIN(TstWorkingPeriodClose)
#include "tst_working_period_close.moc"
