// The working-period screens on screen: the open-day and open-shift pages (the close pages are in
// tst_period_close_screens.cpp), the pending orders, the cash drawer in its large and small layouts with its add/edit
// dialog, and the route registration, with screenshots in English and Khmer.

#include "models/test_registry.h"
#include "period_screens_fixture.h"

using namespace period_fixture;

// Shows the real screens in a host window through widgetUi and drives them with taps, key clicks
// and resizes. QObject has to be the first base for moc, and the fixture is a private base that
// lends its helpers. Much of what is checked appears after a load or a rebuild, so it is polled
// with qWaitFor and widgets are often fetched anew from the page.
class TstWorkingPeriodScreens : public QObject, PeriodScreensFixture
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(startTestCase()); }
    // Each test and data row starts the fixture here and later calls open() itself, which leaves
    // room between the two to prepare bills, expenses or the platform.
    void init() { start(); }
    void cleanup() { stop(); }

    // The empty route opens no particular page; the test then navigates by name. Each screen is
    // opened on top of the last one, and qobject_cast gives null if a route leads to another type,
    // which fails the check.
    void theRoutesOfTheHomeEntries()
    {
        QVERIFY(open(QString(), QStringLiteral("en")));
        registerHomeScreens(*widgetUi); // keeps the screens registered before it
        widgetUi->navigate(home_routes::startWorkingDay, {});
        QVERIFY(qobject_cast<StartWorkingDayScreen *>(widgetUi->topScreen()));
        widgetUi->navigate(home_routes::startCashierShift, {});
        QVERIFY(qobject_cast<StartCashierShiftScreen *>(widgetUi->topScreen()));
        widgetUi->navigate(home_routes::closeWorkingDay, {});
        QVERIFY(qobject_cast<CloseWorkingDayScreen *>(widgetUi->topScreen()));
        widgetUi->navigate(home_routes::closeCashierShift, {});
        QVERIFY(qobject_cast<CloseCashierShiftScreen *>(widgetUi->topScreen()));
        widgetUi->navigate(pending_order_routes::screen, {});
        QVERIFY(qobject_cast<PendingOrderScreen *>(widgetUi->topScreen()));
        widgetUi->navigate(report_detail::route, {});
        QVERIFY(qobject_cast<ReportDetailScreen *>(widgetUi->topScreen()));
        widgetUi->navigate(home_routes::cashDrawer, {});
        QVERIFY(qobject_cast<CashDrawerScreen *>(widgetUi->topScreen()));
        // Leaving a route releases its controller, so the next opening starts afresh.
        widgetUi->back();
        // The controller may go a little after the screen does, so its release is polled.
        QVERIFY(QTest::qWaitFor([] { return !Registry::instance().isRegistered<CashDrawerController>(); }, 3000));
    }

    // Qt Test runs the test once per row, with init and cleanup around each. The language also
    // goes into the names of the screenshots, so the Khmer pictures do not replace the English
    // ones.
    void theOpenDayPage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << "en";
        QTest::newRow("Khmer") << "kh";
    }
    void theOpenDayPage()
    {
        QFETCH(QString, language);
        QVERIFY(open(home_routes::startWorkingDay, language));
        auto *page = dayPage();
        QVERIFY(page);
        // The fields are counted along with the overlay, because the page is ready for typing once
        // both currencies, dollar and riel, have their row.
        QVERIFY(QTest::qWaitFor([&] { return !page->overlay()->isBusy() && page->amountFields().size() == 2; }, 5000));
        const auto *header = page->findChild<PeriodHeaderWidget *>();
        QVERIFY(header);
        // The expected name is chosen by the same translation helper and so follows the language
        // of the data row.
        QCOMPARE(header->branchName(),
            App::textTranslate(
                App::businessBranch.business_branch_name_en, App::businessBranch.business_branch_name_kh));
        // Joining the lines with a bar lets the check find the text in whichever line it stands,
        // without fixing its place.
        QVERIFY(header->lines()
                    .join(QLatin1Char('|'))
                    .contains(translate(QStringLiteral("by")) + QStringLiteral(" : admin")));
        QCOMPARE(page->amountFields()[0]->effectiveHint(), QStringLiteral("US Dollar"));

        // Typing keeps its field and its place while the total follows.
        QLineEdit *dollars = page->amountFields()[0]->lineEdit();
        dollars->setFocus();
        QTest::keyClicks(dollars, QStringLiteral("100"));
        QTest::keyClicks(page->amountFields()[1]->lineEdit(), QStringLiteral("41000"));
        // 100 dollars and 41000 riel at 4100 make 110. The total is polled, as it follows the
        // typing by way of the controller.
        QVERIFY(QTest::qWaitFor([&] { return page->totalField()->text() == App::mainCurrencyFormat(110.0); }, 3000));
        QCOMPARE(page->amountFields()[0]->lineEdit(), dollars);
        QCOMPARE(dollars->text(), QStringLiteral("100"));
        QCOMPARE(page->controller()->totalAmount(), 110.0);
        QVERIFY(page->totalField()->lineEdit()->isReadOnly());
        QVERIFY(saveScreenshots(host, QStringLiteral("start_working_day_") + language));

        // "start" asks first; the confirmation's title is the total.
        page->startButton()->tap();
        // Here the question is a real dialog and not a prepared answer. The test leaves it
        // unanswered, so the day is not started.
        QVERIFY(QTest::qWaitFor([&] { return widgetUi->isDialogOpen(); }, 3000));
        QCOMPARE(widgetUi->currentDialog()->findChild<QLabel *>(QStringLiteral("confirmTitle"))->text(),
            App::mainCurrencyFormat(110.0));
        // One picture of the dialog is enough, so it is taken in English and at a single size.
        if (language == QStringLiteral("en"))
            QVERIFY(saveScreenshotAt(host, QStringLiteral("start_working_day_confirm"), QSize(1280, 800)));
    }

    void theOpenShiftPage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << "en";
        QTest::newRow("Khmer") << "kh";
    }
    // Checks that a change of shift goes from the combo box to the controller and back, and that a
    // note typed beforehand outlives it.
    void theOpenShiftPage()
    {
        QFETCH(QString, language);
        QVERIFY(open(home_routes::startCashierShift, language));
        auto *page = shiftPage();
        QVERIFY(page);
        // The dropdown is null until the page has built it, so its presence is part of the wait
        // and the lines below may use it.
        QVERIFY(QTest::qWaitFor([&] { return !page->overlay()->isBusy() && page->shiftDropdown(); }, 5000));
        QVERIFY(QTest::qWaitFor([&] { return page->shiftDropdown()->comboBox()->currentIndex() == 0; }, 3000));
        QComboBox *combo = page->shiftDropdown()->comboBox();
        QCOMPARE(combo->count(), 3);
        QCOMPARE(combo->itemText(1), QStringLiteral("Afternoon"));
        const auto *header = page->findChild<PeriodHeaderWidget *>();
        QVERIFY(header->lines().join(QLatin1Char('|')).contains(QStringLiteral("Main Drawer")));
        QTest::keyClicks(page->noteField()->textEdit(), QStringLiteral("Till counted"));
        // Emitting activated does not move the combo box by itself. The index becomes 1 when the
        // controller has taken the choice and the page shows it again, which is what the next line
        // waits for.
        combo->activated(1);
        QVERIFY(QTest::qWaitFor([&] { return page->shiftDropdown()->comboBox()->currentIndex() == 1; }, 3000));
        QCOMPARE(page->controller()->selectedShift()->shift_name, QStringLiteral("Afternoon"));
        QCOMPARE(page->controller()->noteText, QStringLiteral("Till counted"));
        // The note must hold in the controller and in the field alike, even if the page was
        // rebuilt for the new shift.
        QCOMPARE(page->noteField()->text(), QStringLiteral("Till counted"));
        QVERIFY(saveScreenshots(host, QStringLiteral("start_cashier_shift_") + language));
    }

    void thePendingOrderPage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << "en";
        QTest::newRow("Khmer") << "kh";
    }
    // The page is opened by hand after the open bills are loaded and the sale screens registered,
    // since a tap on a card needs somewhere to go. The test then takes the page through its
    // widths, a bill closed from outside, and its closing.
    void thePendingOrderPage()
    {
        QFETCH(QString, language);
        QVERIFY(open(QString(), language));
        registerTablePlanScreens(*widgetUi); // the sale screens the cards open
        registerHomeScreens(*widgetUi);
        station->bo->loadOpenBills();
        widgetUi->navigate(pending_order_routes::screen, {});
        // The page may not be there yet on the first polls, so it is checked for null before its
        // cards are counted. The 4 are the open bills loaded above.
        QVERIFY(QTest::qWaitFor([&] { return pendingPage() && pendingPage()->cards().size() == 4; }, 5000));
        QVERIFY(!pendingPage()->isPhoneScreen());
        const SaleReceiptReportCardWidget *first = pendingPage()->cards()[0];
        QCOMPARE(first->texts().value(0), QStringLiteral("# ") + first->sale().sale_number.value_or(QString()));
        // The bill is expected to be marked as not synced; the mark may stand anywhere among the
        // card's texts.
        QVERIFY(first->texts().join(QLatin1Char('|')).contains(translate(QStringLiteral("not_synced"))));
        QVERIFY(saveScreenshots(host, QStringLiteral("pending_order_") + language));

        // The phone layout below 800, its app bar alone at 339 or less.
        host->resize(400, 800);
        QVERIFY(QTest::qWaitFor([&] { return pendingPage() && pendingPage()->isPhoneScreen(); }, 3000));
        // The cards are fetched and counted again after the change of layout. The pointer first
        // belongs to the wide layout and is not used past this point.
        QVERIFY(QTest::qWaitFor([&] { return pendingPage()->cards().size() == 4; }, 3000));
        host->resize(339, 800);
        QVERIFY(QTest::qWaitFor([&] { return !pendingPage()->body()->isVisible(); }, 3000));
        host->resize(340, 800);
        QVERIFY(QTest::qWaitFor([&] { return pendingPage()->body()->isVisible(); }, 3000));

        // A bill closed elsewhere leaves the page; a tap opens a bill.
        for (Json &sale : station->bo->collection(QStringLiteral("Sale"))) {
            // The row is changed in the back office behind the page's back, with no reload asked
            // for. The card goes when the page's own repeated reading notices, which leaves 3 of
            // 4.
            if (text(sale, "id") == QString::fromLatin1(backoffice::kTakeawayBillId))
                sale["is_closed"] = true;
        }
        QVERIFY(QTest::qWaitFor([&] { return pendingPage()->cards().size() == 3; }, 5000));
        pendingPage()->cards()[0]->tap();
        // The route is compared without a wait, so the tap has to open the bill at once.
        QCOMPARE(widgetUi->currentRoute(), pending_order_routes::saleOrderItem);
        // Two steps back are needed: this one leaves the bill, and the next closes the pending
        // orders themselves.
        widgetUi->back();

        // Closing the page ends the loop and takes its controller down.
        widgetUi->back();
        QVERIFY(QTest::qWaitFor([] { return !Registry::instance().isRegistered<PendingOrderController>(); }, 3000));
    }

    // No bills are loaded here. The wait is for the empty notice and not for zero cards, because
    // the list could also be without cards before the first reading is done.
    void anEmptyPendingOrderPage()
    {
        QVERIFY(open(pending_order_routes::screen, QStringLiteral("en")));
        QVERIFY(QTest::qWaitFor([&] { return pendingPage() && pendingPage()->isEmptyShown(); }, 5000));
        QVERIFY(pendingPage()->cards().isEmpty());
    }

    void theCashDrawer_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << "en";
        QTest::newRow("Khmer") << "kh";
    }
    // The paid bill and the expense are put in the back office before the page opens, so its first
    // reading includes them. The test then checks the figures against one another and the rows of
    // the cards.
    void theCashDrawer()
    {
        QFETCH(QString, language);
        // The shift's paid bill: $180 taken in cash ($200 given, $20 back), on top of the fixture's movements.
        station->bo->addPaidBill(
            Json::array({ { { "payment_type_id", 1 }, { "payment_amount", 200.0 }, { "change_amount", 20.0 } } }));
        // And $12.50 paid in cash out of the drawer for an expense.
        station->bo->addCashExpense(12.5);
        QVERIFY(open(home_routes::cashDrawer, language));
        CashDrawerPageWidget *page = drawerPage();
        QVERIFY(page && page->isLarge());
        auto *kpi = qobject_cast<CashDrawerKpiWidget *>(page->kpi());
        QVERIFY(kpi);
        QCOMPARE(kpi->columns(), 3);
        // Seven tiles in three columns fill two rows and leave the seventh, the balance, a row of
        // its own.
        QCOMPARE(kpi->tiles().size(), 7);
        // Reads a tile's number from the text on screen by dropping all but digits and dots, so "
        // $ 336.28" gives 336.28. A minus sign is dropped too, and a tile that is not found gives
        // 0.
        const auto figure = [&](const char *key) {
            const auto *tile = page->findChild<KpiCurrencyWidget *>(QStringLiteral("kpi_") + QLatin1String(key));
            const QString text = tile ? static_cast<KpiLargeWidget *>(tile->tile())->valueText()->text() : QString();
            return QString(text).remove(QRegularExpression(QStringLiteral("[^0-9.]"))).toDouble();
        };
        const auto *balance = page->findChild<KpiCurrencyWidget *>(QStringLiteral("kpi_current_balance"));
        // Compared as text, so the symbol and the spaces around it count as well as the number.
        QCOMPARE(static_cast<KpiLargeWidget *>(balance->tile())->valueText()->text(), QStringLiteral(" $ 336.28"));
        // The page adds up by eye: the expense is one of the figures the balance comes from.
        QCOMPARE(figure("expense"), 12.5);
        // Starting amount and cash in, less cash out and expenses, plus cash collected, less
        // deposits, must give the balance of 336.28. If the 12.50 expense were left out of the
        // sum, it would come to 348.78 and no longer match.
        QCOMPARE(figure("starting_amount") + figure("cash_in") - figure("cash_out") - figure("expense")
                + figure("cash_collected") - figure("cash_deposit"),
            figure("current_balance"));
        QCOMPARE(page->card(cash_drawer::cashIn)->rows().size(), 2);
        QCOMPARE(page->card(cash_drawer::cashOut)->rows().size(), 1);
        // Taken with value(0), which gives null for an empty card, so the check below reports it
        // instead of the test crashing.
        CashDrawerListTileWidget *deposit = page->card(cash_drawer::cashDeposit)->rows().value(0);
        QVERIFY(deposit);
        QVERIFY(deposit->lines().join(QLatin1Char('|')).contains(QStringLiteral("ABA Bank")));
        QVERIFY(deposit->menuButton());
        QVERIFY(deposit->findChild<TextWidget *>(QStringLiteral("currencySymbol")));
        // The balance closes the figures across the last row.
        const auto *expenseTile = page->findChild<KpiCurrencyWidget *>(QStringLiteral("kpi_expense"));
        // In a row of its own the balance must be more than twice as wide as a tile that shares a
        // row of three. The layout may need a moment, and both widths are printed if it does not
        // get there.
        QVERIFY2(QTest::qWaitFor([&] { return balance->width() > 2 * expenseTile->width(); }, 3000),
            qPrintable(QString::number(balance->width()) + u' ' + QString::number(expenseTile->width())));
        QVERIFY(saveScreenshots(host, QStringLiteral("cash_drawer_") + language));
    }

    // Checks each limit from both sides: 799 and 800 for the page, 719 and 720 for the columns of
    // figures, 500 and 501 for the circle in a row.
    void theDrawerLayouts()
    {
        QVERIFY(open(home_routes::cashDrawer, QStringLiteral("en")));
        host->resize(799, 800);
        QVERIFY(QTest::qWaitFor([&] { return drawerPage() && !drawerPage()->isLarge(); }, 3000));
        QVERIFY(QTest::qWaitFor([&] { return qobject_cast<CashDrawerSmallKpiWidget *>(drawerPage()->kpi()); }, 3000));
        host->resize(800, 800);
        QVERIFY(QTest::qWaitFor([&] { return drawerPage() && drawerPage()->isLarge(); }, 3000));

        // The figures go three across from 720; a row's circle shows above 500.
        QCOMPARE(CashDrawerKpiWidget(719).columns(), 2);
        QCOMPARE(CashDrawerKpiWidget(720).columns(), 3);
        host->resize(500, 800);
        QVERIFY(QTest::qWaitFor([&] { return drawerPage() && !drawerPage()->isLarge(); }, 3000));
        QVERIFY(QTest::qWaitFor(
            [&] {
                // The card is fetched again on each poll, because a resize may replace the page's
                // widgets and leave an older pointer dangling.
                auto *card = drawerPage()->card(cash_drawer::cashIn);
                return card && !card->rows().isEmpty()
                    && !card->rows()[0]->findChild<TextWidget *>(QStringLiteral("currencySymbol"));
            },
            3000));
        host->resize(501, 800);
        QVERIFY(QTest::qWaitFor(
            [&] {
                auto *card = drawerPage()->card(cash_drawer::cashIn);
                return card && card->rows()[0]->findChild<TextWidget *>(QStringLiteral("currencySymbol"));
            },
            3000));
    }

    // The rows are changed in the controller and not in the back office, to reach states the
    // fixture does not have: a card without movements and a row that may not be edited.
    void cardsWithoutMovementsOrMenus()
    {
        QVERIFY(open(home_routes::cashDrawer, QStringLiteral("en")));
        CashDrawerController *c = drawerPage()->controller();
        std::vector<CashDrawerAmountInfoModel> rows;
        // Each row is copied, so the controller's own list stays as it is until the finished list
        // is assigned below.
        for (CashDrawerAmountInfoModel row : c->cashDrawerAmountInfos()) {
            if (row.transaction_type == cash_drawer::cashDeposit)
                continue;
            if (row.transaction_type == cash_drawer::cashOut)
                row.allow_edit = false;
            rows.push_back(row);
        }
        // Assigning the whole list is what makes the page redraw; no reload is called.
        c->cashDrawerAmountInfos = rows;
        QVERIFY(QTest::qWaitFor([&] { return drawerPage()->card(cash_drawer::cashDeposit)->isEmpty(); }, 3000));
        QCOMPARE(drawerPage()->card(cash_drawer::cashOut)->rows().size(), 1);
        // The row with allow_edit off stays listed but has no menu. The cash in row, passed on
        // unchanged, still has its own.
        QVERIFY(!drawerPage()->card(cash_drawer::cashOut)->rows()[0]->menuButton());
        QVERIFY(drawerPage()->card(cash_drawer::cashIn)->rows()[0]->menuButton());
    }

    // Goes through the dialog twice: a deposit in the large layout that is saved, and cash in on a
    // phone that is closed without saving.
    void addingFromTheCard()
    {
        QVERIFY(open(home_routes::cashDrawer, QStringLiteral("en")));
        App::cashDrawerUser = App::currentUser;
        App::cashDrawerUserName = QStringLiteral("admin");
        drawerPage()->card(cash_drawer::cashDeposit)->addButton()->tap();
        QVERIFY(QTest::qWaitFor([&] { return widgetUi->isDialogOpen(); }, 3000));
        // findChild looks at descendants and not at the object itself, so when the dialog is the
        // screen widget, the cast below finds it.
        auto *dialog = widgetUi->currentDialog()->findChild<AddCashDrawerScreenWidget *>();
        if (!dialog)
            dialog = qobject_cast<AddCashDrawerScreenWidget *>(widgetUi->currentDialog());
        QVERIFY(dialog);
        AddCashDrawerAmountForm *form = dialog->form();
        QVERIFY(form->isLarge());
        QCOMPARE(form->width(), 500);
        QVERIFY(form->depositField());
        QCOMPARE(form->amountField()->text(), QStringLiteral("0.0"));
        QCOMPARE(form->findChild<TextWidget *>(QStringLiteral("dialogTitle"))->text(),
            translate(QStringLiteral("add_cash_deposit")));
        // The second currency is picked by emitting the signal, and the wait makes sure the form
        // has taken it before the amount is typed.
        form->currencyDropdown()->comboBox()->activated(1);
        QVERIFY(QTest::qWaitFor([&] { return form->currencyDropdown()->comboBox()->currentIndex() == 1; }, 3000));
        // The field starts with 0.0, so it is cleared first; otherwise the digits would be added
        // to that text.
        form->amountField()->lineEdit()->clear();
        QTest::keyClicks(form->amountField()->lineEdit(), QStringLiteral("41000"));
        QTest::keyClicks(form->depositField()->lineEdit(), QStringLiteral("Safe"));
        QVERIFY(saveScreenshotAt(host, QStringLiteral("cash_drawer_add_deposit_large"), QSize(1280, 800)));
        form->acceptButton()->tap();
        QVERIFY(QTest::qWaitFor([&] { return !widgetUi->isDialogOpen(); }, 5000));
        // The new deposit has to show up on the open page as a second row, without the page being
        // opened again.
        QVERIFY(
            QTest::qWaitFor([&] { return drawerPage()->card(cash_drawer::cashDeposit)->rows().size() == 2; }, 3000));
        // If nothing was posted, value(0) gives an empty Json and the comparisons fail cleanly.
        // The amount is sent in the currency chosen, 41000, and not converted.
        const Json body = posted(*station->bo, QStringLiteral("CashDrawerAmount/Save")).value(0);
        QCOMPARE(text(body, "cash_deposit_to"), QStringLiteral("Safe"));
        QCOMPARE(number(body, "amount"), 41000.0);

        // On a phone the small form shows, narrower than the screen, without the deposit field for cash in.
        host->resize(400, 800);
        QVERIFY(QTest::qWaitFor([&] { return drawerPage() && !drawerPage()->isLarge(); }, 3000));
        station->fakeUi().finishSnackbars();
        drawerPage()->card(cash_drawer::cashIn)->addButton()->tap();
        QVERIFY(QTest::qWaitFor([&] { return widgetUi->isDialogOpen(); }, 3000));
        auto *small = qobject_cast<AddCashDrawerScreenWidget *>(widgetUi->currentDialog());
        QVERIFY(small);
        QVERIFY(!small->form()->isLarge());
        // The small form is 340 wide and so leaves 60 of the phone's 400 free at the sides.
        QCOMPARE(small->form()->width(), 340);
        QVERIFY(!small->form()->depositField());
        QVERIFY(saveScreenshotAt(host, QStringLiteral("cash_drawer_add_cash_in_phone"), QSize(400, 800)));
        small->form()->closeButton()->tap();
        QVERIFY(!widgetUi->isDialogOpen());
    }

    void theWindowMenuOnWindows()
    {
        // The system is set before the page opens, so that the page is built for Windows from the
        // start.
        station->platform->info->currentOs = IPlatformInfo::Os::Windows;
        QVERIFY(open(home_routes::cashDrawer, QStringLiteral("en")));
        WindowMenuButtonWidget *menu = drawerPage()->windowMenu();
        // isVisibleTo asks whether the button would show within its page, so the answer does not
        // depend on the page's own window being shown.
        QVERIFY(QTest::qWaitFor([&] { return menu->isVisibleTo(drawerPage()); }, 3000));
        QStringList keys;
        // The actions are told apart by object name, which does not change with the language as
        // their texts may.
        for (QAction *a : menu->menu()->actions())
            keys << a->objectName();
        QCOMPARE(keys, (QStringList { "minimize", "exit" }));
        // The first action is triggered and the platform's window records the call. Exit is
        // checked by its place in the menu and is not run.
        menu->menu()->actions()[0]->trigger();
        QCOMPARE(station->platform->window->calls.last(), QStringLiteral("minimize"));
    }
};

ORLIX_REGISTER_GUI_TEST(TstWorkingPeriodScreens)
#include "tst_working_period_screens.moc"
