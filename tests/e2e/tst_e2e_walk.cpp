// End to end in a real X window (run under Xvfb with the xcb platform), the window active and holding the
// focus as a cashier's does: the terminal starts as main starts it, against the demo back office running as
// its own process on 127.0.0.1, and a cashier walks every screen with clicks on the real widgets. Signed in
// once per size (the desktop's 1280 x 800, a phone's 400 x 800) and language (English, Khmer), the walk opens
// every home tile and drawer entry and every page they lead to: the lists with their tabs, filters and search
// (typed into), the add and edit forms, the report detail's tabs, the cash drawer, the working day and shift
// pages, the settings, the table plan and a sale with each of its dialogs; then it goes back and signs out.
// After each step the window is still there and the page shows its title and a body. After the rounds, a merge whose
// shift another station closes in the pause between its posts (walk_roads.h).
//
// The back office and the demo station set-up are named by ORLIX_BACKOFFICE and ORLIX_DEMO_STATION.

#include "walk_roads.h"

class TstE2eWalk : public RoadWalk
{
    Q_OBJECT

    // The shift and the day closed and started again (in the last round only, so that every round before finds
    // them open): the shift's close, the day's close page with its report, the day's close, and the start pages
    // of the day and the shift.
    void walkPeriods()
    {
        tapTile(QStringLiteral("close_cashier_shift"));
        expectPage(QStringLiteral("close cashier shift"), t("close_cashier_shift"));
        tap(QStringLiteral("closeCashierShiftOff"));
        WALK(acceptIfAsked(QStringLiteral("close cashier shift: confirm")));
        QVERIFY(waitUntil([&] { return home() && !home()->isCashierShiftOpened(); }, 15000));
        WALK(backHome(QStringLiteral("close cashier shift: what follows")));
        QVERIFY2(waitUntil([&] { return ui()->currentRoute().isEmpty() && home() && !home()->isCashierShiftOpened(); },
                     15000),
            qPrintable(
                ui()->currentRoute() + QStringLiteral(" ") + namesIn(top()) + QStringLiteral(" / ") + textsIn(top())));

        tapTile(QStringLiteral("close_working_day"));
        expectPage(QStringLiteral("close working day"), t("close_working_day"));
        WALK(probe(QStringLiteral("close working day: report"), [&] { tap(QStringLiteral("closeWorkingDayReport")); }));
        tap(QStringLiteral("closeWorkingDayClose"));
        WALK(acceptIfAsked(QStringLiteral("close working day: confirm")));
        QVERIFY(waitUntil([&] { return home() && !home()->isWorkingDayOpened(); }, 15000));
        WALK(backHome(QStringLiteral("close working day: what follows")));
        QVERIFY2(
            waitUntil([&] { return ui()->currentRoute().isEmpty() && home() && !home()->isWorkingDayOpened(); }, 15000),
            qPrintable(
                ui()->currentRoute() + QStringLiteral(" ") + namesIn(top()) + QStringLiteral(" / ") + textsIn(top())));

        tapTile(QStringLiteral("start_working_day"));
        expectPage(QStringLiteral("start working day"), t("start_working_day"));
        tap(QStringLiteral("startWorkingDayStart"));
        WALK(acceptIfAsked(QStringLiteral("start working day: confirm")));
        QVERIFY2(waitUntil([&] { return home() && home()->isWorkingDayOpened(); }, 15000),
            qPrintable(backOffice.served.mid(backOffice.served.size() - 12).join(u'|') + state()));
        WALK(backHome(QStringLiteral("start working day: what follows")));
        QVERIFY2(
            waitUntil([&] { return ui()->currentRoute().isEmpty() && home() && home()->isWorkingDayOpened(); }, 15000),
            qPrintable(
                ui()->currentRoute() + QStringLiteral(" ") + namesIn(top()) + QStringLiteral(" / ") + textsIn(top())));

        tapTile(QStringLiteral("start_cashier_shift"));
        expectPage(QStringLiteral("start cashier shift"), t("start_cashier_shift"));
        tap(QStringLiteral("startCashierShiftStart"));
        WALK(acceptIfAsked(QStringLiteral("start cashier shift: confirm")));
        QVERIFY(waitUntil([&] { return home() && home()->isCashierShiftOpened(); }, 15000));
        WALK(backHome(QStringLiteral("start cashier shift: what follows")));
        QVERIFY2(waitUntil(
                     [&] { return ui()->currentRoute().isEmpty() && home() && home()->isCashierShiftOpened(); }, 15000),
            qPrintable(
                ui()->currentRoute() + QStringLiteral(" ") + namesIn(top()) + QStringLiteral(" / ") + textsIn(top())));
    }

