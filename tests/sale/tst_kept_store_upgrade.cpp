// A station's store of kept posts outlives an upgrade of the terminal. The previous version kept the copies of a bill
// beside a post's body (the bill read before the post, a road's copies of its bills) as trees where this one keeps
// them as text; what it kept is read after the restart and settled as any other: a bill post found by its own changes
// whatever another station saved on the bill since, or found not there, and a merge left in its pause finished.

#include "lost_answer_fixture.h"

#include <QFile>

using namespace lost_answer;

class TstKeptStoreUpgrade : public QObject, public LostAnswerStation
{
    Q_OBJECT

    QString storePath() const
    {
        return station->stores->dir.filePath(QString::fromUtf16(unsettled::kStoreName) + u".json");
    }

    // The copies of bills a post's context keeps as text made trees again; how many.
    static int asTrees(Json &context)
    {
        int made = 0;
        for (const char *key : { "read_before", "posted", "back" }) {
            const auto it = context.find(key);
            if (it != context.end() && it->is_string()) {
                *it = json::parse(it->get<std::string>());
                ++made;
            }
        }
        if (const auto bills = context.find("bills"); bills != context.end() && bills->is_array()) {
            for (Json &b : *bills)
                made += asTrees(b);
        }
        return made;
    }

    // Writes the store's file as the previous version kept it, its copies of bills as trees; how many it made trees
    // (-1 when the file could not be read or written).
    int keptAsThePreviousVersionDid()
    {
        QFile f(storePath());
        if (!f.open(QIODevice::ReadOnly))
            return -1;
        Json store = json::parse(f.readAll());
        f.close();
        int made = 0;
        for (auto &entry : store)
            made += asTrees(entry["context"]);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(json::dumpUtf8(store)) <= 0)
            return -1;
        return made;
    }

    // The terminal stops; it starts again, upgraded, over its store as the previous version left it, and its table
    // plan settles what is kept before anything is keyed. `meanwhile` runs while it is stopped.
    void restartUpgraded(int copies, const std::function<void()> &meanwhile = {})
    {
        ui().finishSnackbars();
        Registry::instance().remove<SaleController>();
        Registry::instance().remove<TablePlanController>();
        c = nullptr;
        // The pages are gone (a road a page ran is that page's to settle while it lives).
        QTest::qWait(50);
        ui().reset();
        LocalStore::closeAll();
        QCOMPARE(keptAsThePreviousVersionDid(), copies);
        if (meanwhile)
            meanwhile();
        LocalStore::openAll(station->stores->dir.path());
        ui().confirms.clear();
        ui().notices.clear();
        TablePlanController *plan = Registry::instance().put<TablePlanController>();
        QVERIFY(waitUntil([plan] { return !plan->isLoading(); }, 10000));
        settle();
        for (const QString &kind : sale_posts::all())
            QVERIFY(unsettled::all(kind).empty());
        QCOMPARE(ui().notices.size(), 1);
    }

    Json *storedRow(const QString &id)
    {
        for (Json &s : bo().collection(QStringLiteral("Sale"))) {
            if (str(s["id"]) == id)
                return &s;
        }
        return nullptr;
    }

