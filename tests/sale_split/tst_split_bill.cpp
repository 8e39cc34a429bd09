// The split of a table's bills: the start, taps, line moves, taking in the selected quantities, removing
// and opening bills, columns and totals. Moves are checked on small bills of the reference products.

#include "core/app/money_precision.h"
#include "split_fixture.h"

#include "core/languages/language.h"

#include <QSet>

using namespace split_fixture;

namespace {

// Ids for bills 2 to 4 of the hand-built splits; bill 1 is kOpenBill throughout. The number in the
// last digits matches the bill number, which helps when reading a failed comparison.
const QString kB2 = QStringLiteral("5b000102-0000-4000-8000-000000000102");
const QString kB3 = QStringLiteral("5b000103-0000-4000-8000-000000000103");
const QString kB4 = QStringLiteral("5b000104-0000-4000-8000-000000000104");

// Pads n to two digits: lineId(3) starts with 5c000103. Keep n below 100, as a third digit would
// make the first group nine characters long and the id no longer a uuid.
QString lineId(int n)
{
    return QStringLiteral("5c0001%1-0000-4000-8000-000000000001").arg(n, 2, 10, QChar(u'0'));
}

// The read of the other open bills of the open bill's table.
QString otherBillsOfT1()
{
    // Compared character by character with the request target and also used to pick the read that
    // fails, so the two spaces after "is_closed eq false" matter as much as the words.
    return QStringLiteral("Sale?$expand=customer,sale_products($expand=sale_product_modifiers,sale_order),"
                          "sale_payments($filter=is_deleted eq false)&$filter=is_closed eq false  and is_deleted "
                          "eq false and is_print_invoice eq false and outlet_id eq ")
        + QString::fromLatin1(backoffice::kOutletId) + QStringLiteral(" and table_id eq 1 and id ne ") + kOpenBill;
}

} // namespace

