// Merging by table: the refusals, moving the bill on screen to the picked table, and merging it into a
// bill of that table.

#include "split_fixture.h"

#include "core/controllers/sale_merge_table_controller/sale_merge_table_controller.h"
#include "core/languages/language.h"

using namespace split_fixture;

// Opens kOpenBill on table T1 in a fresh station, presses merge on the controller, and reads the
// outcome from the sale controller, the fake UI and the requests the back office recorded. A press
// without a target bill asks for confirmation and moves the bill on screen to the picked table. A
// press with a bill of that table merges at once and leaves the result pending. The setup's own
// requests are cleared first, so an empty record means that the press itself sent nothing.
class TstMergeTable : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { setupLocator(); }
    void init()
    {
        station = std::make_unique<SplitStation>();
        QVERIFY(station->startSale());
        // This flag is a static of App and not part of the station, so a new station alone would
        // not reset what an earlier test left in it.
        App::isPrintOnLocal = false;
        sale = station->openSale(kOpenBill, tableNamed(QStringLiteral("T1")), saleTypeNamed(kT1Dine));
        QVERIFY(sale);
        // Opening the sale talks to the back office; clearing here lets the tests assert on
        // requests from zero.
        station->bo->clear();
    }
    void cleanup() { station.reset(); }

    // The table picker and the bill list of the picked table, open as the sale engine leaves them.
    SaleMergeTableController *openBillList(const QString &tableName, std::vector<SaleModel> bills)
    {
        // Both dialogs are open before a press, so a later isDialogOpen() of false shows that the
        // controller closed the two of them, not just the bill list.
        station->fakeUi().showDialog(QStringLiteral("SaleSelectTableModalWidget"), {});
        station->fakeUi().showDialog(QStringLiteral("SaleMergeTableModalWidget"), {});
        SaleMergeTableController *m = Registry::instance().put<SaleMergeTableController>();
        m->onInitState(std::move(bills), tableNamed(tableName));
        // Cleared last: callers load their bills with bill() before calling this, and those reads
        // must not count as requests of the merge.
        station->bo->clear();
        return m;
    }

    // Loads through the sale service, so it adds to the back office's record. Call it before
    // openBillList(), which clears that record.
    SaleModel bill(const QString &id) { return run(station->service().onLoadSale(std::nullopt, false, id)); }

    void theSameBillAndPrintedBillsAreRefused_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("message");
        // The message column holds a translation key; the test translates it before comparing it
        // with the snackbar.
        QTest::newRow("the bill itself") << kOpenBill << "you_cannot_merge_in_same_bill";
        QTest::newRow("a printed bill") << kPrintedBill << "you_cannot_merge_to_the_printed_bill";
    }
    void theSameBillAndPrintedBillsAreRefused()
    {
        QFETCH(QString, target);
        QFETCH(QString, message);
        const SaleModel picked = bill(target);
        SaleMergeTableController *m = openBillList(QStringLiteral("T2"), { picked });
        // A dump of the whole bill catches a change in any field toJson() writes, where checks on
        // single fields could miss one.
        const QString before = json::dump(sale->sale().toJson());
        run(m->onMergePressed(picked));
        QCOMPARE(station->fakeUi().lastSnackbar().kind, SnackbarKind::Warning);
        QCOMPARE(station->fakeUi().lastSnackbar().title, translate(QStringLiteral("merge_tables")));
        QCOMPARE(station->fakeUi().lastSnackbar().message, translate(message));
        QVERIFY(station->fakeUi().confirms.isEmpty());
        QCOMPARE(json::dump(sale->sale().toJson()), before);
        QVERIFY(!sale->mergeSale().has_value());
        QVERIFY(station->bo->requests().isEmpty());
    }

    void aMoveTakesTheTableAndItsPriceRule_data()
    {
        QTest::addColumn<QString>("tableName");
        QTest::addColumn<int>("menuPriceRule"); // the price rule of the grid's menu node; 0: none
        QTest::addColumn<int>("priceRule"); // -1: the station's (App::priceRuleId)
        QTest::addColumn<int>("defaultPriceRule");
        QTest::newRow("a table without a price rule") << "P1" << 0 << -1 << -1;
        QTest::newRow("a table with its price rule") << "P3" << 0 << 2 << 2;
        QTest::newRow("the menu node's price rule wins") << "P3" << 3 << 3 << 2;
    }
    void aMoveTakesTheTableAndItsPriceRule()
    {
        QFETCH(QString, tableName);
        QFETCH(int, menuPriceRule);
        QFETCH(int, priceRule);
        QFETCH(int, defaultPriceRule);
        // Qt Test runs the _data function before init(), so the station's price rule is not yet
        // known there. The rows carry -1 and the value is filled in here, for both expectations.
        if (priceRule < 0)
            priceRule = defaultPriceRule = App::priceRuleId;
        if (menuPriceRule) {
            // Only the menu node the grid currently shows gets the rule. In the last row that
            // gives rule 3 for the sale, while the default stays at the table's own rule 2.
            for (MenuModel &menu : sale->menus.raw()) {
                if (menu.id == sale->currentMenuId)
                    menu.price_rule_id = menuPriceRule;
            }
        }
        // Two bills already on the picked table: with the moved one the sale must count 2 + 1 = 3
        // bills.
        const std::vector<SaleModel> onTable { bill(kHeldBill), bill(kTakeawayBill) };
        // Copied before the move, to prove afterwards that only the table changed and not the
        // lines.
        const std::vector<SaleProductModel> linesBefore = sale->sale().get_sale_products();
        SaleMergeTableController *m = openBillList(tableName, onTable);

        // No target bill means "make this a new bill of the picked table", which is the path that
        // asks first.
        run(m->onMergePressed(std::nullopt));
        QCOMPARE(station->fakeUi().confirms.size(), 1);
        QCOMPARE(station->fakeUi().confirms[0].title, translate(QStringLiteral("merge_tables")));
        QCOMPARE(station->fakeUi().confirms[0].message, translate(QStringLiteral("are_you_sure_to_create_new_bill")));
        QCOMPARE(sale->table().table_name, std::optional<QString>(QStringLiteral("T1"))); // not yet
        // The fake UI keeps the question unanswered, so the test can see the sale still on T1 and
        // then give the answer itself.
        station->fakeUi().confirms[0].onConfirm();

        const TableModel picked = tableNamed(tableName);
        QCOMPARE(sale->table().id, picked.id);
        QCOMPARE(sale->sale().table_id, picked.id);
        QCOMPARE(sale->sale().table_name, std::optional<QString>(tableName));
        QCOMPARE(sale->sale().table_group_name, std::optional<QString>(QStringLiteral("Terrace")));
        QCOMPARE(sale->priceRuleId(), priceRule);
        QCOMPARE(sale->defaultPriceRuleId, defaultPriceRule);
        QCOMPARE(sale->totalBill(), 3);
        QCOMPARE(sale->oldTable().table_name, std::optional<QString>(QStringLiteral("T1")));
        QVERIFY(!sale->mergeSale().has_value());
        // contents() takes a bill, so the saved lines are wrapped in an otherwise empty one to
        // compare like with like.
        QCOMPARE(contents(sale->sale()), [&] {
            SaleModel b;
            b.sale_products = linesBefore;
            return contents(b);
        }());
        const HistoryModel moved = sale->sale().get_histories().back();
        QCOMPARE(moved.title, std::optional<QString>(QStringLiteral("Move Bill")));
        QCOMPARE(moved.description,
            std::optional<QString>(
                QStringLiteral("User sokha was moved bill# S-000001 from Tbl#: T1 to Tbl#: ") + tableName));
        QVERIFY(!station->fakeUi().isDialogOpen());
        QVERIFY(station->bo->requests().isEmpty());
    }

    void theMovedBillIsSavedOnItsNewTable()
    {
        SaleMergeTableController *m = openBillList(QStringLiteral("P1"), {});
        // Here the fake UI answers the question itself, so the move is done when run() returns and
        // the submit can follow directly.
        station->fakeUi().confirmAnswer = FakeUi::ConfirmAnswer::Yes;
        run(m->onMergePressed(std::nullopt));
        run(sale->onSubmitPressed());
        const Json saved = station->lastSaveBody();
        QCOMPARE(str(saved["id"]), kOpenBill);
        JCOMPARE(saved["table_id"], Json(7));
        QCOMPARE(str(saved["table_name"]), QStringLiteral("P1"));
        // The whole list is searched because the test does not fix where the move's entry stands
        // among the saved histories.
        bool found = false;
        for (const Json &h : saved["histories"]) {
            found = found
                || str(h["description"])
                    == QStringLiteral("User sokha was moved bill# S-000001 from Tbl#: T1 to Tbl#: P1");
        }
        QVERIFY(found);
        // No pending merge: no check before the save.
        QVERIFY(station->bo->requestsTo(QStringLiteral("GetData")).isEmpty());
    }

    void aMergeIntoABillOfTheTableClosesBothDialogs()
    {
        // Changes the stored bill and not a loaded copy, so that bill() below reads it back as a
        // bill of T4.
        for (Json &s : station->bo->collection(QStringLiteral("Sale"))) {
            if (str(s["id"]) == kHeldBill) {
                s["table_id"] = 4;
                s["table_name"] = "T4";
            }
        }
        const SaleModel target = bill(kHeldBill);
        SaleMergeTableController *m = openBillList(QStringLiteral("T4"), { target });
        run(m->onMergePressed(target));

        QVERIFY(station->fakeUi().confirms.isEmpty()); // no confirmation for a bill
        QVERIFY(sale->mergeSale().has_value());
        // After the merge the two bills have changed roles: the one that was on screen waits in
        // mergeSale(), marked as deleted by the merge, and the target bill is on screen with its
        // own history entry.
        QCOMPARE(sale->mergeSale()->get_histories().back().title,
            std::optional<QString>(QStringLiteral("Delete as Merge Table")));
        QCOMPARE(sale->sale().id, std::optional<QString>(kHeldBill));
        QCOMPARE(sale->sale().get_histories().back().title, std::optional<QString>(QStringLiteral("Merge Table")));
        // The submitted fried rice goes to the kitchen again, for its new table.
        for (const SaleProductModel &l : sale->sale().get_sale_products()) {
            if (l.product_id != 101)
                continue;
            QCOMPARE(l.status_id, std::optional<int>(1));
            QCOMPARE(l.sale_product_print_queues->front().table_name, std::optional<QString>(QStringLiteral("T4")));
        }
        QVERIFY(!station->fakeUi().isDialogOpen());
        // The merge stays in memory until the bill is submitted; pressing merge alone must save
        // nothing.
        QVERIFY(station->saves().isEmpty());
    }

private:
    std::unique_ptr<SplitStation> station;
    SaleController *sale = nullptr;
};

ORLIX_REGISTER_TEST(TstMergeTable)
#include "tst_merge_table.moc"
