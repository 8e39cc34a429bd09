// The table plan's pieces that need no server: the status and times a table tile shows, the guest
// cover keypad's text, where a drag leaves a table, and the room backgrounds kept on the station.

#include "core/app/app.h"
#include "core/app/local_store.h"
#include "core/controllers/table_plan_controllers/guest_cover_keypad.h"
#include "core/controllers/table_plan_controllers/table_bill_summary.h"
#include "core/controllers/table_plan_controllers/table_layout_geometry.h"
#include "core/controllers/table_plan_controllers/table_plan_background.h"
#include "core/models/sale_models/sale_model.h"
#include "core/models/table_models/table_group_model.h"
#include "fake_clock.h"
#include "models/test_registry.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// Priority and both colours are passed through as optionals, so a row can describe a status that
// lacks any of them. The foreground alone has a default, white, which is why a status given only a
// background still expects "#FFFFFF" below.
SaleStatusModel status(int id, std::optional<int> priority, std::optional<QString> background,
    std::optional<QString> foreground = QStringLiteral("#FFFFFF"))
{
    SaleStatusModel s;
    s.id = id;
    s.priority = priority;
    s.background = background;
    s.foreground = foreground;
    return s;
}

// The guest cover is emptied on purpose, whatever the model starts with, so a test that counts
// guests must set it itself. A bill without a creation time has none at all rather than the
// current time.
SaleModel bill(int statusId, double total = 0, std::optional<DateTime> created = std::nullopt)
{
    SaleModel b;
    b.status_id = statusId;
    b.total_amount = total;
    b.created_date = created;
    b.guest_cover = std::nullopt;
    return b;
}

// All times fall on one fixed day, so the gap between two of them can be read off directly: at(10,
// 30) to at(11, 45) is 01:15.
DateTime at(int hour, int minute = 0)
{
    return DateTime::local(2026, 1, 15, hour, minute);
}

} // namespace

