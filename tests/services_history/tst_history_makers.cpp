// Who an entry about a working-period record names: the user the record says made it (its creator, who changed,
// closed or deleted it), whoever acts or is signed in when the entry is written (a record found on the server after a
// lost answer, by another cashier); the acting user only when the record names nobody. A record of an earlier shift is
// filed under its own period, never named after the station's shift.

// Plain QString concatenation keeps the case tables readable.
#undef QT_USE_QSTRINGBUILDER

#include "back_office.h"
#include "fake_clock.h"
#include "history_fixture.h"

#include "core/app/app.h"
#include "core/app/locator.h"
#include "core/services/history_service/history_service.h"
#include "core/writes/found_steps.h"
#include "models/test_registry.h"

#include <QTest>
#include <functional>

using Json = BackOffice::Json;
using fixture::str;
using fixture::subset;

namespace {

using Entry = std::function<void(HistoryService &, const std::optional<QString> &by)>;

WorkingDayModel day(const std::optional<QString> &createdBy, const std::optional<QString> &closedBy)
{
    WorkingDayModel d;
    d.id = QStringLiteral("wd-9");
    d.working_day_number = QStringLiteral("WD-001");
    d.created_by = createdBy;
    d.closed_by = closedBy;
    return d;
}

CashierShiftModel shift(const std::optional<QString> &createdBy, const std::optional<QString> &closedBy)
{
    CashierShiftModel s;
    s.id = QStringLiteral("cs-3");
    s.cashier_shift_number = QStringLiteral("CS-010");
    s.shift_name = QStringLiteral("Night");
    s.created_by = createdBy;
    s.closed_by = closedBy;
    return s;
}

CashDrawerAmountModel cashIn(const std::optional<QString> &createdBy, const std::optional<QString> &changedBy)
{
    CashDrawerAmountModel t;
    t.currency_id = 1;
    t.transaction_type_name = QStringLiteral("Cash In");
    t.amount = 7.25;
    t.created_by = createdBy;
    t.last_modified_by = changedBy;
    return t;
}

ExpenseModel expense(const std::optional<QString> &savedBy)
{
    ExpenseModel e;
    e.id = QStringLiteral("ee-1");
    e.currency_id = 1;
    e.amount = 12;
    e.reference_number = QStringLiteral("REF-1");
    e.expense_item_name = QStringLiteral("Vegetables");
    e.cashier_shift_id = QStringLiteral("shift-1");
    e.last_modified_by = savedBy;
    return e;
}

} // namespace

Q_DECLARE_METATYPE(Entry)

class TstHistoryMakers : public QObject
{
    Q_OBJECT

private:
    BackOffice m_bo;
    FakeClock m_clock;
    std::unique_ptr<ScopedClock> m_scopedClock;
    HistoryService m_svc;