    // --- the steps

    void walkDrawer()
    {
        tap(QStringLiteral("homeMenuButton"));
        expectPage(QStringLiteral("drawer"), t("help_and_support"));
        tap(QStringLiteral("drawer_setting"));
        expectPage(QStringLiteral("settings"), t("setting"));
        back();

        tap(QStringLiteral("homeMenuButton"));
        tap(QStringLiteral("drawer_park_item"));
        expectPage(QStringLiteral("park items"), t("park_item"));
        WALK(typeIntoSearch(QStringLiteral("park items"), QStringLiteral("Amok")));
        WALK(applyFilter(QStringLiteral("park items")));
        WALK(openFirstRow(QStringLiteral("parkItemRow"), QStringLiteral("park item detail"), t("park_item")));
        WALK(back());
    }

    void walkShift()
    {
        tapTile(QStringLiteral("close_working_day"));
        // The shift is still open: the day cannot close and says why.
        const QString said = awaitSnackbar();
        QVERIFY2(said.contains(t("cashier_shift_still_opened_please_close_cashier_shift_to_continue").left(12)),
            qPrintable(said));
        tapTile(QStringLiteral("close_cashier_shift"));
        expectPage(QStringLiteral("close cashier shift"), t("close_cashier_shift"));
        WALK(probe(QStringLiteral("close cashier shift: ") + t("add_cash_deposit"),
            [&] { tap(QStringLiteral("addCashDepositButton")); }));
        WALK(probe(
            QStringLiteral("close cashier shift: report"), [&] { tap(QStringLiteral("closeCashierShiftReport")); }));
        WALK(back());
    }

    void walkCoupon()
    {
        tapTile(QStringLiteral("coupon"));
        const QString name = QStringLiteral("coupon vouchers");
        expectPage(name, t("coupon"));
        WALK(typeIntoSearch(name, QStringLiteral("CP")));
        WALK(applyFilter(name));
        WALK(tapTab(name, QStringLiteral("refund")));
        WALK(tapTab(name, QStringLiteral("coupon_deleted")));
        WALK(tapTab(name, QStringLiteral("coupon")));
        tap(QStringLiteral("action_add"));
        expectPage(QStringLiteral("coupon voucher: add"), t("coupon"));
        WALK(back());
        WALK(openFirstRow(QStringLiteral("couponVoucherCard"), QStringLiteral("coupon voucher: edit"), t("coupon")));
        WALK(back());
    }

    void walkCashDrawer()
    {
        tapTile(QStringLiteral("cash_drawer"));
        expectPage(QStringLiteral("cash drawer"), t("cash_drawer"));
        tap(QStringLiteral("cardAdd"));
        expectPage(QStringLiteral("cash drawer: add"), t("cash_in"));
        WALK(back());
        tap(QStringLiteral("movementMenu"));
        WALK(choose(t("edit")));
        expectPage(QStringLiteral("cash drawer: edit"), t("cash_in"));
        WALK(back());
        WALK(back());
    }