class TstTablePlanParts : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row, so no row sees
    // App state changed by another.
    void init()
    {
        App::resetForTests();
        // Each entry serves a case of tileColours: 2 and 3 tie on priority 2, 8 has priority 0 but
        // no colours, and 9 has a colour but no priority. Id 42 is used there as an unknown
        // status, so it must stay out of this list.
        App::saleStatusList = {
            status(1, 1, QStringLiteral("#4CAF50")),
            status(2, 2, QStringLiteral("#FF9800")),
            status(3, 2, QStringLiteral("#2196F3")),
            status(8, 0, std::nullopt, std::nullopt),
            status(9, std::nullopt, QStringLiteral("#111111")),
        };
    }

    // The lowest priority colours the table; on equal priorities the later bill's status wins.
    void tileColours_data()
    {
        // The ids are in bill order, and that order matters: it decides the winner when priorities
        // are equal.
        QTest::addColumn<QList<int>>("statuses");
        QTest::addColumn<QString>("background");
        QTest::addColumn<QString>("foreground");
        QTest::newRow("free table") << QList<int> {} << "#bde3ff"
                                    << "#000000";
        // This row and the next hold the same two bills in both orders, so a rule that simply took
        // the first or the last bill would fail one of them.
        QTest::newRow("priority 2 then 1") << QList<int> { 2, 1 } << "#4CAF50"
                                           << "#FFFFFF";
        QTest::newRow("priority 1 then 2") << QList<int> { 1, 2 } << "#4CAF50"
                                           << "#FFFFFF";
        // Statuses 2 and 3 both have priority 2, so the last bill's colour is expected; the next
        // row swaps them and expects the other colour.
        QTest::newRow("equal priorities: the later") << QList<int> { 2, 3 } << "#2196F3"
                                                     << "#FFFFFF";
        QTest::newRow("equal priorities, other order") << QList<int> { 3, 2 } << "#FF9800"
                                                       << "#FFFFFF";
        // Status 8 is found, but with no colours of its own the tile falls back to the pair a free
        // table shows.
        QTest::newRow("status without colours") << QList<int> { 8 } << "#bde3ff"
                                                << "#000000";
        // Id 42 is not in the list. Its 0 beats the 1 of status 1, and as it brings no colours the
        // tile looks like a free table, not green.
        QTest::newRow("unknown status counts as priority 0") << QList<int> { 1, 42 } << "#bde3ff"
                                                             << "#000000";
        // Status 9 counts as 0 against 1, so it wins even though it is the first bill.
        QTest::newRow("missing priority counts as 0") << QList<int> { 9, 1 } << "#111111"
                                                      << "#FFFFFF";
    }
    void tileColours()
    {
        QFETCH(QList<int>, statuses);
        QFETCH(QString, background);
        QFETCH(QString, foreground);
        std::vector<SaleModel> bills;
        for (int s : statuses)
            bills.push_back(bill(s, 10));
        // Every bill is worth 10, so the total must be ten times the number of bills; for the free
        // table both are 0.
        const TableBillSummary tile = table_bill_summary::forTile(bills);
        QCOMPARE(tile.background, background);
        QCOMPARE(tile.foreground, foreground);
        QCOMPARE(tile.billCount, int(statuses.size()));
        QCOMPARE(tile.amountTotal, 10.0 * statuses.size());
        // The floor plan colours the same way.
        TableModel table;
        QCOMPARE(table_bill_summary::forFloorPlan(bills, table, false).background, background);
    }

    void elapsedText_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<bool>("noSecond");
        QTest::addColumn<QString>("text");
        QTest::newRow("59 min") << qint64(59 * 60) << true << "00:59";
        // 7530 seconds: the last 30 are cut off, not rounded up to 02:06.
        QTest::newRow("2 h 5 min 30 s") << qint64(2 * 3600 + 5 * 60 + 30) << true << "02:05";
        // 450180 seconds: hours run on past 24 instead of turning into days, and the hour part
        // grows beyond two digits.
        QTest::newRow("whole hours past 60") << qint64(125 * 3600 + 3 * 60) << true << "125:03";
        QTest::newRow("with seconds") << qint64(2 * 3600 + 5 * 60 + 30) << false << "02:05:30";
        // A bill dated 90 seconds ahead of this station's clock shows zero, not a negative time.
        QTest::newRow("a clock running behind") << qint64(-90) << true << "00:00";
    }
    void elapsedText()
    {
        QFETCH(qint64, seconds);
        QFETCH(bool, noSecond);
        QFETCH(QString, text);
        QCOMPARE(table_bill_summary::outputTimer(seconds, noSecond), text);
    }

    // The tile counts from the first bill by creation; the floor plan from the first check-in of a
    // check-in table, and until its check-out.
    void firstAndCheckOutDates()
    {
        // Now is fixed at 12:00, since the elapsed texts and the ordering of a missing check-out
        // depend on it. The clock is declared before the scope that points to it, so it is
        // destroyed after it.
        FakeClock clock(at(12));
        ScopedClock scoped(&clock);
        SaleModel late = bill(1, 5, at(11));
        SaleModel early = bill(1, 7, at(10));
        early.guest_cover = 3;
        late.guest_cover = 2;

        // The later bill is passed first, so 10:00 can only come from comparing creation times,
        // not from taking the first element.
        const TableBillSummary tile = table_bill_summary::forTile({ late, early });
        QCOMPARE(tile.firstDate, std::optional<DateTime>(at(10)));
        QCOMPARE(table_bill_summary::elapsedText(tile, clock.now()), std::optional<QString>(QStringLiteral("02:00")));
        // Without bills there is no text at all, which differs from a text of "00:00".
        QVERIFY(!table_bill_summary::elapsedText(table_bill_summary::forTile({}), clock.now()));

        TableModel checkInTable;
        checkInTable.require_check_in = true;
        // Never checked in: from the first bill's creation, as any table.
        TableBillSummary plan = table_bill_summary::forFloorPlan({ late, early }, checkInTable, true);
        QCOMPARE(plan.firstDate, std::optional<DateTime>(at(10)));
        QCOMPARE(plan.guestTotal, 5);

        // Only the later bill gets a check-in. The other was created at 10:00, yet the plan must
        // start from 10:30, because a check-in goes before any creation time here.
        late.check_in_date = at(10, 30);
        late.check_out_date = at(11, 45);
        plan = table_bill_summary::forFloorPlan({ late, early }, checkInTable, true);
        QCOMPARE(plan.firstDate, std::optional<DateTime>(at(10, 30)));
        QCOMPARE(plan.checkOutDate, std::optional<DateTime>(at(11, 45)));
        // Counted to the check-out: 10:30 to 11:45 is 75 minutes. Counting to the clock's 12:00
        // would give 01:30.
        QCOMPARE(table_bill_summary::elapsedText(plan, clock.now()), std::optional<QString>(QStringLiteral("01:15")));

        // Without the feature the check-in table counts like any other: from the first creation, and the
        // bill without a check-out orders as now, so the earlier check-out stands.
        plan = table_bill_summary::forFloorPlan({ late, early }, checkInTable, false);
        QCOMPARE(plan.firstDate, std::optional<DateTime>(at(10)));
        // The bill without a check-out stands at 12:00 in the comparison, so 11:45 is the smaller
        // of the two.
        QCOMPARE(plan.checkOutDate, std::optional<DateTime>(at(11, 45)));
    }

    // key() answers whether the key was taken; a refused key leaves the text as it was.
    void guestCoverKeys()
    {
        GuestCoverKeypad k;
        k.start();
        QCOMPARE(k.text(), QStringLiteral("0"));
        QVERIFY(k.key(QStringLiteral("4")));
        QCOMPARE(k.text(), QStringLiteral("4")); // the first key replaces, so never "04"
        QVERIFY(k.key(QStringLiteral("1")));
        QCOMPARE(k.text(), QStringLiteral("41"));
        QVERIFY(k.key(QStringLiteral("0")));
        QVERIFY(k.key(QStringLiteral("9")));
        QVERIFY(!k.key(QStringLiteral("9"))); // capped at four digits
        QCOMPARE(k.text(), QStringLiteral("4109"));
        QVERIFY(!k.key(QStringLiteral("x")));
        // Clearing leaves an empty text, not the "0" that start() shows; the next digit then
        // stands alone.
        k.clear(); // the backspace icon empties the whole text
        QCOMPARE(k.text(), QString());
        QVERIFY(k.key(QStringLiteral("7")));
        QCOMPARE(k.text(), QStringLiteral("7"));
    }

    // A text that cannot be used gives 0, the same as an empty one, so the caller cannot tell the
    // two apart from the result.
    void guestCoverParse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("plain") << "25" << 25;
        QTest::newRow("leading zeros") << "0025" << 25;
        QTest::newRow("four digits") << "9999" << 9999;
        // Five digits are refused as a whole, not cut to 1234.
        QTest::newRow("too long") << "12345" << 0;
        QTest::newRow("negative") << "-3" << 0;
        // The whole text must be a number; the leading 2 is not kept.
        QTest::newRow("not a number") << "2a" << 0;
    }
    void guestCoverParse()
    {
        QFETCH(QString, text);
        QFETCH(int, count);
        QCOMPARE(GuestCoverKeypad::parse(text), count);
    }

    // A table that reaches an edge is set just inside it and stops for that update; otherwise it moves.
    void dragUpdate_data()
    {
        // Start, movement and end are in pixels of the given window, while the table itself stores
        // fractions of it.
        QTest::addColumn<double>("windowWidth");
        QTest::addColumn<double>("windowHeight");
        QTest::addColumn<std::optional<double>>("width");
        QTest::addColumn<std::optional<double>>("height");
        QTest::addColumn<QPointF>("start");
        QTest::addColumn<QPointF>("movement");
        QTest::addColumn<QPointF>("end");
        using O = std::optional<double>;
        QTest::newRow("free move") << 1000.0 << 800.0 << O(80) << O(40) << QPointF(100, 100) << QPointF(15, -5)
                                   << QPointF(115, 95);
        // The whole movement is dropped at an edge, on both axes: x is set to 1 and y stays 300
        // instead of becoming 305.
        QTest::newRow("left edge") << 1000.0 << 800.0 << O(80) << O(40) << QPointF(-3, 300) << QPointF(-10, 5)
                                   << QPointF(1, 300);
        QTest::newRow("top edge") << 1000.0 << 800.0 << O(80) << O(40) << QPointF(200, 0) << QPointF(4, -9)
                                  << QPointF(200, 1);
        // 930 + 80 = 1010 passes the window's 1000, so x becomes 1000 - 80 = 920 and the 5 down is
        // dropped.
        QTest::newRow("right edge") << 1000.0 << 800.0 << O(80) << O(40) << QPointF(930, 300) << QPointF(5, 5)
                                    << QPointF(920, 300);
        // The lower limit is 96 above the window's bottom: 800 - 96 - 40 = 664.
        QTest::newRow("bottom edge") << 1000.0 << 800.0 << O(80) << O(40) << QPointF(300, 670) << QPointF(0, 5)
                                     << QPointF(300, 664);
        // 950 + 60 passes 1000, so x becomes 1000 - 60 = 940.
        QTest::newRow("missing width counts 60")
            << 1000.0 << 800.0 << O() << O(40) << QPointF(950, 300) << QPointF(0, 0) << QPointF(940, 300);
        // With no height to subtract, the limit is 800 - 96 = 704, and 705 is just past it.
        QTest::newRow("missing height counts 0")
            << 1000.0 << 800.0 << O(80) << O() << QPointF(300, 705) << QPointF(0, 0) << QPointF(300, 704);
    }
    void dragUpdate()
    {
        QFETCH(double, windowWidth);
        QFETCH(double, windowHeight);
        QFETCH(std::optional<double>, width);
        QFETCH(std::optional<double>, height);
        QFETCH(QPointF, start);
        QFETCH(QPointF, movement);
        QFETCH(QPointF, end);
        TableModel t;
        t.width = width;
        t.height = height;
        t.position_x_percent = start.x() / windowWidth;
        t.position_y_percent = start.y() / windowHeight;
        // The window's height comes before its width, here and in tableOffset; both are doubles,
        // so swapping them would still compile.
        table_layout::dragTablePosition(t, movement, windowHeight, windowWidth);
        const QPointF got = table_layout::tableOffset(t, windowHeight, windowWidth);
        // The position goes through a division and a multiplication by the window size, so it is
        // compared with a small tolerance.
        QVERIFY2(qAbs(got.x() - end.x()) < 1e-6 && qAbs(got.y() - end.y()) < 1e-6,
            qPrintable(QStringLiteral("(%1, %2)").arg(got.x()).arg(got.y())));
    }

    // Set just inside, the table moves again with the next update.
    void dragMovesAgainAfterAnEdge()
    {
        TableModel t;
        t.width = 80;
        t.height = 40;
        t.position_x_percent = 0.93;
        t.position_y_percent = 0.25;
        // The table starts at (930, 200) and its right side is at 1010, so this update only sets
        // it to 920.
        table_layout::dragTablePosition(t, QPointF(5, 0), 800, 1000);
        QCOMPARE(table_layout::tableOffset(t, 800, 1000), QPointF(920, 200));
        // At 920 the right side is exactly at 1000, which no longer holds the table: 920 - 20 =
        // 900 and 200 + 10 = 210.
        table_layout::dragTablePosition(t, QPointF(-20, 10), 800, 1000);
        QCOMPARE(table_layout::tableOffset(t, 800, 1000), QPointF(900, 210));
        // A plan of no size stores nothing (no division by zero).
        table_layout::dragTablePosition(t, QPointF(5, 5), 0, 0);
        // 900 of 1000 is still stored as 0.9, as it was before the call.
        QCOMPARE(t.position_x_percent, std::optional<double>(0.9));
    }

    // Each dimension is judged on its own: a width of 20 becomes 60 while the same table's height
    // of 31 stays. A missing size also becomes 60.
    void editedSizesBelowThirtyBecomeSixty()
    {
        std::vector<TableGroupModel> groups(1);
        TableModel small;
        small.width = 20;
        small.height = 31;
        TableModel missing;
        // The group holds copies, and these are what the call changes, so the checks read the
        // group and not the local tables.
        groups[0].tables = { small, missing };
        table_layout::normaliseTableSizes(groups);
        QCOMPARE(groups[0].tables[0].width, std::optional<double>(60));
        QCOMPARE(groups[0].tables[0].height, std::optional<double>(31));
        QCOMPARE(groups[0].tables[1].width, std::optional<double>(60));
        QCOMPARE(groups[0].tables[1].height, std::optional<double>(60));
    }

    // Backgrounds live in the station's "appSetting" store as the JSON text of the whole list.
    void roomBackgrounds()
    {
        QTemporaryDir dir;
        // Stores an earlier test may have left open are closed first, so the ones used here lie in
        // the temporary directory.
        LocalStore::closeAll();
        LocalStore::openAll(dir.path());
        App::localApi = QStringLiteral("http://127.0.0.1:1111/api/");
        TableGroupModel hall;
        hall.id = 1;
        hall.photo = QStringLiteral("hall.jpg");
        // The terrace has neither a photo nor a stored entry, so it shows the default picture for
        // both lookups.
        TableGroupModel terrace;
        terrace.id = 2;
        TablePlanBackgroundStorageModel stored;
        stored.id = 1;
        stored.background = QStringLiteral("assets/images/table_bg_5.png");
        stored.isNetworkImage = false;
        App::tablePlanBackgroundStorageList = { stored };

        QCOMPARE(table_plan_background::pictureOf(hall), (TableLayoutBackgroundModel { stored.background, false, 1 }));
        QCOMPARE(table_plan_background::pictureOf(terrace), table_plan_background::defaultPicture(2));

        // A group without a stored entry gets one.
        QVERIFY(table_plan_background::store(2, QStringLiteral("assets/images/table_bg_9.png"), false));
        QCOMPARE(App::tablePlanBackgroundStorageList.size(), std::size_t(2));
        QCOMPARE(table_plan_background::pictureOf(terrace).image, QStringLiteral("assets/images/table_bg_9.png"));
        // Read back from the store itself: the list in App would look right even if nothing had
        // been written.
        const auto text = LocalStore::get(QStringLiteral("appSetting")).readString(table_plan_background::kStoreKey);
        QVERIFY(text);
        const auto list = json::listFromText<TablePlanBackgroundStorageModel>(*text);
        QCOMPARE(list.size(), std::size_t(2));
        // The new entry follows the hall's, which is written again with it because the list is
        // saved whole.
        QCOMPARE(list[1].id, std::optional<int>(2));
        QCOMPARE(list[1].isNetworkImage, false);

        // An empty built-in path is the default picture; the group's photo comes from the server.
        QVERIFY(table_plan_background::store(1, QString(), false));
        QCOMPARE(table_plan_background::pictureOf(hall), table_plan_background::defaultPicture(1));
        // The address is App::localApi followed by "image/" and the group's photo. The entry just
        // emptied for the hall plays no part in it.
        QCOMPARE(table_plan_background::photoOf(hall),
            (TableLayoutBackgroundModel { QStringLiteral("http://127.0.0.1:1111/api/image/hall.jpg"), true, 1 }));
        QCOMPARE(table_plan_background::photoOf(terrace), table_plan_background::defaultPicture(2));
        // The stores are closed before the temporary directory is removed at the end of this
        // function.
        LocalStore::closeAll();
    }
};

ORLIX_REGISTER_TEST(TstTablePlanParts)
#include "tst_table_plan_parts.moc"