private Q_SLOTS:
    void initTestCase() { setupLocator(); }
    void init() { start(); }
    void cleanup() { stop(); }

    void aPostKeptByThePreviousVersionIsSettled_data()
    {
        QTest::addColumn<QString>("action"); // "submit": a line added to the held bill; "pay": the open bill paid
        QTest::addColumn<QString>("theirs"); // what another station saved on the bill since (changeElsewhere)
        QTest::addColumn<bool>("kept"); // whether the server kept the post
        QTest::newRow("submit, nothing else changed") << "submit" << QString() << true;
        QTest::newRow("submit, the guests changed elsewhere") << "submit"
                                                              << "guest count" << true;
        QTest::newRow("submit, an older line's quantity changed elsewhere") << "submit"
                                                                            << "a line's quantity" << true;
        QTest::newRow("pay, the note changed elsewhere") << "pay"
                                                         << "note" << true;
        QTest::newRow("submit not kept, the guests changed elsewhere") << "submit"
                                                                       << "guest count" << false;
    }
    void aPostKeptByThePreviousVersionIsSettled()
    {
        QFETCH(QString, action);
        QFETCH(QString, theirs);
        QFETCH(bool, kept);
        noteBillsBefore();
        const Road road = savedBillAgain(action);
        const QString id = c->sale().id.value_or(QString());
        arm(road, kept ? Loss::KeptUnchecked : Loss::DroppedUnchecked);
        road.press();
        disarm();
        settle();
        QVERIFY(c->hasUnsettledSave());

        // Another station saves the bill while the terminal is stopped.
        restartUpgraded(1, [&] {
            if (!theirs.isEmpty())
                changeElsewhere(*storedRow(id), theirs, QStringLiteral("5c000002-0001-4000-8000-000000000002"));
        });
        if (QTest::currentTestFailed())
            return;
        const QString told = ui().notices.first().message;
        const Json stored = *storedRow(id);
        const QString bill = translate(QStringLiteral("kept_bill_number"))
                                 .replace(QStringLiteral("@number"), str(stored["sale_number"]));
        QCOMPARE(aimedPosts, 1);
        if (!kept) {
            QVERIFY2(
                told.contains(translate(QStringLiteral("kept_bill_not_there")).replace(QStringLiteral("@bill"), bill)),
                qPrintable(told));
            QCOMPARE(linesOf(stored, 201), 0);
            QCOMPARE(printRequests(QStringLiteral("print_to_kitchen"), id), 0);
            return;
        }
        const QString saved = translate(QStringLiteral("kept_bill_saved"))
                                  .section(QStringLiteral("@amount"), 0, 0)
                                  .replace(QStringLiteral("@bill"), bill);
        QVERIFY2(told.contains(saved), qPrintable(told));
        // The steps of its success follow once, and what the other station saved stays.
        if (action == u"submit") {
            QCOMPARE(linesOf(stored, 201), 1);
            QVERIFY(waitUntil([&] { return printRequests(QStringLiteral("print_to_kitchen"), id) == 1; }));
        } else {
            QVERIFY(isTrue(stored, "is_closed"));
            QCOMPARE(ownPayments(stored), 1);
            QVERIFY(waitUntil([&] { return printRequests(QStringLiteral("open_cashdrawer")) == 1; }));
        }
        if (theirs == u"guest count")
            QCOMPARE(stored["guest_cover"].get<int>(), 7);
    }

    // A merge whose merged-away bill was saved and whose target's answer was lost, unreadable, in the previous version:
    // its intent (with the saved copy of the merged-away bill) and the target's post are read after the upgrade. The
    // target found saved, the merge ends finished; not there, the merged-away bill is put back as it was read.
    void aMergeKeptByThePreviousVersionIsSettled_data()
    {
        QTest::addColumn<bool>("kept"); // whether the server kept the target's post
        QTest::newRow("the target saved") << true;
        QTest::newRow("the target not saved") << false;
    }
    void aMergeKeptByThePreviousVersionIsSettled()
    {
        QFETCH(bool, kept);
        noteBillsBefore();
        Road road = this->road(QStringLiteral("merge bill"));
        road.isAimed = [](const Json &body) { return str(body["id"]) == kHeldBill; };
        const int away = linesOf(station->storedBill(kOpenBill), 101);
        const int target = linesOf(station->storedBill(kHeldBill), 101);
        arm(road, kept ? Loss::KeptUnchecked : Loss::DroppedUnchecked);
        road.press();
        disarm();
        settle();
        QVERIFY(!unsettled::all(sale_posts::kRoad).empty());

        // The road's copy of the merged-away bill as saved, and the target's copy read before its post.
        restartUpgraded(2);
        if (QTest::currentTestFailed())
            return;
        const QString told = ui().notices.first().message;
        const QString ended = translate(kept ? QStringLiteral("road_finished") : QStringLiteral("road_not_finished"))
                                  .replace(QStringLiteral("@road"), translate(QStringLiteral("merge_bills")))
                                  .section(QStringLiteral("@bills"), 0, 0);
        QVERIFY2(told.contains(ended), qPrintable(told));
        QCOMPARE(aimedPosts, 1);
        const Json awayNow = station->storedBill(kOpenBill);
        QCOMPARE(isTrue(awayNow, "is_deleted"), kept);
        if (!kept)
            QCOMPARE(linesOf(awayNow, 101), away);
        QCOMPARE(linesOf(station->storedBill(kHeldBill), 101), kept ? target + away : target);
    }
};

ORLIX_REGISTER_TEST(TstKeptStoreUpgrade)
#include "tst_kept_store_upgrade.moc"