// Drives the split controller by the calls the screen makes, such as taps, drops, take-ins,
// removals and column drags, and compares the bills it leaves. The start is tested on bills read
// from the fake back office. Most other tests call useSmallBills(), which swaps in three known
// bills so that positions and quantities can be written down as short layouts like 1[101:3 201:1].
// Calls address a bill by its id or by its column, and columns count shown bills only. The last
// test covers the ids that the lines get for saving.
class TstSplitBill : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { setupLocator(); }
    void init()
    {
        station = std::make_unique<SplitStation>();
        QVERIFY(station->startSale());
    }
    void cleanup() { station.reset(); }

    // Three small bills: the bill on screen (1) and two others of its table.
    void useSmallBills()
    {
        // The split is opened on the real sale first, because that creates the controller; its
        // bills are then replaced below.
        QVERIFY(station->openSplit());
        std::vector<GroupSaleModel> bills;
        // The last argument of savedLine() is the quantity. The four lines hold 3, 1, 2 and 2, so
        // 8 in all, a sum the move tests check again at the end.
        bills.push_back(group(1, kOpenBill, { savedLine(101, 2, lineId(1), 3), savedLine(201, 2, lineId(2), 1) }));
        bills.push_back(group(2, kB2, { savedLine(103, 2, lineId(3), 2) }));
        bills.push_back(group(3, kB3, { savedLine(202, 2, lineId(4), 2) }));
        station->split->bills = bills;
    }

    // --- start

    void theStartTakesTheTablesOtherOpenBills()
    {
        QVERIFY(station->openSplit());
        SaleSplitBillController *split = station->split;
        QCOMPARE(split->bills().size(), std::size_t(2));
        // The bill on screen comes first and is number 1; the table's other bills follow.
        const GroupSaleModel &current = split->bills()[0];
        QCOMPARE(current.no, 1);
        QCOMPARE(current.generateId, kOpenBill);
        QVERIFY(split->isCurrentBill(current));
        QCOMPARE(split->bills()[1].no, 2);
        QCOMPARE(split->bills()[1].generateId, kHeldBill);
        for (const GroupSaleModel &g : split->bills()) {
            QCOMPARE(g.isVisibled, std::optional<bool>(true));
            QCOMPARE(g.isUpdated, std::optional<bool>(false));
            for (const SaleProductModel &l : g.sale.get_sale_products()) {
                // Each line starts out as its own origin: it remembers its id, full quantity and
                // bill. Parts split off later keep this origin, which is how they are recognised
                // as belonging together.
                QCOMPARE(l.generateId, l.id);
                QCOMPARE(l.spQuantity, std::optional<double>(l.quantity));
                QCOMPARE(l.oldSaleId, l.sale_id);
            }
        }
        // The working copy is not the live bill.
        station->split->bills.raw()[0].sale.get_sale_products().clear();
        QVERIFY(!station->sale->sale().get_sale_products().empty());

        const auto read = station->bo->lastRequest(QStringLiteral("Sale"));
        QVERIFY(read);
        QCOMPARE(read->target(), otherBillsOfT1());
    }

    void aBillWithoutTablesOrAFailedReadStartsAlone()
    {
        QVERIFY(station->openSplit(kTakeawayBill, QString(), QStringLiteral("Takeaway")));
        QCOMPARE(station->split->bills().size(), std::size_t(1));
        // Without a table there are no neighbours to look for, so the read must not be sent at
        // all, rather than sent and come back empty.
        QVERIFY(station->bo->requestsTo(QStringLiteral("Sale")).isEmpty());
        // The second half opens another bill on the same station, so both controllers of the first
        // half leave the registry before that.
        Registry::instance().remove<SaleSplitBillController>();
        Registry::instance().remove<SaleController>();
        QVERIFY(station->settle());

        station->sale = station->openSale(kOpenBill, tableNamed(QStringLiteral("T1")), saleTypeNamed(kT1Dine));
        QVERIFY(station->sale);
        // Armed after the sale is open and for this one target, so the failure hits the start of
        // the split and nothing before it.
        station->bo->failNext(otherBillsOfT1(), BackOffice::Fault::withStatus(500));
        QVERIFY(station->startSplit());
        // A failed read does not stop the split: it starts with the current bill alone and tells
        // the user.
        QCOMPARE(station->split->bills().size(), std::size_t(1));
        QCOMPARE(station->fakeUi().lastSnackbar().kind, SnackbarKind::Error);
        QCOMPARE(station->fakeUi().lastSnackbar().title, translate(QStringLiteral("split_bills")));
    }

    // --- taps

    void tapsCycleTheSelectedQuantity_data()
    {
        QTest::addColumn<double>("quantity");
        QTest::addColumn<QList<double>>("selections");
        // A tap adds one, is capped at the line's quantity, and starts again from 0 once the full
        // quantity was selected. For 2.5 the third tap would give 3, so it gives 2.5, and the
        // fourth gives 0.
        QTest::newRow("3") << 3.0 << QList<double> { 1, 2, 3, 0, 1 };
        QTest::newRow("2.5") << 2.5 << QList<double> { 1, 2, 2.5, 0 };
        QTest::newRow("1") << 1.0 << QList<double> { 1, 0 };
        QTest::newRow("0.5") << 0.5 << QList<double> { 0.5, 0 };
    }
    void tapsCycleTheSelectedQuantity()
    {
        QFETCH(double, quantity);
        QFETCH(QList<double>, selections);
        useSmallBills();
        // Only the quantity of the first line changes; the rest of the small bills stays as built.
        station->split->bills.raw()[0].sale.get_sale_products()[0].quantity = quantity;
        for (double expected : selections) {
            station->split->_onItemPressed(kOpenBill, 0);
            QCOMPARE(station->split->bills()[0].sale.get_sale_products()[0].selectedQuantity, expected);
        }
    }

    void takeInIsOfferedOnlyOnBillsWithoutASelection()
    {
        useSmallBills();
        SaleSplitBillController *split = station->split;
        // Writes one letter per bill in column order, so a whole state compares as one short
        // string.
        const auto offered = [split] {
            QString out;
            for (const GroupSaleModel &g : split->bills())
                out += g.isCanDownloadItem == true ? u'y' : u'n';
            return out;
        };
        // With nothing selected anywhere there is nothing to take in, so no bill offers it.
        QCOMPARE(offered(), QStringLiteral("nnn"));
        split->_onItemPressed(kB2, 0);
        QCOMPARE(offered(), QStringLiteral("yny"));
        split->_onItemPressed(kOpenBill, 1);
        // Bills 1 and 2 now both hold a selection, which leaves bill 3 as the only one that can
        // take in.
        QCOMPARE(offered(), QStringLiteral("nny"));
        // The line on bill 2 has quantity 2 and stands at 1, so it needs two more taps (2, then 0)
        // to clear. The line of one on bill 1 clears with a single tap.
        split->_onItemPressed(kB2, 0);
        split->_onItemPressed(kB2, 0);
        split->_onItemPressed(kOpenBill, 1);
        QCOMPARE(offered(), QStringLiteral("nnn"));
    }

    // --- moves: a script of taps (t bill line), drops (m from-bill from-line to-bill to-line; w drops whole)
    // and take-ins (d bill), with positions of shown columns, and the bills it leaves

    void movesLeaveTheBills_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("answer"); // the quantity dialog's answer; "" for no dialog expected
        QTest::addColumn<QString>("bills");
        // Layouts read as bill number, then product:quantity for each line, in column and line
        // order.
        const QString untouched = QStringLiteral("1[101:3 201:1] 2[103:2] 3[202:2]");
        // A line of one leaves no quantity to choose, so it moves without a selection and without
        // the dialog, and lands at the drop position, in front of 103.
        QTest::newRow("a line of one moves whole") << "m 0 1 1 0"
                                                   << ""
                                                   << "1[101:3] 2[201:1 103:2] 3[202:2]";
        // One tap selects 1 of 3, so the drop moves 1 and leaves 2 behind. A selection answers the
        // question of how many, so no dialog opens.
        QTest::newRow("a selected part") << "t 0 0; m 0 0 1 1"
                                         << ""
                                         << "1[101:2 201:1] 2[103:2 101:1] 3[202:2]";
        QTest::newRow("a part from the dialog") << "m 0 0 1 1"
                                                << "1"
                                                << "1[101:2 201:1] 2[103:2 101:1] 3[202:2]";
        QTest::newRow("all of it from the dialog") << "m 0 0 1 0"
                                                   << "3"
                                                   << "1[201:1] 2[101:3 103:2] 3[202:2]";
        // An answer that cannot be read as a number cancels the move and leaves the bills as they
        // were.
        QTest::newRow("the dialog answer is no number") << "m 0 0 1 0"
                                                        << "two" << untouched;
        // Three taps select 1, 2, then 3. As that is the full quantity, the line itself leaves
        // bill 1 and no line of 0 stays behind.
        QTest::newRow("the whole selection") << "t 0 0; t 0 0; t 0 0; m 0 0 2 1"
                                             << ""
                                             << "1[201:1] 2[103:2] 3[202:2 101:3]";
        QTest::newRow("dropped whole") << "w 0 0 2 0"
                                       << ""
                                       << "1[201:1] 2[103:2] 3[101:3 202:2]";
        QTest::newRow("parts join their origin's part") << "t 0 0; m 0 0 1 1; t 0 0; m 0 0 1 0"
                                                        << ""
                                                        << "1[101:1 201:1] 2[103:2 101:2] 3[202:2]";
        // The part of 1 returns to the bill that still holds 2, and the two join to the original
        // line of 3.
        QTest::newRow("the last part back restores the line") << "t 0 0; m 0 0 1 1; w 1 1 0 1"
                                                              << "" << untouched;
        // A part dropped on its own bill has nowhere to go, since one bill cannot hold the same
        // origin twice. The line stays whole and the selection is cleared.
        QTest::newRow("a part within its own bill") << "t 0 0; m 0 0 0 1"
                                                    << "" << untouched;
        QTest::newRow("a whole line reorders its bill") << "w 0 1 0 0"
                                                        << ""
                                                        << "1[201:1 101:3] 2[103:2] 3[202:2]";
        // Bill 2 takes in every selection of the other bills at once: 2 of 101 from bill 1 and 1
        // of 202 from bill 3.
        QTest::newRow("take-in across three bills") << "t 0 0; t 0 0; t 2 0; d 1"
                                                    << ""
                                                    << "1[101:1 201:1] 2[103:2 101:2 202:1] 3[202:1]";
        // The lines arrive in column order and not in tap order: 201 comes before 202 although 202
        // was tapped first. The emptied bill 3 keeps its column.
        QTest::newRow("a take-in that empties a bill") << "t 2 0; t 2 0; t 0 1; d 1"
                                                       << ""
                                                       << "1[101:3] 2[103:2 201:1 202:2] 3[]";
    }
    void movesLeaveTheBills()
    {
        QFETCH(QString, script);
        QFETCH(QString, answer);
        QFETCH(QString, bills);
        useSmallBills();
        SaleSplitBillController *split = station->split;
        // Set before the script runs, because the dialog opens in the middle of a move.
        if (!answer.isEmpty())
            station->answerQuantity(answer);
        for (const QString &step : script.split(u';')) {
            const QStringList a = step.trimmed().split(u' ');
            const auto n = [&a](int i) { return a[i].toInt(); };
            if (a[0] == u"t")
                split->_onItemPressed(split->bills()[n(1)].generateId, n(2));
            else if (a[0] == u"m")
                split->onSaleProductItemMoved(n(2), n(1), n(4), n(3));
            else if (a[0] == u"w")
                split->onSaleProductItemMoved(n(2), n(1), n(4), n(3), true);
            else if (a[0] == u"d")
                split->onDownloadItemPressed(split->bills()[n(1)].generateId);
        }
        QCOMPARE(layout(split), bills);
        const FakeUi::Opened *dialog = station->fakeUi().lastOpened(split_bill_quantity_dialog::name);
        // Checks both ways: a row with an answer must open the dialog, and a row without one must
        // not.
        QCOMPARE(dialog != nullptr, !answer.isEmpty());
        if (dialog) {
            // The title and the maximum both show the quantity of the dropped line, which is 3 in
            // each row that opens the dialog.
            QCOMPARE(dialog->args.value(split_bill_quantity_dialog::argTitle).toString(),
                translate(QStringLiteral("quantity")) + QStringLiteral(" ( 3 )"));
            QCOMPARE(dialog->args.value(split_bill_quantity_dialog::argMaximum).toString(), QStringLiteral("3"));
        }
        // One line of an origin per bill, and no quantity made or lost.
        double total = 0;
        for (const GroupSaleModel &g : split->bills()) {
            QSet<QString> keys;
            for (const SaleProductModel &l : g.sale.get_sale_products()) {
                // Parts of one line share generateId, so a repeat within a bill would mean two
                // parts that failed to join.
                QVERIFY(!keys.contains(*l.generateId));
                keys.insert(*l.generateId);
                // A moved line must name the bill it now stands in, and no selection may survive
                // the script.
                QCOMPARE(l.sale_id, g.sale.id);
                QCOMPARE(l.selectedQuantity, 0.0);
                total += l.quantity;
            }
        }
        QCOMPARE(total, 8.0);
    }

    void aMoveMarksBothBillsAndTakesTheTargetsTaxes()
    {
        useSmallBills();
        SaleSplitBillController *split = station->split;
        // Turned off on the target beforehand, so that false on the moved line can be traced to
        // the bill it joined.
        split->bills.raw()[1].sale.is_sale_use_tax_2 = false;
        split->onSaleProductItemMoved(0, 0, 0, 1); // a line of 3: the dialog, left unanswered
        // The source bill is marked as soon as the drop asks for a quantity, even though no line
        // has left it; the target is marked only once a line arrives.
        QCOMPARE(split->bills()[0].isUpdated, std::optional<bool>(true));
        QCOMPARE(split->bills()[1].isUpdated, std::optional<bool>(false));
        split->onSaleProductItemMoved(1, 0, 0, 1);
        const SaleProductModel &moved = split->bills()[1].sale.get_sale_products()[0];
        QCOMPARE(moved.is_sale_use_tax_2, std::optional<bool>(false));
        QCOMPARE(split->bills()[1].isUpdated, std::optional<bool>(true));
        QCOMPARE(split->bills()[2].isUpdated, std::optional<bool>(false));
    }

    void anEmptiedBillHasItsTotalsZeroed()
    {
        useSmallBills();
        SaleSplitBillController *split = station->split;
        // Amounts put in by hand, so that the zeros below must come from the move that takes the
        // bill's only line.
        split->bills.raw()[1].sale.sub_total = 12;
        split->bills.raw()[1].sale.tax_1_amount = 1.2;
        split->onSaleProductItemMoved(0, 1, 0, 0, true);
        QCOMPARE(split->bills()[1].sale.sub_total, 0.0);
        QCOMPARE(split->bills()[1].sale.tax_1_amount, 0.0);
    }

    // --- bills and columns

    void removedBillsComeBackBeforeNewOnes()
    {
        useSmallBills();
        SaleSplitBillController *split = station->split;
        // No receiving bill is named, so the removed bill's line joins the current bill. The bill
        // itself is set aside in removedBills.
        split->onRemoveBillPressed(kB2);
        QCOMPARE(layout(split), QStringLiteral("1[101:3 201:1 103:2] 3[202:2]"));
        QCOMPARE(split->removedBills.size(), std::size_t(1));

        split->_onItemPressed(kOpenBill, 0);
        run(split->onNewBillPressed());
        // The new bill takes the selected 1 of 101. It reuses the bill that was set aside, so it
        // is number 2 again, but it stands in the last column.
        QCOMPARE(layout(split), QStringLiteral("1[101:2 201:1 103:2] 3[202:2] 2[101:1]"));
        QVERIFY(split->removedBills.empty());

        split->_onItemPressed(kOpenBill, 1);
        run(split->onNewBillPressed());
        // With no removed bill left, a truly new one is made. It gets number 4, as 1 to 3 are in
        // use, and stands right after the current bill.
        QCOMPARE(layout(split), QStringLiteral("1[101:2 103:2] 4[201:1] 3[202:2] 2[101:1]"));
        const GroupSaleModel &made = split->bills()[1];
        // The split needs a unique id to address the new bill, but the sale behind it still
        // carries the empty id, and so does the sale_id of its lines.
        QVERIFY(uuid::isUuid(made.generateId));
        QVERIFY(uuid::isEmpty(made.sale.id.value_or(QString())));
        QCOMPARE(made.sale.get_sale_products()[0].sale_id, std::optional<QString>(uuid::kEmpty));
        QCOMPARE(made.sale.table_id, std::optional<int>(1));

        // Not offered for the current bill, whatever the screen asks.
        split->onRemoveBillPressed(kOpenBill);
        QCOMPARE(split->bills().size(), std::size_t(4));
    }

    void dropsAndDragsCountTheShownColumns()
    {
        useSmallBills();
        SaleSplitBillController *split = station->split;
        // The button is there only while some bill is hidden.
        QVERIFY(!split->isShowButtonShow());
        split->onBillVisibleToggled(kB2);
        QVERIFY(split->isShowButtonShow());
        // Shown: 1 and 3; column 1 is bill 3.
        split->onSaleProductItemMoved(1, 0, 0, 1);
        QCOMPARE(layout(split), QStringLiteral("1[101:3] 2[103:2] 3[201:1 202:2]"));
        // Column 1 is dragged to column 0, counting the shown bills 3 and 1. Hidden bill 2 keeps
        // its middle place in the list.
        split->onSaleDragMoved(1, 0);
        QCOMPARE(layout(split), QStringLiteral("3[201:1 202:2] 2[103:2] 1[101:3]"));
        split->onHideAllPressed();
        // With every bill hidden no column exists, and the lookup answers with a negative index
        // instead of a bill.
        QVERIFY(split->billIndexOfColumn(0) < 0);
        // Shows all bills again, so the next drag counts three columns and takes bill 3 from the
        // first to the last.
        split->onSaleSplitBillSaleListPressed();
        QVERIFY(!split->isShowButtonShow());
        split->onSaleDragMoved(0, 2);
        QCOMPARE(layout(split), QStringLiteral("2[103:2] 1[101:3] 3[201:1 202:2]"));
    }

    void theFooterCountsHiddenBillsButNotRemovedOnes()
    {
        useSmallBills();
        SaleSplitBillController *split = station->split;
        double total = 0;
        // The totals as each bill shows them.
        for (const GroupSaleModel &g : split->bills())
            total += money_precision::shownInMain(g.sale.get_total_amount());
        // Guards the comparisons below from passing on a total of zero.
        QVERIFY(total > 0);
        QCOMPARE(split->getTotalAmount(), App::mainCurrencyFormat(total));
        QCOMPARE(split->getTotalBills(), QStringLiteral("3"));
        split->onBillVisibleToggled(kB3);
        QCOMPARE(split->getTotalAmount(), App::mainCurrencyFormat(total));
        // Bill 2 is named to receive the lines of bill 3, so one bill fewer is counted while the
        // total stays the same.
        split->onRemoveBillPressed(kB3, kB2);
        QCOMPARE(split->getTotalBills(), QStringLiteral("2"));
        QCOMPARE(split->getTotalAmount(), App::mainCurrencyFormat(total));
    }

    // --- the line ids the save sends

    void theLineIdsOfASplitLine_data()
    {
        QTest::addColumn<QStringList>("columns"); // bill numbers in column order
        QTest::addColumn<int>("keeper"); // the bill whose part keeps the line's id
        // In both rows the part in the third column keeps the id, whatever its bill number: bill 3
        // in the first row and bill 2 in the second.
        QTest::newRow("columns 1 2 3 4") << QStringList { "1", "2", "3", "4" } << 3;
        QTest::newRow("columns 1 3 2 4") << QStringList { "1", "3", "2", "4" } << 2;
    }
    void theLineIdsOfASplitLine()
    {
        QFETCH(QStringList, columns);
        QFETCH(int, keeper);
        QVERIFY(station->openSplit());
        const QString ids[] = { kOpenBill, kB2, kB3, kB4 };
        // A quantity of 4 leaves exactly 1 in each of four bills after three single moves. The
        // modifier and the order are attached to follow their ids through the split as well.
        SaleProductModel four = savedLine(101, 2, lineId(1), 4);
        SaleProductModifierModel modifier;
        modifier.id = QStringLiteral("5c000101-0000-4000-8000-000000000090");
        modifier.sale_product_id = lineId(1);
        four.sale_product_modifiers = std::vector<SaleProductModifierModel> { modifier };
        four.sale_order = SaleOrderModel {};
        four.sale_order->id = QStringLiteral("5d000101-0000-4000-8000-000000000001");
        four.sale_order->created_by = QStringLiteral("dara");
        SaleProductModel other = savedLine(201, 2, lineId(2), 1);
        std::vector<GroupSaleModel> bills;
        for (const QString &no : columns) {
            const int n = no.toInt();
            std::vector<SaleProductModel> lines;
            // Only bill 1 starts with lines, so whatever the others hold at the end came from the
            // moves.
            if (n == 1)
                lines = { four, other };
            bills.push_back(group(n, ids[n - 1], lines));
        }
        SaleSplitBillController *split = station->split;
        split->bills = bills;
        for (int n = 2; n <= 4; ++n) {
            // One tap selects 1, and the drop moves it. The target is looked up by bill id because
            // the rows order the columns differently.
            split->_onItemPressed(kOpenBill, 0);
            split->onSaleProductItemMoved(0, 0, 0, split->billIndex(ids[n - 1]));
        }
        std::vector<GroupSaleModel> numbered = split->bills();
        // Rewrites the ids in the list it is given, so it works on a copy and the split's own
        // bills stay as they are.
        SaleSplitBillController::numberSaleProducts(numbered);

        for (const GroupSaleModel &g : numbered) {
            const SaleProductModel &part = g.sale.get_sale_products()[0];
            QCOMPARE(part.product_id, std::optional<int>(101));
            QCOMPARE(part.quantity, 1.0);
            QCOMPARE(part.groupSplitIndex, std::optional<int>(g.no));
            // Each part still reports the quantity of the undivided line, 4, next to its own
            // quantity of 1.
            QCOMPARE(part.spQuantity, std::optional<double>(4));
            const bool keeps = g.no == keeper;
            // The line's id may appear just once among the parts; the others carry the empty id in
            // both fields.
            QCOMPARE(part.id, std::optional<QString>(keeps ? lineId(1) : uuid::kEmpty));
            QCOMPARE(part.generateId, std::optional<QString>(keeps ? lineId(1) : uuid::kEmpty));
            // Every part keeps who ordered it and when; a part in another bill is a new order there.
            QVERIFY(part.sale_order.has_value());
            // The order's id stays with bill 1 and not with the part that keeps the line's id: in
            // the first row, bill 3 has the line's id but an empty order id.
            QCOMPARE(part.sale_order->id, std::optional<QString>(g.no == 1 ? four.sale_order->id : uuid::kEmpty));
            QCOMPARE(part.sale_order->created_by, std::optional<QString>(QStringLiteral("dara")));
            // Parts made new name the bill that holds them; the rest their first bill.
            QCOMPARE(part.oldSaleId, std::optional<QString>(keeps || g.no == 1 ? kOpenBill : ids[g.no - 1]));
            const SaleProductModifierModel &m = part.sale_product_modifiers->front();
            // Modifiers follow their line: where the line's id is kept, so are the modifier's id
            // and its link to the line; elsewhere both are empty.
            QCOMPARE(m.id, std::optional<QString>(keeps ? modifier.id : uuid::kEmpty));
            QCOMPARE(m.sale_product_id, std::optional<QString>(keeps ? lineId(1) : uuid::kEmpty));
        }
        // A line that never moved keeps everything.
        const SaleProductModel &still = numbered[0].sale.get_sale_products()[1];
        QCOMPARE(still.id, std::optional<QString>(lineId(2)));
        QCOMPARE(still.oldSaleId, std::optional<QString>(kOpenBill));
        QCOMPARE(still.groupSplitIndex, std::optional<int>(1));
    }

private:
    std::unique_ptr<SplitStation> station;
};

ORLIX_REGISTER_TEST(TstSplitBill)
#include "tst_split_bill.moc"
