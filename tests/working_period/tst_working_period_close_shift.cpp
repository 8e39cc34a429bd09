// Closing the cashier shift against the test back office: the count per currency and its difference
// from the drawer's balance, the two posts and their order, the retry that stores the count once, the
// deposit, the close reports and the report detail after a close, and the refusals that keep the page.

#include "close_fixture.h"
#include "core/app/money_precision.h"
#include "core/controllers/cash_drawer_controllers/cash_drawer_controller.h"
#include "core/controllers/cash_drawer_controllers/pending_order_controller.h"
#include "core/controllers/keyboard_controllers/keyboard_sheet.h"
#include "core/controllers/report_controllers/report_detail_controller.h"
#include "core/controllers/report_controllers/report_detail_opening.h"
#include "models/test_registry.h"

#include <cmath>
#include <memory>

using namespace close_fixture;

class TstWorkingPeriodCloseShift : public CloseTest
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { setupLocator(); }
    void init() { QVERIFY(setUp()); }
    void cleanup() { station.reset(); }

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

    // A count equal to the balance adds no difference row, though the balance adds up a hair off what it shows
    // (50.00 + 4.77 is 54.769999999999996).
    void equalCountsAddNoDifference_data()
    {
        QTest::addColumn<QList<double>>("movements"); // in dollars
        QTest::addColumn<int>("currency"); // the row counted: 0 dollars, 1 riel
        QTest::addColumn<QString>("count");
        QTest::newRow("100 dollars counted in riel") << QList<double> { 100.0 } << 1 << "410000";
        QTest::newRow("50 and 4.77 counted in dollars") << QList<double> { 50.0, 4.77 } << 0 << "54.77";
    }
    void equalCountsAddNoDifference()
    {
        QFETCH(QList<double>, movements);
        QFETCH(int, currency);
        QFETCH(QString, count);
        Json rows = Json::array();
        double balance = 0;
        for (double dollars : movements) {
            rows.push_back(movement("Starting Amount", dollars, 1));
            balance += dollars;
        }
        rows.push_back(pendingRow(0));
        station->bo->setProcedure(QStringLiteral("sp_get_cash_drawer_amount_info"), rows);
        CloseCashierShiftController *c = openShiftClose();
        QVERIFY(c);
        c->onCurrencyValueChanged(currency, count);
        QVERIFY(std::abs(c->differentialAmount()) < 1e-9);
        const Json stored = countPostedOnClose(c);
        QCOMPARE(stored.size(), size_t(2));
        QVERIFY(std::abs(number(stored[currency], "base_currency_amount") - balance) < 1e-9);
    }

    // A drawer whose dollars hold a fraction of a cent (change kept as 1.155): its balance of 138.305 + 78.29 shows
    // as 216.60. The difference is the shown total less the shown balance, however far apart the unrounded figures
    // are, and the close posts that difference, or none when it shows 0.00.
    void theDifferenceIsTheOneTheShownFiguresGive_data()
    {
        QTest::addColumn<QString>("dollars");
        QTest::addColumn<QString>("riel");
        QTest::addColumn<double>("total"); // as shown
        QTest::addColumn<double>("difference"); // as shown and posted; 0 posts no row
        QTest::newRow("counted 216.59 and 100 riel: a cent short") << "216.57"
                                                                   << "100" << 216.59 << -0.01;
        QTest::newRow("counted 216.60 in dollars: none") << "216.60"
                                                         << "" << 216.60 << 0.0;
        QTest::newRow("counted 216.60 with 100 riel: none") << "216.58"
                                                            << "100" << 216.60 << 0.0;
        QTest::newRow("a cent higher: a cent over") << "216.59"
                                                    << "100" << 216.61 << 0.01;
        QTest::newRow("counted 216.59 in dollars: a cent short") << "216.59"
                                                                 << "" << 216.59 << -0.01;
    }
    void theDifferenceIsTheOneTheShownFiguresGive()
    {
        QFETCH(QString, dollars);
        QFETCH(QString, riel);
        QFETCH(double, total);
        QFETCH(double, difference);
        station->bo->setProcedure(QStringLiteral("sp_get_cash_drawer_amount_info"),
            Json::array({ movement("Starting Amount", 138.305, 1), movement("Cash In", 78.29, 1), pendingRow(0) }));
        CloseCashierShiftController *c = openShiftClose();
        QVERIFY(c);
        QCOMPARE(App::mainCurrencyFormat(c->getTotalBalance()), App::mainCurrencyFormat(216.60));
        c->onCurrencyValueChanged(0, dollars);
        c->onCurrencyValueChanged(1, riel);
        QCOMPARE(App::mainCurrencyFormat(c->totalAmount()), App::mainCurrencyFormat(total));
        QCOMPARE(c->differentialAmount(), difference);
        QCOMPARE(App::mainCurrencyFormat(c->differentialAmount()), App::mainCurrencyFormat(total - 216.60));

        const Json count = countPostedOnClose(c);
        QVERIFY(count.is_array());
        QList<double> posted;
        for (const Json &row : count) {
            if (text(row, "transaction_type_name") == QStringLiteral("Differential Amount")) {
                posted << number(row, "amount");
                QCOMPARE(number(row, "base_currency_amount"), number(row, "amount"));
            }
        }
        QCOMPARE(posted, difference == 0.0 ? QList<double> {} : QList<double> { difference });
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
        // Read back not stored: the server did not keep the count, and nothing more is posted.
        QCOMPARE(station->fakeUi().lastSnackbar().title, translate(QStringLiteral("close_cashier_shift")));
        QCOMPARE(station->fakeUi().lastSnackbar().message,
            translate(QStringLiteral("save_not_kept_by_server"),
                { { QStringLiteral("reason"), translate(QStringLiteral("internal_server_error")) } }));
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

    // A count is for the close it was taken for. The shift's save fails after the count was stored; the cashier
    // leaves the page and sells on. The close page opened again takes a fresh count against the balance as it is
    // now, and its post marks the earlier count's rows as replaced: the shift closes on the fresh count and holds it
    // alone, never on the old one nor with both.
    void aReopenedPageTakesAFreshCountThatReplacesTheStoredOne()
    {
        auto balance = std::make_shared<double>(100.0);
        listCountsOnTheStatement(balance);
        CloseCashierShiftController *c = openShiftClose();
        QVERIFY(c);
        c->onCurrencyValueChanged(0, QStringLiteral("95"));
        QVERIFY(closeWithTheShiftSaveRefused(c));
        const QList<Json> first = posted(*station->bo, QStringLiteral("CashDrawerAmount/Multiple"));
        QCOMPARE(first.size(), 1);
        QCOMPARE(liveCounts(), QList<double>({ 95.0, 0.0, -5.0 }));

        // Leaving the page and coming back after 30 more were taken: a fresh, empty count against 130.
        c->onCancelPressed();
        QVERIFY(!Registry::instance().isRegistered<CloseCashierShiftController>());
        station->fakeUi().finishSnackbars();
        *balance = 130.0;
        c = openShiftClose();
        QVERIFY(c);
        QVERIFY(!c->isClosedAmountStored());
        QCOMPARE(c->totalAmount(), 0.0);
        c->onCurrencyValueChanged(0, QStringLiteral("128"));
        wait(c->onOffShiftPressed());
        QCOMPARE(station->fakeUi().confirms.last().title, App::mainCurrencyFormat(128.0));
        QVERIFY(
            QTest::qWaitFor([] { return !Registry::instance().isRegistered<CloseCashierShiftController>(); }, 5000));
        const QList<Json> multiple = posted(*station->bo, QStringLiteral("CashDrawerAmount/Multiple"));
        QCOMPARE(multiple.size(), 2);
        int replaced = 0;
        for (const Json &row : multiple[1])
            replaced += row.value("is_deleted", Json(false)) == Json(true) ? 1 : 0;
        QCOMPARE(replaced, 3);
        QCOMPARE(liveCounts(), QList<double>({ 128.0, 0.0, -2.0 }));
        const QList<Json> saves = posted(*station->bo, QStringLiteral("CashierShift/Save"));
        QCOMPARE(saves.size(), 2);
        QCOMPARE(number(saves[1], "close_amount"), 128.0);
    }

    // Bills paid while the page is open change the drawer: the count is compared with the balance read at
    // "off_shift", not with the one read when the page opened.
    void theDifferenceIsTakenAtThePress()
    {
        auto balance = std::make_shared<double>(100.0);
        station->bo->setProcedure(QStringLiteral("sp_get_cash_drawer_amount_info"), [balance](const QString &) {
            return BackOffice::Reply::json(Json::array({ movement("Starting Amount", *balance, 1), pendingRow(0) }));
        });
        CloseCashierShiftController *c = openShiftClose();
        QVERIFY(c);
        QCOMPARE(c->getTotalBalance(), 100.0);
        *balance = 120.0; // 20 collected meanwhile
        c->onCurrencyValueChanged(0, QStringLiteral("120"));
        QVERIFY(closesWithoutADifference(c));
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
        // The count less the balance as the page shows it.
        QCOMPARE(c->differentialAmount(), 300 - money_precision::shownInMain(before - 30));
    }

    // Back on the page from a page it opened, after a bill was paid in cash meanwhile: the page shows the balance its
    // close compares the count with, so an honest count shows no difference and the close posts none, and the
    // pending orders without the bill.
    void backOnThePageItShowsWhatItsCloseCompares_data()
    {
        QTest::addColumn<bool>("fromReport");
        QTest::newRow("the pending orders, the bill paid from there") << false;
        QTest::newRow("the shift's report, the bill paid meanwhile") << true;
    }
    void backOnThePageItShowsWhatItsCloseCompares()
    {
        QFETCH(bool, fromReport);
        station->bo->loadOpenBills();
        CloseCashierShiftController *c = openShiftClose();
        QVERIFY(c);
        QVERIFY(QTest::qWaitFor([c] { return c->pendingOrderController->saleList().size() == 4; }, 5000));
        const double before = c->getTotalBalance();
        auto away = fromReport ? c->_onViewReport(*c->cashierShift()) : c->onPendingOrderPressed();
        QCOMPARE(station->fakeUi().currentRoute(), fromReport ? report_detail::route : pending_order_routes::screen);
        const double paid = payFromPendingList(*station, QString::fromLatin1(backoffice::kTakeawayBillId));
        QVERIFY(paid > 0);
        QCOMPARE(station->fakeUi().currentRoute(), fromReport ? report_detail::route : pending_order_routes::screen);

        station->fakeUi().back();
        wait(std::move(away));
        QVERIFY(!c->isLoading());
        QVERIFY(money_precision::isNothingInMain(c->getTotalBalance() - (before + paid)));
        QCOMPARE(c->pendingOrderController->saleList().size(), std::size_t(3));
        // The cashier counts the drawer to the cent shown, all of it in dollars.
        c->onCurrencyValueChanged(0, QString::number(c->getTotalBalance(), 'f', 2));
        QVERIFY(money_precision::isNothingInMain(c->differentialAmount()));

        station->bo->clear();
        QVERIFY(closesWithoutADifference(c));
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

    // A close on its page prints its close reports as its setting asks (37 for a shift, 25 for a day). Reports asked
    // for that do not reach the printer (the request failed, no receipt layout to print them in) are told after the
    // close's own text, never in its place, so that they are printed from the report.
    void closeReportsNotPrintedAreTold_data()
    {
        QTest::addColumn<bool>("day");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<int>("outcome");
        for (const bool day : { false, true }) {
            const char *close = day ? "day" : "shift";
            QTest::addRow("%s, printed", close) << day << "1" << int(PrintOutcome::Written);
            QTest::addRow("%s, the print request failed", close) << day << "1" << int(PrintOutcome::PostFailed);
            QTest::addRow("%s, no receipt layout", close) << day << "1" << int(PrintOutcome::Skipped);
            QTest::addRow("%s, not asked for", close) << day << "0" << int(PrintOutcome::PostFailed);
        }
    }
    void closeReportsNotPrintedAreTold()
    {
        QFETCH(bool, day);
        QFETCH(QString, setting);
        QFETCH(int, outcome);
        setSetting(day ? 25 : 37, setting);
        prints->outcome = PrintOutcome(outcome);
        FakeUi &ui = station->fakeUi();
        ui.confirmAnswer = FakeUi::ConfirmAnswer::Yes;
        if (day) {
            for (Json &row : station->bo->collection(QStringLiteral("CashierShift")))
                row["is_closed"] = true;
            CloseWorkingDayController *c = openDayClose();
            QVERIFY(c);
            wait(c->onCloseWorkingDayPressed());
            QVERIFY(
                QTest::qWaitFor([] { return !Registry::instance().isRegistered<CloseWorkingDayController>(); }, 5000));
        } else {
            CloseCashierShiftController *c = openShiftClose();
            QVERIFY(c);
            wait(c->onOffShiftPressed());
            QVERIFY(QTest::qWaitFor(
                [] { return !Registry::instance().isRegistered<CloseCashierShiftController>(); }, 5000));
        }
        QCOMPARE(prints->calls.size(), setting == u"1" ? 2 : 0);
        ui.finishSnackbars();
        QStringList said;
        for (const FakeUi::Snack &s : ui.snackbars)
            said << s.message;
        const QString closed
            = translate(day ? QStringLiteral("working_day_was_closed") : QStringLiteral("cashier_shift_was_closed"));
        const QString notPrinted = translate(day ? QStringLiteral("working_day_close_reports_not_printed")
                                                 : QStringLiteral("cashier_shift_close_reports_not_printed"),
            { { QStringLiteral("number"), day ? QStringLiteral("WD-000001") : QStringLiteral("CS-000001") } });
        const bool told = setting == u"1" && PrintOutcome(outcome) != PrintOutcome::Written;
        const QStringList expected = told ? QStringList { closed, notPrinted } : QStringList { closed };
        QCOMPARE(said, expected);
    }

private:
    // "off_shift" answered yes until the shift is saved: the rows of the one count posted (null when not one).
    Json countPostedOnClose(CloseCashierShiftController *c)
    {
        station->fakeUi().confirmAnswer = FakeUi::ConfirmAnswer::Yes;
        wait(c->onOffShiftPressed());
        if (!QTest::qWaitFor(
                [&] { return posted(*station->bo, QStringLiteral("CashierShift/Save")).size() == 1; }, 5000))
            return Json();
        const QList<Json> multiple = posted(*station->bo, QStringLiteral("CashDrawerAmount/Multiple"));
        return multiple.size() == 1 ? multiple[0] : Json();
    }

    // "off_shift" answered yes: the page goes and the count is stored once, its two counted rows and no difference.
    bool closesWithoutADifference(CloseCashierShiftController *c)
    {
        station->fakeUi().confirmAnswer = FakeUi::ConfirmAnswer::Yes;
        wait(c->onOffShiftPressed());
        if (!QTest::qWaitFor([] { return !Registry::instance().isRegistered<CloseCashierShiftController>(); }, 5000))
            return false;
        const QList<Json> multiple = posted(*station->bo, QStringLiteral("CashDrawerAmount/Multiple"));
        return multiple.size() == 1 && multiple[0].size() == 2
            && titlesOf({ multiple[0][0], multiple[0][1] }) == QStringList({ "Closed Amount", "Closed Amount" });
    }

    // Closes with the count stored and the shift save refused: the page stays, the count stored.
    // The drawer's statement holds `balance` dollars and the counted rows of the shift the back office keeps.
    void listCountsOnTheStatement(std::shared_ptr<double> balance)
    {
        BackOffice *bo = station->bo.get();
        station->bo->setProcedure(QStringLiteral("sp_get_cash_drawer_amount_info"), [bo, balance](const QString &) {
            Json rows = Json::array({ movement("Starting Amount", *balance, 1), pendingRow(0) });
            for (const Json &stored : bo->collection(QStringLiteral("CashDrawerAmount"))) {
                const std::string type = stored.value("transaction_type_name", std::string());
                if (stored.value("is_deleted", Json(false)) == Json(true)
                    || stored.value("cashier_shift_id", Json()) != Json(kShift.toStdString())
                    || (type != "Closed Amount" && type != "Differential Amount"))
                    continue;
                Json row = movement(type.c_str(), number(stored, "amount"), 0);
                for (const char *key : { "id", "currency_id", "created_date", "created_by" })
                    row[key] = stored.value(key, Json());
                rows.push_back(row);
            }
            return BackOffice::Reply::json(rows);
        });
    }
    // The amounts of the counted rows the shift holds, not replaced, in the order they were stored.
    QList<double> liveCounts() const
    {
        QList<double> out;
        for (const Json &row : station->bo->collection(QStringLiteral("CashDrawerAmount"))) {
            const std::string type = row.value("transaction_type_name", std::string());
            if ((type == "Closed Amount" || type == "Differential Amount")
                && row.value("cashier_shift_id", Json()) == Json(kShift.toStdString())
                && row.value("is_deleted", Json(false)) != Json(true))
                out << number(row, "amount");
        }
        return out;
    }

    bool closeWithTheShiftSaveRefused(CloseCashierShiftController *c)
    {
        station->bo->failNext(
            QStringLiteral("CashierShift/Save"), BackOffice::Fault::withStatus(409, "{\"message\":\"conflict\"}"));
        station->fakeUi().confirmAnswer = FakeUi::ConfirmAnswer::Yes;
        wait(c->onOffShiftPressed());
        return QTest::qWaitFor([&] { return station->fakeUi().count(SnackbarKind::Error) == 1; }, 5000)
            && c->isClosedAmountStored();
    }
};

ORLIX_REGISTER_TEST(TstWorkingPeriodCloseShift)
#include "tst_working_period_close_shift.moc"
