// The close-day and close-shift pages on screen: what they show of the open period, the pending orders and the
// drawer, the counted cash against the drawer's balance with its difference, and their screenshots in English and
// Khmer.

#include "models/test_registry.h"
#include "period_screens_fixture.h"

#include <QPushButton>

// Drives the close-day and close-shift screens by navigation, taps and key strokes, and compares
// what their widgets show with controller values, formatted amounts and translated text. Qt Test
// pairs each slot with the one of the same name ending in _data, which supplies the language and,
// for the exact-count test, also the drawer amounts and the expected result. Each test opens the
// station, prepares its data, navigates, and then waits for the page to settle before asserting,
// because the pages fill in through the event loop. The inherited fixture holds the shared state,
// such as the station, the host and the navigator, between init() and cleanup().
class TstPeriodCloseScreens : public QObject, PeriodScreensFixture
{
    Q_OBJECT
private Q_SLOTS:
    // When this check fails, Qt Test runs none of the test slots.
    void initTestCase() { QVERIFY(startTestCase()); }
    // Qt calls init() and cleanup() around every data row, so the English and Khmer runs of one
    // test each get their own start and stop.
    void init() { start(); }
    void cleanup() { stop(); }

    void theCloseDayPage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << "en";
        QTest::newRow("Khmer") << "kh";
    }
    // Walks one page instance through its block texts, the note, the confirm dialog, the pending
    // list and the report, so each step has to leave the page usable for the next.
    void theCloseDayPage()
    {
        QFETCH(QString, language);
        QVERIFY(open(QString(), language));
        // The argument is the number of pending orders: 3 comes back in the page's pending row and
        // as "(3)" in the confirm message.
        setDrawer(3);
        widgetUi->navigate(home_routes::closeWorkingDay, {});
        CloseWorkingDayLargeScreen *page = nullptr;
        QVERIFY(QTest::qWaitFor(
            [&] {
                // Looked up again on every poll, since the page may not be there right after
                // navigating. The null check has to come first in the condition below.
                page = closePage<CloseWorkingDayLargeScreen, CloseWorkingDayScreen>();
                return page && !page->overlay()->isBusy() && page->pendingOrder();
            },
            5000));
        QCOMPARE(page->pendingOrder()->value(), QStringLiteral("3"));
        const auto *opened = page->findChild<PeriodBlockWidget *>(QStringLiteral("openedBlock"));
        const WorkingDayModel &day = page->controller()->workingDay();
        // The station name is picked by the current language, and the whole line has to match an
        // entry of the block.
        QVERIFY(opened->lines().contains(periodLine(
            QStringLiteral("station"), App::textTranslate(day.opended_station_name_en, day.opended_station_name_kh))));
        const auto *closing = page->findChild<PeriodBlockWidget *>(QStringLiteral("closingBlock"));
        // The lines are joined so that this is a substring match; contains() on the list itself
        // would need an entry equal to the full text.
        QVERIFY(closing->lines()
                    .join(QLatin1Char('|'))
                    .contains(translate(QStringLiteral("by")) + QStringLiteral(" : admin")));
        QTest::keyClicks(page->noteField()->lineEdit(), QStringLiteral("Night close"));
        // The note is optional in the controller, so this also proves that typing set it, not only
        // that the text matches.
        QCOMPARE(page->controller()->noteText, std::optional<QString>(QStringLiteral("Night close")));
        QVERIFY(saveScreenshots(host, QStringLiteral("close_working_day_") + language));

        // "off working day" asks with the pending count; the pending button opens the list.
        page->closeButton()->tap();
        QVERIFY(QTest::qWaitFor([&] { return widgetUi->isDialogOpen(); }, 3000));
        QVERIFY(widgetUi->currentDialog()
                    ->findChild<QLabel *>(QStringLiteral("confirmMessage"))
                    ->text()
                    .contains(QStringLiteral("(3)")));
        // Only the English row saves the dialog's picture; the text check above runs in both
        // languages.
        if (language == QStringLiteral("en"))
            QVERIFY(saveScreenshotAt(host, QStringLiteral("close_working_day_confirm"), QSize(1280, 800)));
        // The dialog is closed without confirming, so the day is not closed and the page can be
        // used further.
        widgetUi->closeDialog();
        page->pendingOrder()->button()->tap();
        QVERIFY(QTest::qWaitFor([&] { return pendingPage() != nullptr; }, 3000));
        widgetUi->back();

        // The report of the day being closed.
        page->reportButton()->tap();
        ReportDetailScreen *report = nullptr;
        QVERIFY(QTest::qWaitFor(
            [&] {
                // The top screen may still be another type, and the tab may not be built yet; both
                // casts then give null and the wait goes on. An empty summary does not count as
                // loaded.
                report = qobject_cast<ReportDetailScreen *>(widgetUi->topScreen());
                auto *summary = report ? qobject_cast<WorkingDayInformationWidget *>(report->tabView()) : nullptr;
                return summary && report->controller()->isSummaryLoaded() && !summary->groupTitles().isEmpty();
            },
            5000));
        QCOMPARE(
            report->title(), translate(QStringLiteral("working_day_report_detail")) + QStringLiteral(" #WD-000001"));
    }

    void theCloseShiftPage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << "en";
        QTest::newRow("Khmer") << "kh";
    }
    // Follows the difference through three states of the count against a balance of 100: nothing
    // counted, short by 5, then over by 5.
    void theCloseShiftPage()
    {
        QFETCH(QString, language);
        QVERIFY(open(QString(), language));
        setDrawer(0);
        // The drawer was set with 0 pending orders, so the 4 expected below comes from the bills
        // loaded here.
        station->bo->loadOpenBills();
        widgetUi->navigate(home_routes::closeCashierShift, {});
        CloseCashierShiftLargeScreen *page = nullptr;
        QVERIFY(QTest::qWaitFor(
            [&] {
                page = closePage<CloseCashierShiftLargeScreen, CloseCashierShiftScreen>();
                // Two amount fields, one per currency: index 0 takes dollars, index 1 the second
                // currency. Both are indexed below, so the wait must see them first.
                return page && !page->overlay()->isBusy() && page->pendingOrder() && page->amountFields().size() == 2;
            },
            5000));
        QCOMPARE(page->pendingOrder()->value(), QStringLiteral("4"));
        QCOMPARE(page->balance()->value(), App::mainCurrencyFormat(100.0));
        QVERIFY(page->balance()->button()->isTapEnabled());
        // With nothing typed the count is 0, and 0 - 100 gives the -100 passed here.
        QCOMPARE(
            page->differentialField()->labelWidget()->text(), CloseCashierShiftLargeScreen::differentialLabel(-100));

        QLineEdit *dollars = page->amountFields()[0]->lineEdit();
        QTest::keyClicks(dollars, QStringLiteral("95"));
        QVERIFY(QTest::qWaitFor([&] { return page->totalField()->text() == App::mainCurrencyFormat(95.0); }, 3000));
        // The field must still be the same widget after the totals were refreshed; replacing it
        // while the cashier types would lose the focus and the cursor.
        QCOMPARE(page->amountFields()[0]->lineEdit(), dollars);
        // 95 counted - 100 in the drawer = -5, which the label marks as short.
        QCOMPARE(page->differentialField()->text(), App::mainCurrencyFormat(-5.0));
        QCOMPARE(page->differentialField()->labelWidget()->text(),
            translate(QStringLiteral("differential_amount")) + QStringLiteral(" (") + translate(QStringLiteral("short"))
                + QStringLiteral(") : "));
        // 41000 in the second currency is worth 10 dollars here, so the count becomes 95 + 10 =
        // 105 and the difference 105 - 100 = 5.
        QTest::keyClicks(page->amountFields()[1]->lineEdit(), QStringLiteral("41000"));
        QVERIFY(QTest::qWaitFor([&] { return page->controller()->differentialAmount() == 5.0; }, 3000));
        // The controller's value and the label are waited for separately, since the widget may be
        // updated after the controller.
        QVERIFY(QTest::qWaitFor(
            [&] {
                return page->differentialField()->labelWidget()->text().contains(translate(QStringLiteral("over")));
            },
            3000));
        QVERIFY(saveScreenshots(host, QStringLiteral("close_cashier_shift_") + language));
        QVERIFY(saveScreenshotAt(host, QStringLiteral("close_cashier_shift_full_") + language, QSize(1280, 1300)));
        QVERIFY(saveScreenshotAt(host, QStringLiteral("close_cashier_shift_full_phone_") + language, QSize(400, 1500)));

        // Without setting 36 neither the balance nor the difference shows.
        for (SettingModel &s : App::settingList) {
            if (s.id == 36)
                s.setting_value = QStringLiteral("0");
        }
        // Both accessors return null when their widgets are left out of the rebuilt page, while
        // the count typed earlier has to survive the rebuild.
        page->rebuild();
        QVERIFY(!page->balance() && !page->differentialField());
        QCOMPARE(page->amountFields()[0]->text(), QStringLiteral("95"));
    }

    // Back on the page from its pending orders, where a takeaway was paid in cash: the balance shown is the one the
    // close compares with, and an honest count of it shows a difference of nothing.
    void backFromThePendingOrdersThePageShowsTheNewBalance_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << "en";
        QTest::newRow("Khmer") << "kh";
    }
    void backFromThePendingOrdersThePageShowsTheNewBalance()
    {
        QFETCH(QString, language);
        QVERIFY(open(QString(), language));
        station->bo->loadOpenBills();
        // The sale screen itself is not drawn here: its controller works under an empty page.
        widgetUi->registerRoute(home_routes::sale, [](const QVariantMap &) { return new QWidget; });
        widgetUi->setSnackbarDuration(10);
        widgetUi->navigate(home_routes::closeCashierShift, {});
        CloseCashierShiftLargeScreen *page = nullptr;
        QVERIFY(QTest::qWaitFor(
            [&] {
                page = closePage<CloseCashierShiftLargeScreen, CloseCashierShiftScreen>();
                return page && !page->controller()->isLoading() && !page->overlay()->isBusy() && page->pendingOrder()
                    && page->balance()
                    && page->balance()->value() == App::mainCurrencyFormat(page->controller()->getTotalBalance());
            },
            5000));
        QCOMPARE(page->pendingOrder()->value(), QStringLiteral("4"));
        // Read only after the wait has seen the page show the controller's balance; a figure taken
        // while loading would make every before + paid below wrong.
        const double before = page->controller()->getTotalBalance();

        page->pendingOrder()->button()->tap();
        QVERIFY(QTest::qWaitFor([&] { return pendingPage() != nullptr; }, 3000));
        // The callback answers yes to the dialog that the payment opens. A QVERIFY failing inside
        // it leaves only the lambda, so the checks after the call decide whether the test goes on.
        const double paid = payFromPendingList(*station, QString::fromLatin1(backoffice::kTakeawayBillId), [this] {
            QVERIFY(QTest::qWaitFor([&] { return widgetUi->isDialogOpen(); }, 3000));
            widgetUi->currentDialog()->findChild<QPushButton *>(QStringLiteral("confirmYes"))->click();
        });
        QVERIFY(paid > 0);
        QVERIFY(pendingPage());
        widgetUi->back();

        QVERIFY(QTest::qWaitFor(
            [&] {
                // The page is fetched again after going back instead of relying on the earlier
                // pointer. A balance that never takes in the payment ends this wait with a
                // failure.
                page = closePage<CloseCashierShiftLargeScreen, CloseCashierShiftScreen>();
                return page && !page->overlay()->isBusy() && page->balance()
                    && page->balance()->value() == App::mainCurrencyFormat(before + paid);
            },
            5000));
        // One of the four pending orders has been paid.
        QCOMPARE(page->pendingOrder()->value(), QStringLiteral("3"));
        // The cashier counts the drawer to the cent shown, all of it in dollars.
        const QString counted = QString::number(before + paid, 'f', 2);
        QTest::keyClicks(page->amountFields()[0]->lineEdit(), counted);
        QVERIFY(QTest::qWaitFor(
            [&] { return page->totalField()->text() == App::mainCurrencyFormat(counted.toDouble()); }, 3000));
        QCOMPARE(page->differentialField()->text(), App::mainCurrencyFormat(0.0));
        // The mark between the name and the colon is empty here, which leaves two spaces.
        QCOMPARE(page->differentialField()->labelWidget()->text(),
            translate(QStringLiteral("differential_amount")) + QStringLiteral("  : "));
        QVERIFY(saveScreenshotAt(
            host, QStringLiteral("close_cashier_shift_back_from_pending_") + language, QSize(1280, 1300)));
        QVERIFY(saveScreenshotAt(
            host, QStringLiteral("close_cashier_shift_back_from_pending_phone_") + language, QSize(400, 1500)));
    }

    // The counted cash against the drawer's balance at the currency's precision: an exact count reached by sums that
    // are a hair off in binary (50.00 + 4.77 is 54.769999999999996, 0.10 + 0.20 is 0.30000000000000004) is neither over
    // nor short and shows no minus sign; a cent either way is.
    void anExactCountIsNeitherOverNorShort_data()
    {
        QTest::addColumn<QList<double>>("amounts");
        QTest::addColumn<QString>("counted");
        QTest::addColumn<QString>("mark"); // "over", "short", or "" for neither
        QTest::addColumn<double>("difference");
        QTest::addColumn<QString>("language");
        QTest::newRow("50.00 and 4.77 counted 54.77") << QList<double> { 50.0, 4.77 } << "54.77"
                                                      << "" << 0.0 << "en";
        QTest::newRow("0.10 and 0.20 counted 0.30, in Khmer") << QList<double> { 0.1, 0.2 } << "0.3"
                                                              << "" << 0.0 << "kh";
        QTest::newRow("a cent over") << QList<double> { 50.0, 4.77 } << "54.78"
                                     << "over" << 0.01 << "en";
        QTest::newRow("a cent short") << QList<double> { 0.1, 0.2 } << "0.29"
                                      << "short" << -0.01 << "en";
        // A balance of 216.595 shows as 216.60: what is shown is what the count is compared with.
        QTest::newRow("138.305 and 78.29 counted 216.60") << QList<double> { 138.305, 78.29 } << "216.60"
                                                          << "" << 0.0 << "en";
        // Against the raw sum of 216.595 this count would be off by half a cent; against the
        // 216.60 shown it is a full cent short.
        QTest::newRow("138.305 and 78.29 counted 216.59, in Khmer") << QList<double> { 138.305, 78.29 } << "216.59"
                                                                    << "short" << -0.01 << "kh";
    }
    // Types the whole count into the dollar field and checks the label's mark and the formatted
    // difference for each row.
    void anExactCountIsNeitherOverNorShort()
    {
        QFETCH(QList<double>, amounts);
        QFETCH(QString, counted);
        QFETCH(QString, mark);
        QFETCH(double, difference);
        QFETCH(QString, language);
        QVERIFY(open(QString(), language));
        // The amounts add up to the drawer's balance, for example 50.0 + 4.77 for a count of
        // 54.77.
        setDrawer(0, amounts);
        widgetUi->navigate(home_routes::closeCashierShift, {});
        CloseCashierShiftLargeScreen *page = nullptr;
        QVERIFY(QTest::qWaitFor(
            [&] {
                page = closePage<CloseCashierShiftLargeScreen, CloseCashierShiftScreen>();
                return page && !page->overlay()->isBusy() && page->differentialField()
                    && page->amountFields().size() == 2;
            },
            5000));
        QTest::keyClicks(page->amountFields()[0]->lineEdit(), counted);
        QVERIFY(QTest::qWaitFor(
            [&] { return page->totalField()->text() == App::mainCurrencyFormat(counted.toDouble()); }, 3000));
        // The mark doubles as the translation key. "over" gives the name, "(over)" in the current
        // language and the colon; an empty mark leaves only the two spaces.
        QString label = translate(QStringLiteral("differential_amount")) + QLatin1Char(' ');
        if (!mark.isEmpty())
            label += QLatin1Char('(') + translate(mark) + QLatin1Char(')');
        QCOMPARE(page->differentialField()->labelWidget()->text(), label + QStringLiteral(" : "));
        QCOMPARE(page->differentialField()->text(), App::mainCurrencyFormat(difference));
        // The comparison above would still pass if the formatter put a minus sign on zero, as both
        // sides use it, so the sign is checked on its own.
        if (difference == 0.0)
            QVERIFY(!page->differentialField()->text().contains(u'-'));
        const QString shot = QStringLiteral("close_cashier_shift_") + (mark.isEmpty() ? QStringLiteral("exact") : mark)
            + QStringLiteral("_count_");
        QVERIFY(saveScreenshotAt(host, shot + language, QSize(1280, 1300)));
        QVERIFY(saveScreenshotAt(host, shot + QStringLiteral("phone_") + language, QSize(400, 1500)));
    }
};

// Q_OBJECT is used in a source file here, so the generated moc file has to be included after the
// class for its meta-object code to be built.
ORLIX_REGISTER_GUI_TEST(TstPeriodCloseScreens)
#include "tst_period_close_screens.moc"
