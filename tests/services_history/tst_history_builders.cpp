// The two builders of history entries in App: the body "History/Save" receives and the record built from its
// arguments.

// Plain QString concatenation keeps the case tables readable.
#undef QT_USE_QSTRINGBUILDER

#include "back_office.h"
#include "fake_clock.h"
#include "fake_ui.h"
#include "history_fixture.h"

#include "core/app/app.h"
#include "models/test_registry.h"

#include <QCoroTask>
#include <QTest>

using Json = BackOffice::Json;
using fixture::subset;

// Calls App::saveHistory() and App::createHistoryRecord() directly, without the services that
// normally fill in their arguments. The first is checked by the request that reaches a fake back
// office, the second by the record it returns. The fake clock makes the creation date predictable.
class TstHistoryBuilders : public QObject
{
    Q_OBJECT

private:
    // Listens for the whole run of the class; init() only drops the requests and faults left by
    // the previous test.
    BackOffice m_bo;
    FakeClock m_clock;
    // Takes the address of m_clock and is declared after it, so it is destroyed first even if
    // cleanupTestCase() did not run.
    std::unique_ptr<ScopedClock> m_scopedClock;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_bo.listen() != 0);
        m_scopedClock = std::make_unique<ScopedClock>(&m_clock);
    }
    void init()
    {
        // The expected created_date of 2026-01-15T09:30 comes from here. The transaction dates
        // passed in the tests lie on other days, so swapping the two dates would show.
        m_clock.set(DateTime::local(2026, 1, 15, 9, 30));
        fixture::setUpApp(m_bo.baseUrl());
        m_bo.clear();
        m_bo.clearFaults();
    }
    // The clock and App are shared by the whole process, so both are put back for whatever runs
    // next.
    void cleanupTestCase()
    {
        m_scopedClock.reset();
        App::resetForTests();
    }

    void saveHistoryBody()
    {
        App::SaveHistoryOptions o;
        // Each field gets a value of its own, so one that lands under the wrong key is seen at
        // once: "o-ei" belongs to expense_id and "o-ex" to expense_item.
        o.amount = 7.25;
        o.cashierShiftId = QStringLiteral("o-cs");
        o.currencyFormat = QStringLiteral("o-cf");
        o.customerId = QStringLiteral("o-cu");
        o.documentNumber = QStringLiteral("o-dn");
        o.expenseId = QStringLiteral("o-ei");
        o.expenseItem = QStringLiteral("o-ex");
        o.note = QStringLiteral("o-no");
        o.saleId = QStringLiteral("o-si");
        o.salePayments = QStringLiteral("o-sp");
        o.saleProducts = QStringLiteral("o-pr");
        o.shiftName = QStringLiteral("o-sn");
        o.tableName = QStringLiteral("o-tn");
        o.url = QStringLiteral("o-ur");
        o.workingDayId = QStringLiteral("o-wd");
        // saveHistory() is a coroutine; waitFor() runs the event loop until it has finished, so
        // the request can be read straight afterwards.
        QCoro::waitFor(App::saveHistory(QStringLiteral("dave"), QStringLiteral("User dave did it"),
            QStringLiteral("Did It"), DateTime::local(2026, 1, 10), o));
        const auto request = m_bo.lastRequest(QStringLiteral("History/Save"));
        QVERIFY(request);
        const Json entry = request->json();
        // The writer's keys, in the writer's order.
        const Json model = HistoryModel().toJson();
        // Lists are compared, not sets, so a missing, extra or moved key fails. CHECK_SUBSET alone
        // would let an extra key through.
        QStringList expectedKeys;
        QStringList keys;
        for (auto it = model.begin(); it != model.end(); ++it)
            expectedKeys << QString::fromStdString(it.key());
        for (auto it = entry.begin(); it != entry.end(); ++it)
            keys << QString::fromStdString(it.key());
        QCOMPARE(keys, expectedKeys);
        // Outlet, station and branch are not passed in but come from App, in their English names.
        // Keys without an option, such as module and product_id, are sent as null.
        CHECK_SUBSET(entry,
            subset(QStringLiteral(
                "{'id':'00000000-0000-0000-0000-000000000000','title':'Did It','description':'User dave did it',"
                "'note':'o-no','transaction_date':'2026-01-10T00:00:00.000','document_number':'o-dn','module':null,"
                "'url':'o-ur','amount':7.25,'old_amount':0.0,'created_by':'dave',"
                "'created_date':'2026-01-15T09:30:00.000','customer_id':'o-cu','sale_id':'o-si',"
                "'sale_product_id':null,'product_id':null,'expense_id':'o-ei','outlet_id':'outlet-1',"
                "'outlet_name':'Main Outlet','station_name':'Counter 1','business_branch_name':'Riverside',"
                "'table_name':'o-tn','working_day_id':'o-wd','cashier_shift_id':'o-cs','is_synced':false,"
                "'shift_name':'o-sn','currency_format':'o-cf','expense_item':'o-ex','sale_products':'o-pr',"
                "'sale_payments':'o-sp'}")));
    }

    void saveHistoryWithoutAmountSendsZeros()
    {
        QCoro::waitFor(App::saveHistory(
            QStringLiteral("dave"), QStringLiteral("User dave"), QStringLiteral("T"), DateTime::local(2026, 1, 10)));
        const auto request = m_bo.lastRequest(QStringLiteral("History/Save"));
        QVERIFY(request);
        // Looks at the raw body because 0 and 0.0 would count as equal once parsed, and null would
        // be a different answer from zero.
        QVERIFY2(request->body.contains("\"amount\":0.0,\"old_amount\":0.0"), request->body.constData());
    }

    // A refused or unreachable post is neither shown nor retried, and never crashes.
    void failedPostIsSilent()
    {
        // Stands in for the UI during both failures, so a message raised by either would be found
        // in its snackbars.
        ScopedFakeUi fakeUi;
        m_bo.setFault(QStringLiteral("History/Save"), BackOffice::Fault::withStatus(500));
        QCoro::waitFor(App::saveHistory(
            QStringLiteral("dave"), QStringLiteral("User dave"), QStringLiteral("T"), DateTime::local(2026, 1, 10)));
        QCOMPARE(m_bo.requestsTo(QStringLiteral("History/Save")).size(), 1);

        // Port 1 on the own machine normally has no listener, so the connection is refused. The
        // next init() sets the address back.
        App::localApi = QStringLiteral("http://127.0.0.1:1/api/");
        QCoro::waitFor(App::saveHistory(
            QStringLiteral("dave"), QStringLiteral("User dave"), QStringLiteral("T"), DateTime::local(2026, 1, 10)));
        QVERIFY(fakeUi.ui.snackbars.isEmpty());
        // Still one: the second post went to the other address, and the first was not sent again
        // in the meantime.
        QCOMPARE(m_bo.requestsTo(QStringLiteral("History/Save")).size(), 1);
    }

    void createHistoryRecordFields()
    {
        App::HistoryRecordArgs a;
        a.amount = 3.5;
        a.cashierShiftId = QStringLiteral("a-cs");
        a.createdBy = QStringLiteral("a-by");
        a.currencyFormat = QStringLiteral("a-cf");
        a.customerId = QStringLiteral("a-cu");
        a.description = QStringLiteral("a-de");
        a.documentNumber = QStringLiteral("a-dn");
        a.saleId = QStringLiteral("a-si");
        a.shiftName = QStringLiteral("a-sn");
        a.tableName = QStringLiteral("a-tn");
        a.title = QStringLiteral("a-ti");
        a.transactionDate = DateTime::local(2026, 1, 9);
        a.url = QStringLiteral("a-ur");
        a.workingDayId = QStringLiteral("a-wd");
        a.note = QStringLiteral("a-no");
        a.oldAmount = 2.5;
        a.productId = 77;
        a.saleProductId = QStringLiteral("a-sp");
        a.saleProducts = QStringLiteral("a-pr");
        // The record is returned to the caller, so its JSON is examined without a request. Unlike
        // the options above, these arguments include the product, the sale line and the old
        // amount; the expense and payment fields stay null.
        CHECK_SUBSET(App::createHistoryRecord(a).toJson(),
            subset(QStringLiteral(
                "{'id':'00000000-0000-0000-0000-000000000000','title':'a-ti','description':'a-de','note':'a-no',"
                "'transaction_date':'2026-01-09T00:00:00.000','document_number':'a-dn','module':null,'url':'a-ur',"
                "'amount':3.5,'old_amount':2.5,'created_by':'a-by','created_date':'2026-01-15T09:30:00.000',"
                "'customer_id':'a-cu','sale_id':'a-si','sale_product_id':'a-sp','product_id':77,'expense_id':null,"
                "'outlet_id':'outlet-1','outlet_name':'Main Outlet','station_name':'Counter 1',"
                "'business_branch_name':'Riverside','table_name':'a-tn','working_day_id':'a-wd',"
                "'cashier_shift_id':'a-cs','is_synced':false,'shift_name':'a-sn','currency_format':'a-cf',"
                "'expense_item':null,'sale_products':'a-pr','sale_payments':null}")));
        a.oldAmount.reset();
        // Without an old amount the record holds 0.0. An empty optional would not compare equal,
        // so this tells zero from null.
        QCOMPARE(App::createHistoryRecord(a).old_amount, std::optional<double>(0.0));
    }
};

ORLIX_REGISTER_TEST(TstHistoryBuilders)
#include "tst_history_builders.moc"