    void walkReceipts()
    {
        tapTile(QStringLiteral("receipt"));
        const QString name = QStringLiteral("receipts");
        expectPage(name, t("receipt"));
        WALK(typeIntoSearch(name, QStringLiteral("S-")));
        WALK(applyFilter(name));
        WALK(tapTab(name, QStringLiteral("void_receipt")));
        WALK(tapTab(name, QStringLiteral("receipt")));
        WALK(openFirstRow(
            QStringLiteral("saleReceiptReportCard"), QStringLiteral("receipt detail"), t("sale_receipt_detail")));
        WALK(back());
    }

    void walkCustomers()
    {
        tapTile(QStringLiteral("customer"));
        const QString name = QStringLiteral("customers");
        expectPage(name, t("customer"));
        WALK(typeIntoSearch(name, QStringLiteral("So")));
        tap(QStringLiteral("action_add_customer"));
        expectPage(QStringLiteral("customer: add"), t("customer"));
        WALK(back());
        WALK(openFirstRow(QStringLiteral("customerRow"), QStringLiteral("customer detail"), t("customer")));
        WALK(back());
    }

    void walkExpenses()
    {
        tapTile(QStringLiteral("expense"));
        const QString name = QStringLiteral("expenses");
        expectPage(name, t("expense"));
        WALK(typeIntoSearch(name, QStringLiteral("Ice")));
        WALK(applyFilter(name));
        tap(QStringLiteral("action_add"));
        expectPage(QStringLiteral("expense: add"), t("expense"));
        WALK(back());
        WALK(openFirstRow(QStringLiteral("expenseRow"), QStringLiteral("expense detail"), t("expense")));
        WALK(back());
    }

    void walkReports()
    {
        tapTile(QStringLiteral("report"));
        const QString name = QStringLiteral("reports");
        expectPage(name, t("working_day_report"));
        WALK(openFirstRow(QStringLiteral("workingDayReportCard"), QStringLiteral("working day report detail"),
            t("working_day_report_detail"), [&] { walkTabs(QStringLiteral("working day report detail")); }));
        WALK(tapTab(name, QStringLiteral("cashier_shift_report")));
        WALK(openFirstRow(QStringLiteral("cashierShiftReportCard"), QStringLiteral("cashier shift report detail"),
            t("cashier_shift_report_detail"), [&] { walkTabs(QStringLiteral("cashier shift report detail")); }));
        WALK(tapTab(name, QStringLiteral("working_day_report")));
        WALK(back());
    }

    void walkHomeActions()
    {
        tapTile(QStringLiteral("backup"));
        awaitSnackbar();
        tapTile(QStringLiteral("open_cashdrawer"));
        awaitSnackbar();
        tapTile(QStringLiteral("wifi"));
        expectPage(QStringLiteral("wifi password"), t("wifi_password"));
        WALK(closeLayer());
    }

    void signOut()
    {
        tapTile(QStringLiteral("logout"));
        QVERIFY(waitUntil([this] { return startup->root()->currentTop() == MainApp::Top::Login; }, 15000));
    }

private Q_SLOTS:
    void initTestCase() { startTerminal(); }
    void cleanupTestCase() { stopTerminal(); }

    void walk_data() { roundsData(); }
    void walk()
    {
        QFETCH(QSize, size);
        QElapsedTimer took;
        took.start();
        WALK(beginRound(size));
        WALK(signIn());
        WALK(walkShift());
        WALK(walkCoupon());
        WALK(walkCashDrawer());
        WALK(walkReceipts());
        WALK(walkCustomers());
        WALK(walkExpenses());
        WALK(walkReports());
        WALK(walkDrawer());
        WALK(walkHomeActions());
        WALK(walkSale());
        if (round == QStringLiteral("phone, Khmer"))
            WALK(walkPeriods());
        WALK(signOut());
        qInfo().noquote() << round << "took" << took.elapsed() << "ms";
    }

    // Last, as it leaves the shift closed.
    void aMergeCutByAShiftClosedElsewhereIsPutBackAtOnce() { aMergeCutByAShiftClosedElsewhere(); }
};

QTEST_MAIN(TstE2eWalk)
#include "tst_e2e_walk.moc"
