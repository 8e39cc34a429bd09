// The report detail's tabs against the back office: the receipts with their permission step, filters and
// totals, the sale products and shifts loaded once, the reload of the tab on show, and printing.

#include "core/app/setup_locator.h"
#include "models/test_registry.h"
#include "report_detail_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace report_detail_fixture;

namespace {

// Keeps the order of the list it is given, so a comparison with it checks the controller's sorting
// as well as its contents. A sale without a number becomes "-" and still holds its place.
QStringList numbers(const std::vector<SaleModel> &sales)
{
    QStringList out;
    for (const SaleModel &s : sales)
        out << s.sale_number.value_or(QStringLiteral("-"));
    return out;
}

// Gives "name parameter" for each GetData request recorded since the last clear(), in the order
// sent. The list grows over a test, so callers compare sizes such as 2, then 4, to see whether a
// step read again.
QStringList procedures(BackOffice &bo)
{
    QStringList out;
    for (const auto &r : bo.requestsTo(QStringLiteral("GetData")))
        out << text(r.json(), "procedure_name") + QLatin1Char(' ') + text(r.json(), "procedure_parameter");
    return out;
}

// The print requests written to the watcher folder.
QList<Json> printFiles(const QString &folder)
{
    // A missing or empty folder gives an empty list, which lets waitUntil poll this before the
    // first request has been written.
    QList<Json> out;
    for (const QString &name : QDir(folder).entryList({ QStringLiteral("*.json") }, QDir::Files)) {
        QFile f(QDir(folder).filePath(name));
        // The third argument turns exceptions off: text that doesn't parse becomes a discarded
        // value instead of throwing out of the polling loop. The entry still counts, so the size
        // tells of files opened, not of requests understood.
        if (f.open(QIODevice::ReadOnly))
            out << Json::parse(f.readAll().toStdString(), nullptr, false);
    }
    return out;
}

// A line of a product, as a bill holds it.
Json line(int productId, const char *name, double quantity, double amount)
{
    // The amount is for the whole line, not for one unit: line(101, "Fried Rice", 2, 6) is two
    // portions for 6 together. Sub total and total are equal, so no discount enters the sums, and
    // a fresh id keeps two lines of the same product apart.
    return Json { { "id", uuid::v4().toStdString() }, { "product_id", productId }, { "product_name_en", name },
        { "product_group_en", "Food" }, { "product_category_en", "Main" }, { "revenue_group_name", "Food" },
        { "portion_name", "Normal" }, { "is_free", false }, { "is_deleted", false }, { "quantity", quantity },
        { "sub_total", amount }, { "total_amount", amount } };
}

} // namespace