    Json only()
    {
        const auto bodies = fixture::historyBodies(m_bo);
        return bodies.size() == 1 ? bodies.front() : Json();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_bo.listen() != 0);
        m_scopedClock = std::make_unique<ScopedClock>(&m_clock);
    }
    void init()
    {
        m_clock.set(DateTime::local(2026, 1, 15, 9, 30));
        fixture::setUpApp(m_bo.baseUrl());
        m_bo.clear();
    }
    void cleanupTestCase()
    {
        m_scopedClock.reset();
        App::resetForTests();
    }

    // Each record made by "dara" while "manager" acts and "cashier" holds the drawer: the entry names dara. A record
    // naming nobody names the acting user, as before.
    void anEntryNamesWhoTheRecordSaysMadeIt_data()
    {
        QTest::addColumn<Entry>("entry");
        QTest::addColumn<QString>("nobody");
        QTest::newRow("day started") << Entry([](HistoryService &s, const std::optional<QString> &by) {
            s.workingDaySaveHistory(75, false, day(by, QStringLiteral("sokha")));
        }) << "manager";
        QTest::newRow("day closed") << Entry([](HistoryService &s, const std::optional<QString> &by) {
            s.workingDaySaveHistory(0, true, day(QStringLiteral("sokha"), by));
        }) << "manager";
        QTest::newRow("shift started") << Entry([](HistoryService &s, const std::optional<QString> &by) {
            s.cashierShiftSaveHistory(false, shift(by, std::nullopt));
        }) << "cashier";
        QTest::newRow("shift closed") << Entry([](HistoryService &s, const std::optional<QString> &by) {
            s.cashierShiftSaveHistory(true, shift(QStringLiteral("sokha"), by), 120);
        }) << "cashier";
        QTest::newRow("cash in added") << Entry([](HistoryService &s, const std::optional<QString> &by) {
            s.addCashDrawerSaveHistory(cashIn(by, QStringLiteral("sokha")));
        }) << "manager";
        QTest::newRow("cash in edited") << Entry([](HistoryService &s, const std::optional<QString> &by) {
            s.editCashDrawerSaveHistory(cashIn(QStringLiteral("sokha"), by), 5);
        }) << "manager";
        QTest::newRow("cash out deleted") << Entry([](HistoryService &s, const std::optional<QString> &by) {
            CashDrawerAmountInfoModel line;
            line.title = QStringLiteral("Cash Out");
            line.amount = 3.5;
            line.currency_id = 1;
            line.deleted_by = by;
            s.deleteCashDrawerSaveHistory(line, QStringLiteral("wrong"));
        }) << "manager";
        QTest::newRow("expense added") << Entry([](HistoryService &s, const std::optional<QString> &by) {
            s.expenseSaveHistory(expense(by), true, std::nullopt);
        }) << "manager";
        QTest::newRow("expense edited") << Entry([](HistoryService &s, const std::optional<QString> &by) {
            s.expenseSaveHistory(expense(by), false, 10.0);
        }) << "manager";
    }
    void anEntryNamesWhoTheRecordSaysMadeIt()
    {
        QFETCH(Entry, entry);
        QFETCH(QString, nobody);
        for (const auto &[by, named] : { std::pair<std::optional<QString>, QString> { QStringLiteral("dara"), "dara" },
                 // The users list writes the name; a record may carry it in another case, or the user's id.
                 { QStringLiteral("DARA"), "dara" }, { QStringLiteral("3"), "dara" }, { std::nullopt, nobody },
                 { QStringLiteral(" "), nobody } }) {
            UserModel dara;
            dara.id = 3;
            dara.username = QStringLiteral("dara");
            App::userList = { dara };
            m_bo.clear();
            entry(m_svc, by);
            QVERIFY(fixture::waitForHistories(m_bo, 1));
            const Json posted = only();
            QVERIFY2(
                str(posted["description"]).startsWith("User " + named + " "), qPrintable(str(posted["description"])));
            QCOMPARE(str(posted["created_by"]), named);
        }
    }

    // A drawer movement, its delete, an expense or a payment of an earlier shift, found now, is filed under its own day
    // and shift and never takes the station's shift name; one of the station's shift takes it.
    void aRecordOfAnEarlierShiftKeepsItsOwnPeriod()
    {
        CashDrawerAmountModel earlier = cashIn(QStringLiteral("dara"), std::nullopt);
        earlier.working_day_id = QStringLiteral("day-0");
        earlier.cashier_shift_id = QStringLiteral("shift-0");
        m_svc.addCashDrawerSaveHistory(earlier);
        QVERIFY(fixture::waitForHistories(m_bo, 1));
        CHECK_SUBSET(only(),
            subset(QStringLiteral("{'working_day_id':'day-0','cashier_shift_id':'shift-0','shift_name':null}")));

        m_bo.clear();
        ExpenseModel before = expense(QStringLiteral("dara"));
        before.cashier_shift_id = QStringLiteral("shift-0");
        m_svc.expenseSaveHistory(before, true, std::nullopt);
        QVERIFY(fixture::waitForHistories(m_bo, 1));
        QVERIFY(str(only()["description"]).endsWith(", shift: , note: ."));
        CHECK_SUBSET(only(), subset(QStringLiteral("{'cashier_shift_id':'shift-0','shift_name':null}")));

        m_bo.clear();
        m_svc.expenseSaveHistory(expense(QStringLiteral("dara")), true, std::nullopt);
        QVERIFY(fixture::waitForHistories(m_bo, 1));
        QVERIFY(str(only()["description"]).endsWith(", shift: Morning, note: ."));
        CHECK_SUBSET(only(), subset(QStringLiteral("{'cashier_shift_id':'shift-1','shift_name':'Morning'}")));

        // A movement's delete is filed under the period it was deleted in, as kept with its post.
        m_bo.clear();
        CashDrawerAmountInfoModel line;
        line.title = QStringLiteral("Cash Out");
        line.amount = 3.5;
        line.currency_id = 1;
        line.deleted_by = QStringLiteral("dara");
        m_svc.deleteCashDrawerSaveHistory(
            line, QStringLiteral("wrong"), QStringLiteral("shift-0"), QStringLiteral("day-0"));
        QVERIFY(fixture::waitForHistories(m_bo, 1));
        CHECK_SUBSET(only(),
            subset(QStringLiteral("{'working_day_id':'day-0','cashier_shift_id':'shift-0','shift_name':null}")));

        // A payment under the period the bill was paid in.
        m_bo.clear();
        SaleModel paid = fixture::bill();
        paid.closed_cashier_shift_id = QStringLiteral("shift-0");
        paid.closed_working_day_id = QStringLiteral("day-0");
        m_svc.paymentSaveHistory(true, paid, QStringLiteral("{}"), QStringLiteral("dara"));
        QVERIFY(fixture::waitForHistories(m_bo, 1));
        CHECK_SUBSET(only(),
            subset(QStringLiteral("{'working_day_id':'day-0','cashier_shift_id':'shift-0','shift_name':null}")));
    }

    // A close found after its answer was lost takes the entry its page writes, from what it posted: named for who
    // closed it, with the count it posted. A withdrawal (a start that gave way, closed and marked deleted) takes none,
    // as its page writes none.
    void aCloseFoundEndsAsItsPage_data()
    {
        QTest::addColumn<bool>("shiftClose");
        QTest::addColumn<bool>("withdrawn");
        QTest::newRow("day closed") << false << false;
        QTest::newRow("shift closed") << true << false;
        QTest::newRow("day withdrawn") << false << true;
        QTest::newRow("shift withdrawn") << true << true;
    }
    void aCloseFoundEndsAsItsPage()
    {
        QFETCH(bool, shiftClose);
        QFETCH(bool, withdrawn);
        locator().registerInstance<IHistoryService>(std::make_shared<HistoryService>());
        unsettled::Post post;
        if (shiftClose) {
            CashierShiftModel sent = shift(QStringLiteral("sokha"), QStringLiteral("dara"));
            sent.is_closed = true;
            sent.is_deleted = withdrawn;
            sent.close_amount = 120;
            post.body = json::dump(sent.toJson());
            // A close of the shift's work says so: the opening prints its close reports only then.
            QCOMPARE(found_steps::shiftClosed(post, shift(QStringLiteral("sokha"), std::nullopt)), !withdrawn);
        } else {
            WorkingDayModel sent = day(QStringLiteral("sokha"), QStringLiteral("dara"));
            sent.is_closed = true;
            sent.is_deleted = withdrawn;
            post.body = json::dump(sent.toJson());
            QCOMPARE(found_steps::dayClosed(post, day(QStringLiteral("sokha"), std::nullopt)), !withdrawn);
        }
        if (withdrawn) {
            // An entry posted after it arrives after it: the one that arrives is the only one.
            m_svc.viewReport();
            QVERIFY(fixture::waitForHistories(m_bo, 1));
            QTest::qWait(50);
            QCOMPARE(str(only()["title"]), QStringLiteral("View Report"));
            return;
        }
        QVERIFY(fixture::waitForHistories(m_bo, 1));
        QVERIFY(str(only()["description"]).startsWith("User dara close "));
        QCOMPARE(only()["amount"].get<double>(), shiftClose ? 120.0 : 0.0);
    }
};

ORLIX_REGISTER_TEST(TstHistoryMakers)
#include "tst_history_makers.moc"