// Drives one ReportDetailController through its tabs by index: 0 summary, 1 receipts, 2 sale
// products, 3 shifts. A test seeds the back office, opens a report, waits for the coroutine of a
// tab change or reload, then compares the controller's lists and totals with the requests recorded
// meanwhile. The App values for users and printing are global, so init() signs the report user in
// anew and a test that needs other values sets them itself.
class TstReportDetailTabs : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { setupLocator(); }
    void init()
    {
        // The clock is set before the start, so all that start() does already sees noon of 1 June
        // 2024; the shift filter further down expects that date. QVERIFY returns from init() when
        // the start fails, so the template and the report user are not taken from a station that
        // isn't running.
        station = std::make_unique<Station>();
        station->clock.set(DateTime::local(2024, 6, 1, 12, 0));
        QVERIFY(station->start());
        takeSaleTemplate(*station->bo);
        reportUserIsSignedIn();
    }
    // Drops the old station before init() builds the next. Without it the assignment in init()
    // would construct the new one while the old one still lived, and only then destroy the old.
    void cleanup() { station.reset(); }

    void receiptsAndTheirTotals_data()
    {
        QTest::addColumn<bool>("shiftReport");
        QTest::newRow("working day") << false;
        QTest::newRow("cashier shift") << true;
    }
    void receiptsAndTheirTotals()
    {
        QFETCH(bool, shiftReport);
        // A reference into the live collection, so what is pushed here is what the next read
        // finds. Of the fixture shift's sales, 10, 2 and 4 count: three orders, 16 in all. S-0003
        // goes to the FOC count; S-0004, deleted as well as free, goes to the void count alone;
        // S-0005, whose flag is null, counts nowhere.
        Json &sales = station->bo->collection(QStringLiteral("Sale"));
        sales.push_back(sale("S-0002", "Dine in", 4, 10));
        sales.push_back(sale("S-0003", "Takeaway", 4, 7, true)); // FOC
        sales.push_back(sale("S-0004", "Dine in", 5, 5, true, true)); // deleted FOC
        sales.push_back(sale("S-0005", "Dine in", 4, 3, nullptr)); // is_foc absent
        sales.push_back(sale(nullptr, "Takeaway", 1, 2)); // no sale number yet
        sales.push_back(sale("S-0010", "Takeaway", 1, 4));
        // Another shift of the day.
        sales.push_back(
            sale("S-0001", "Dine in", 4, 100, false, false, QStringLiteral("c5000009-0000-4000-8000-000000000009")));

        ReportDetailController *c = openReport(shiftReport ? std::optional<QString>(kShift) : std::nullopt);
        QVERIFY(c);
        // Forgets the requests made while the report opened, so the read found below must come
        // from the visit to the receipts tab.
        station->bo->clear();
        QCoro::waitFor(c->onReportDetailChangedIndex(1));
        QCOMPARE(c->tabIndex(), 1);
        QVERIFY(c->canViewSaleReceipt() && c->canPrint() && c->canReloadData());
        const auto read = station->bo->lastRequest(QStringLiteral("sale"));
        QVERIFY(read);
        // Every sale in one read, the day's id followed by a blank.
        QCOMPARE(read->query,
            QStringLiteral("$filter=working_day_id eq ") + kDay + QLatin1Char(' ')
                + (shiftReport ? QStringLiteral(" and cashier_shift_id eq ") + kShift : QString()));
        // Stands for S-0001 of the other shift, which only the day's report sees: 4 orders and 116
        // for the day, 3 orders and 16 for the shift. The FOC and void counts are the same for
        // both.
        const double other = shiftReport ? 0 : 1;
        QCOMPARE(c->totalOrder(), 3 + other);
        QCOMPARE(c->totalAmount(), 16 + 100 * other);
        QCOMPARE(c->totalFOC(), 1.0);
        QCOMPARE(c->totalVoid(), 1.0);
        // Highest sale number first and the sale without a number last, although it was added
        // before S-0010. Free, deleted and null-flag sales are not listed.
        QCOMPARE(numbers(c->saleOrderList()),
            shiftReport ? QStringList({ "S-0010", "S-0002", "-" })
                        : QStringList({ "S-0010", "S-0002", "S-0001", "-" }));

        // The filters: "all" first, statuses up to 4; they move the amount and the order count only.
        QCOMPARE(c->saleStatusFilterList().size(), std::size_t(5));
        QCOMPARE(c->selectedSaleStatus()->id, std::optional<int>(0));
        QCOMPARE(c->selectedSaleStatus()->status_name, translate(QStringLiteral("all_status")));
        QCOMPARE(c->saleTypeFilterList().size(), App::saleTypeList.size() + 1);
        QCOMPARE(c->selectedSaleType()->sale_type_name, translate(QStringLiteral("all_sale_type")));
        // From here to the isEmpty() check no request may be sent: the filters must work on the
        // sales already loaded.
        station->bo->clear();
        // Leaves the sale without a number (2) and S-0010 (4), so two orders and 6. S-0001 has
        // status 4, which is why the day and the shift now agree and no "other" term is needed.
        c->onSaleStatusFilter(c->saleStatusFilterList()[1]); // open
        QCOMPARE(c->totalOrder(), 2.0);
        QCOMPARE(c->totalAmount(), 6.0);
        // The second filter adds to the first. S-0002 is a dine-in sale but has status 4, and both
        // open sales are takeaways, so nothing passes the two together.
        c->onSaleTypeFilter(c->saleTypeFilterList()[1]); // dine in
        QCOMPARE(c->totalOrder(), 0.0);
        QCOMPARE(c->totalAmount(), 0.0);
        QVERIFY(c->saleOrderList().empty());
        QCOMPARE(c->totalFOC(), 1.0);
        QCOMPARE(c->totalVoid(), 1.0);
        QVERIFY(station->bo->requests().isEmpty());

        // A reload reads again and puts both filters back to "all".
        QCoro::waitFor(c->onRefresh());
        QCOMPARE(c->selectedSaleStatus()->id, std::optional<int>(0));
        QCOMPARE(c->selectedSaleType()->id, std::optional<QString>(QString()));
        // The full count shows that the reset filters were applied to the rows, not just shown as
        // selected.
        QCOMPARE(c->totalOrder(), 3 + other);
        QVERIFY(!c->isLoading());
    }

    void theReceiptsPermissionStep()
    {
        // Three users follow one another on the same controller: admin, who may see the receipts,
        // dara, who may not, and manager, who authorises by PIN.
        station->bo->collection(QStringLiteral("Sale")).push_back(sale("S-0002", "Dine in", 4, 10));
        ReportDetailController *c = openReport();
        QVERIFY(c);
        QCoro::waitFor(c->onReportDetailChangedIndex(1));
        QCOMPARE(c->saleList().size(), std::size_t(1));
        // The report user orders and acts for the receipts.
        QCOMPARE(App::makeOrderUser.id, App::reportUser.id);
        QCOMPARE(App::authUserName, QStringLiteral("admin"));

        // A report user without the permission: a warning, no read, and the tab without its buttons.
        QVERIFY(signIn(QStringLiteral("dara")));
        reportUserIsSignedIn();
        station->bo->clear();
        station->fakeUi().reset();
        QCoro::waitFor(c->onReportDetailChangedIndex(1));
        QCOMPARE(c->tabIndex(), 1);
        QVERIFY(!c->canViewSaleReceipt() && !c->canPrint() && !c->canReloadData());
        QCOMPARE(station->fakeUi().count(SnackbarKind::Warning), 1);
        QVERIFY(!station->bo->lastRequest(QStringLiteral("sale")));

        // With setting 16 the PIN dialog asks on every visit; the tab shows at once, the receipts once
        // someone allowed authorises, and that user becomes the report user.
        setSetting(16, QStringLiteral("1"));
        QCoro::waitFor(c->onReportDetailChangedIndex(0));
        QCoro::waitFor(c->onReportDetailChangedIndex(1));
        QCOMPARE(c->tabIndex(), 1);
        QVERIFY(!c->canViewSaleReceipt());
        const FakeUi::Opened *pin = station->fakeUi().lastOpened(QStringLiteral("authorize"));
        QVERIFY(pin);
        QCOMPARE(pin->args.value(QStringLiteral("permission")).toString(), QStringLiteral("view_closed_reciept"));
        answerPinWith(station->fakeUi(), QString::fromLatin1(backoffice::kManagerPin));
        QCoro::waitFor(c->onReportDetailChangedIndex(1));
        // The receipts follow the authorisation and may arrive after the tab change has returned,
        // so this waits for the permission and the end of loading together.
        QVERIFY(waitUntil([c] { return c->canViewSaleReceipt() && !c->isLoading(); }, 10000));
        QVERIFY(station->bo->lastRequest(QStringLiteral("sale")));
        QCOMPARE(App::reportUserName, QStringLiteral("manager"));
        QCOMPARE(App::makeOrderUserName, QStringLiteral("manager"));
        // The fake UI was reset before dara's visit, which opened no dialog, so the two dialogs
        // are those of the two visits made under setting 16. An authorisation is not remembered
        // for the next visit. Each comparison adds 1 when true.
        int asked = 0;
        for (const auto &o : station->fakeUi().opened)
            asked += o.name == QStringLiteral("authorize");
        QCOMPARE(asked, 2);
    }

    void aFailedReadNeverLeavesAnotherReportsRows()
    {
        station->bo->collection(QStringLiteral("Sale")).push_back(sale("S-0002", "Dine in", 4, 10));
        ReportDetailController *c = openReport();
        QVERIFY(c);
        QCoro::waitFor(c->onReportDetailChangedIndex(1));
        // Both lists must be filled before the faults are set, or there would be no rows to keep.
        // The shifts tab is left on show, so the reload below is a reload of the shifts.
        QCoro::waitFor(c->onReportDetailChangedIndex(3));
        QCOMPARE(c->saleList().size(), std::size_t(1));
        QCOMPARE(c->cashierShiftList().size(), std::size_t(1));

        // The same report: a failed reload keeps its rows.
        station->bo->setFault(QStringLiteral("sale"), BackOffice::Fault::withStatus(500));
        station->bo->setFault(QStringLiteral("CashierShift"), BackOffice::Fault::withStatus(500));
        QCoro::waitFor(c->onRefresh());
        QCOMPARE(c->cashierShiftList().size(), std::size_t(1));
        // The receipts are read again on each visit, so coming back to the tab is itself the
        // failing reload; the one sale and its total must survive it.
        QCoro::waitFor(c->onReportDetailChangedIndex(1));
        QCOMPARE(c->saleList().size(), std::size_t(1));
        QCOMPARE(c->totalOrder(), 1.0);

        // Another day whose reads fail: nothing of the first day is left.
        station->bo->clearFault(QStringLiteral("Workingday"));
        const QString other = QStringLiteral("da000002-0000-4000-8000-000000000002");
        // Opening another report keeps the same controller, so c stays in use. That is why rows of
        // the first day could linger: the lists have to be emptied for the new id, not merely left
        // alone when a read fails.
        report_detail::open(other, QStringLiteral("WD-000002"));
        QVERIFY(waitUntil([c] { return c->isSummaryLoaded() && !c->isLoading(); }, 10000));
        QCoro::waitFor(c->onReportDetailChangedIndex(1));
        QVERIFY(c->saleList().empty());
        QCOMPARE(c->totalOrder(), 0.0);
        QCOMPARE(c->totalAmount(), 0.0);
        QCoro::waitFor(c->onReportDetailChangedIndex(3));
        QVERIFY(c->cashierShiftList().empty());
        // The flag says that the read has ended, not that it succeeded: it is true here with an
        // empty list after a failed read.
        QVERIFY(c->isCashierShiftLoaded());
    }

    void saleProductsAndShiftsLoadOnTheirFirstVisit_data()
    {
        QTest::addColumn<bool>("shiftReport");
        QTest::newRow("working day") << false;
        QTest::newRow("cashier shift") << true;
    }
    void saleProductsAndShiftsLoadOnTheirFirstVisit()
    {
        QFETCH(bool, shiftReport);
        // Three products sold on a paid bill and one on a bill paid free of charge.
        Json paid = sale("S-1", "Dine in", 4, 12.0);
        paid["sale_products"] = Json::array(
            { line(101, "Fried Rice", 2, 6), line(102, "Beef Lok Lak", 1, 4), line(201, "Iced Coffee", 1, 2) });
        Json free = sale("S-2", "Dine in", 4, 1.5, true);
        free["sale_products"] = Json::array({ line(203, "Soft Drink", 1, 1.5) });
        // Replaces the whole collection instead of adding to it, so the row counts below rest on
        // these two bills alone.
        station->bo->collection(QStringLiteral("Sale")) = Json::array({ paid, free });
        ReportDetailController *c = openReport(shiftReport ? std::optional<QString>(kShift) : std::nullopt);
        QVERIFY(c);
        station->bo->clear();
        QCoro::waitFor(c->onReportDetailChangedIndex(2));
        QCOMPARE(c->tabIndex(), 2);
        // The procedures take the id as a quoted SQL text, so the quotes belong to the expected
        // parameter. The blank at the end of the names below is the separator that procedures()
        // puts in.
        const QString id = QLatin1Char('\'') + (shiftReport ? kShift : kDay) + QLatin1Char('\'');
        const QString kind = shiftReport ? QStringLiteral("cashier_shift") : QStringLiteral("working_day");
        QCOMPARE(procedures(*station->bo),
            (QStringList { QStringLiteral("sp_get_%1_sale_product_summary ").arg(kind) + id,
                QStringLiteral("sp_get_%1_foc_sale_product_summary ").arg(kind) + id }));
        QCOMPARE(c->saleProductSummaryList().size(), std::size_t(3));
        QCOMPARE(c->saleProductFOCList().size(), std::size_t(1));

        // Back and again: nothing is read; the reload reads both again.
        QCoro::waitFor(c->onReportDetailChangedIndex(0));
        QCoro::waitFor(c->onReportDetailChangedIndex(2));
        QCOMPARE(procedures(*station->bo).size(), 2);
        QCoro::waitFor(c->onRefresh());
        QCOMPARE(procedures(*station->bo).size(), 4);
        QVERIFY(c->canPrint() && c->canReloadData());

        // Failed procedures: both lists empty, the client's error snackbar.
        station->bo->removeProcedure(QStringLiteral("sp_get_%1_sale_product_summary").arg(kind));
        station->bo->removeProcedure(QStringLiteral("sp_get_%1_foc_sale_product_summary").arg(kind));
        QCoro::waitFor(c->onRefresh());
        QVERIFY(c->saleProductSummaryList().empty() && c->saleProductFOCList().empty());
        QVERIFY(station->fakeUi().count(SnackbarKind::Error) >= 1);
        if (shiftReport)
            return;

        // The day's shifts of setting 7's window, once.
        setSetting(7, QStringLiteral("0"));
        QCoro::waitFor(c->onReportDetailChangedIndex(3));
        QCoro::waitFor(c->onReportDetailChangedIndex(0));
        QCoro::waitFor(c->onReportDetailChangedIndex(3));
        const auto shifts = station->bo->requestsTo(QStringLiteral("CashierShift"));
        // Two visits to the shifts tab with the summary between them leave one request: the shifts
        // stay loaded until a reload.
        QCOMPARE(shifts.size(), 1);
        QCOMPARE(shifts[0].query,
            QStringLiteral("$filter=working_day_id eq ") + kDay + QStringLiteral(" and cash_drawer_id eq ")
                + QString::fromLatin1(backoffice::kCashDrawerId)
                + QStringLiteral(" and (working_date ge 2024-06-01 and working_date le 2024-06-01) "
                                 "&$orderby=created_date desc"));
        QCOMPARE(c->cashierShiftList().size(), std::size_t(1));
        QVERIFY(!c->canPrint() && c->canReloadData());
    }

    void printing_data()
    {
        // The action is the name that the print request must carry, and an empty one means that
        // the tab prints nothing. The literals are turned into the QString column by QtTest's own
        // operator.
        QTest::addColumn<bool>("shiftReport");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("action");
        QTest::newRow("day, summary") << false << 0 << "print_close_working_day_summary";
        QTest::newRow("day, receipts") << false << 1 << "print_close_working_day_sale_transaction";
        QTest::newRow("day, sale products") << false << 2 << "print_close_working_day_sale_product";
        QTest::newRow("shift, summary") << true << 0 << "print_close_cashier_shift_summary";
        QTest::newRow("shift, sale products") << true << 2 << "print_close_cashier_shift_sale_product";
        QTest::newRow("day, shifts: nothing") << false << 3 << "";
    }
    void printing()
    {
        QFETCH(bool, shiftReport);
        QFETCH(int, tab);
        QFETCH(QString, action);
        // A new folder for each row, so the count of print files starts at 0. It must outlive the
        // waits below, as it is deleted with its contents when the function returns.
        QTemporaryDir watcher;
        App::localPath = watcher.path();
        App::isPrintOnLocal = true;
        ReportDetailController *c = openReport(shiftReport ? std::optional<QString>(kShift) : std::nullopt);
        QVERIFY(c);
        // A record left over from another report plays no part: only the shift id decides.
        if (shiftReport) {
            WorkingDayModel leftover;
            leftover.id = QStringLiteral("da000002-0000-4000-8000-000000000002");
            c->workingDay = leftover;
        } else {
            CashierShiftModel leftover;
            leftover.id = QStringLiteral("c5000002-0000-4000-8000-000000000002");
            c->cashierShift = leftover;
        }
        QCoro::waitFor(c->onReportDetailChangedIndex(tab));
        station->bo->clear();
        station->fakeUi().reset();

        // Pressing print ends once the dialog is up, without waiting for an answer, so loading is
        // already over here. The request is written after a language button is pressed.
        QCoro::waitFor(c->onPrintPressed());
        QVERIFY(!c->isLoading());
        if (action.isEmpty()) {
            QVERIFY(station->fakeUi().confirms.isEmpty());
            return;
        }
        QCOMPARE(station->fakeUi().confirms.size(), 1);
        const ConfirmRequest dialog = station->fakeUi().confirms.first();
        QCOMPARE(dialog.title, translate(QStringLiteral("choose_language_to_print")));
        QStringList labels;
        for (const DialogAction &a : *dialog.actions)
            labels << a.label;
        // Setting 50's languages, then cancel.
        QCOMPARE(labels, (QStringList { "English", "ខ្មែរ", translate(QStringLiteral("cancel")) }));
        // The actions stand in the order of the labels, so 1 is the second language and the last
        // one is cancel.
        dialog.actions->at(1).onPressed(); // Khmer
        QVERIFY(waitUntil([&] { return printFiles(watcher.path()).size() == 1; }, 5000));
        const Json request = printFiles(watcher.path()).first();
        QCOMPARE(text(request, "action"), action);
        QCOMPARE(text(request, "language"), QStringLiteral("kh"));
        QCOMPARE(text(request, "id"), shiftReport ? kShift : kDay);
        QCOMPARE(text(request, "printed_by"), QStringLiteral("admin"));
        // For tab 1 of a day the entry sought is "Print Working Day Sale Transaction Report". Tab
        // 3 has returned above, so the last branch stands for tab 2.
        QVERIFY(!station
                     ->history(QStringLiteral("Print ") + (shiftReport ? "Cashier Shift" : "Working Day")
                         + (tab == 0        ? QStringLiteral(" Summary Report")
                                 : tab == 1 ? QStringLiteral(" Sale Transaction Report")
                                            : QStringLiteral(" Sale Product Report")))
                     .is_null());
        // Counted again after the history check: one press must not have led to a second file in
        // the meantime.
        QCOMPARE(printFiles(watcher.path()).size(), 1);
    }

    void nothingPrintsBeforeTheRecordLoads()
    {
        // The report opens even though its record can't be read. Print must then show no dialog
        // and must not leave the controller loading.
        station->bo->setFault(QStringLiteral("Workingday"), BackOffice::Fault::withStatus(500));
        ReportDetailController *c = openReport();
        QVERIFY(c);
        QVERIFY(!c->workingDay());
        station->fakeUi().reset();
        QCoro::waitFor(c->onPrintPressed());
        QVERIFY(station->fakeUi().confirms.isEmpty());
        QVERIFY(!c->isLoading());
        // Setting 50 without languages: the dialog offers only cancel.
        station->bo->clearFault(QStringLiteral("Workingday"));
        // The same controller recovers: with the fault gone, a reload of the summary fetches the
        // record, and print now gets as far as its dialog.
        QCoro::waitFor(c->onRefresh());
        QVERIFY(c->workingDay());
        setSetting(50, std::nullopt);
        QCoro::waitFor(c->onPrintPressed());
        QCOMPARE(station->fakeUi().confirms.size(), 1);
        QCOMPARE(station->fakeUi().confirms.first().actions->size(), 1);
    }

    void theReportUserPrintsTheSummary()
    {
        QTemporaryDir watcher;
        App::localPath = watcher.path();
        App::isPrintOnLocal = true;
        ReportDetailController *c = openReport();
        QVERIFY(c);
        // A report user without a name: the signed-in user's name prints.
        App::reportUser = *userWithPin(QString::fromLatin1(backoffice::kManagerPin));
        App::reportUserName.clear();
        // The id passes to the report user while the name stays "admin", because the report user's
        // name is empty. Id and name are therefore decided separately.
        c->_onGetAuthUserReport();
        QCOMPARE(App::authUser.id, App::reportUser.id);
        QCOMPARE(App::authUserName, QStringLiteral("admin"));
        // With a name set, _onGetAuthUserReport() isn't called here again: pressing print has to
        // pick up the report user itself for "manager" to reach the file.
        App::reportUserName = QStringLiteral("manager");
        QCoro::waitFor(c->onPrintPressed());
        station->fakeUi().confirms.first().actions->at(0).onPressed();
        QVERIFY(waitUntil([&] { return printFiles(watcher.path()).size() == 1; }, 5000));
        QCOMPARE(text(printFiles(watcher.path()).first(), "printed_by"), QStringLiteral("manager"));
        QCOMPARE(text(printFiles(watcher.path()).first(), "language"), QStringLiteral("en"));
    }

private:
    std::unique_ptr<Station> station;
};

// The moc file is included after the class because Q_OBJECT stands in a .cpp file; without it the
// meta-object code would not be linked.
ORLIX_REGISTER_TEST(TstReportDetailTabs)
#include "tst_report_detail_tabs.moc"
