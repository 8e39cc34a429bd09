// History entries: the sentence, title and fields of every audited action. Posted entries are read back from the
// test back office as it received them.

// Plain QString concatenation keeps the case tables readable.
#undef QT_USE_QSTRINGBUILDER

#include "back_office.h"
#include "fake_clock.h"
#include "fake_ui.h"
#include "history_fixture.h"

#include "core/app/app.h"
#include "core/services/history_service/history_service.h"
#include "models/test_registry.h"

#include <QCoroTask>
#include <QTest>

using Json = BackOffice::Json;
using fixture::str;
using fixture::subset;

namespace {

// The same lines once the bill's totals were worked out: its 1.00 off is spread over the line that takes it (the
// rice has its own discount), so the lines add up to the bill's 10.50.
const QString kBillSnapshot = QStringLiteral("- Fried Rice Large Egg x 2 = 10.00 $^- Iced Tea x 1 = 0.50 $");
// The instant that init() puts on the fake clock, written the way the entry sentences print it:
// 12-hour time with seconds. The clock value, this text and the '2026-01-15T09:30:00.000' literals
// below have to change together.
const QString kNow = QStringLiteral("2026-01-15 09:30:00 AM");

// One value for each service call under test, so a data row can name the call as plain data and
// run() can make it later against a fresh bill. A new value needs a case in run(); without one the
// switch falls through to the end, no entry is written and the row fails.
enum class Op {
    BillDiscount,
    ItemDiscount,
    Park,
    RemovePark,
    Free,
    RemoveFree,
    ChangePrice,
    Redeem,
    Tax,
    GuestCover,
    GuestCoverNone,
    CheckOut,
    CancelCheckOut,
    PaymentPrint,
    PaymentNoPrint,
    CancelPrint,
    Delete,
    SubmitCreate,
    PrintRequestBill,
    StartDay,
    CloseDay,
    StartShift,
    CloseShift,
    AddCash,
    EditCash,
    DeleteCash,
    OpenDrawer,
    ViewReport,
    ViewPark,
    ViewReceipt,
    ViewCashDrawer,
};

// The ids differ from the station's current period on purpose: this day is 'wd-9' while the
// station's is 'day-1', so the working day rows show that the entry takes its id from the model it
// is given.
WorkingDayModel workingDay()
{
    WorkingDayModel d;
    d.id = QStringLiteral("wd-9");
    d.working_day_number = QStringLiteral("WD-001");
    d.working_date = DateTime::local(2026, 1, 15);
    d.open_note = QStringLiteral("opening");
    // With no closing note the close row expects an empty string in 'note', not null.
    d.close_note = std::nullopt;
    return d;
}

// Opening and closing notes differ so the rows show which one is picked: 'float' when the shift
// starts, 'short' when it closes. The working day id matches workingDay(), and 'cs-3' differs from
// the station's 'shift-1'.
CashierShiftModel cashierShift()
{
    CashierShiftModel s;
    s.id = QStringLiteral("cs-3");
    s.cashier_shift_number = QStringLiteral("CS-010");
    s.working_day_id = QStringLiteral("wd-9");
    s.shift_name = QStringLiteral("Night");
    s.open_note = QStringLiteral("float");
    s.close_note = QStringLiteral("short");
    s.working_date = DateTime::local(2026, 1, 15);
    return s;
}

// Currency 2 is the one the rows expect without decimals, so 40000 reads "40,000 R". The creation
// time is half an hour before the fake clock, which separates the entry's transaction_date (09:00)
// from its created_date (09:30).
CashDrawerAmountModel cashIn()
{
    CashDrawerAmountModel t;
    t.currency_id = 2;
    t.transaction_type_name = QStringLiteral("Cash In");
    t.amount = 40000;
    t.note = QStringLiteral("change float");
    t.created_date = DateTime::local(2026, 1, 15, 9, 0);
    return t;
}

// The counterpart in currency 1, which keeps two decimals: 12.5 reads "12.50 $". Its 08:00
// creation time must come back as the transaction_date of the delete entry.
CashDrawerAmountInfoModel cashOutLine()
{
    CashDrawerAmountInfoModel l;
    l.title = QStringLiteral("Cash Out");
    l.amount = 12.5;
    l.currency_id = 1;
    l.created_date = DateTime::local(2026, 1, 15, 8, 0);
    return l;
}

// Makes the one call that op stands for, with fixed arguments that the expected texts in the data
// functions repeat. The bill is passed by mutable reference because carried entries are added to
// it, and the caller looks for them there afterwards.
void run(HistoryService &svc, Op op, SaleModel &bill)
{
    // A reference into the bill's own lines, not a copy, so the item calls get a line that belongs
    // to the bill. The bill must have at least one line, and the reference lasts only while that
    // list isn't rebuilt.
    SaleProductModel &rice = bill.get_sale_products()[0];
    switch (op) {
    case Op::BillDiscount:
        // The null line makes this a discount on the whole bill. Passing a line, as the next case
        // does, changes the title, the sentence and the product fields of the entry.
        return svc.discountSaveHistory(QStringLiteral("vip"), bill, nullptr);
    case Op::ItemDiscount:
        return svc.discountSaveHistory(QStringLiteral("vip"), bill, &rice);
    case Op::Park:
        return svc.parkItemHistory(QStringLiteral("keep"), bill, rice);
    case Op::RemovePark:
        // The trailing true turns the same call into the removal: the title becomes "Remove Park
        // Item" and the sentence changes with it. freeSaveHistory takes its flag the same way.
        return svc.parkItemHistory(QStringLiteral("keep"), bill, rice, true);
    case Op::Free:
        return svc.freeSaveHistory(QStringLiteral("birthday"), bill, rice);
    case Op::RemoveFree:
        return svc.freeSaveHistory(QStringLiteral("birthday"), bill, rice, true);
    case Op::ChangePrice:
        return svc.changePriceSaveHistory(QStringLiteral("market"), bill, rice);
    case Op::Redeem:
        // The note passed here must not reach the entry; the redeem row expects an empty 'note'.
        return svc.redeemItemHistory(QStringLiteral("ignored"), bill, rice);
    case Op::Tax:
        return svc.taxSettingSaveHistory(QStringLiteral("exempt"), bill);
    case Op::GuestCover:
        return svc.guestCoverSaveHistory(bill);
    case Op::GuestCoverNone:
        // Clears the count before the call, so the sentence has to fall back to "guest cover to
        // 0".
        bill.guest_cover.reset();
        return svc.guestCoverSaveHistory(bill);
    case Op::CheckOut:
        return svc.checkOutSaveHistory(bill);
    case Op::CancelCheckOut:
        return svc.cancelCheckOutSaveHistory(bill);
    case Op::PaymentPrint:
        // The last argument is the payments text. The "payment with print" row expects it back
        // unchanged in 'sale_payments'.
        return svc.paymentSaveHistory(true, bill, QStringLiteral("{}"));
    case Op::PaymentNoPrint:
        return svc.paymentSaveHistory(false, bill, QStringLiteral("{}"));
    case Op::CancelPrint:
        return svc.cancelPrintBillSaveHistory(QStringLiteral("typo"), bill);
    case Op::Delete:
        return svc.deleteBillSaveHistory(QStringLiteral("walked out"), bill);
    case Op::SubmitCreate:
        return svc.submitCreateBillSaveHistory(bill);
    case Op::PrintRequestBill:
        return svc.printRequestSaveHistory(bill);
    case Op::StartDay:
        return svc.workingDaySaveHistory(150, false, workingDay());
    case Op::CloseDay:
        return svc.workingDaySaveHistory(0, true, workingDay());
    case Op::StartShift:
        // The 20 is the opening amount, which shows up in the 'amount' field but not in the
        // sentence. The closing call below leaves the argument out and its row expects 0.0.
        return svc.cashierShiftSaveHistory(false, cashierShift(), 20);
    case Op::CloseShift:
        return svc.cashierShiftSaveHistory(true, cashierShift());
    case Op::AddCash:
        return svc.addCashDrawerSaveHistory(cashIn());
    case Op::EditCash:
        // 30000 is the amount before the edit. It appears only in the sentence; the row still
        // expects 0.0 in the 'old_amount' field.
        return svc.editCashDrawerSaveHistory(cashIn(), 30000);
    case Op::DeleteCash:
        return svc.deleteCashDrawerSaveHistory(cashOutLine(), QStringLiteral("wrong"));
    case Op::OpenDrawer:
        return svc.openCashDrawerHistory();
    case Op::ViewReport:
        return svc.viewReport();
    case Op::ViewPark:
        return svc.viewParkItem();
    case Op::ViewReceipt:
        return svc.viewCloseReceipt();
    case Op::ViewCashDrawer:
        return svc.viewCashDrawerSaveHistory();
    }
}

} // namespace

// Lets QTest keep an Op in a data column and QFETCH read it back. The macro specialises a Qt
// template, so it has to stand at global scope, outside the unnamed namespace that holds the enum.
Q_DECLARE_METATYPE(Op)

class TstHistoryService : public QObject
{
    Q_OBJECT

private:
    BackOffice m_bo;
    FakeClock m_clock;
    // Declared after m_clock because it is given a pointer to it: members are destroyed in reverse
    // order, so the clock outlives the scope object.
    std::unique_ptr<ScopedClock> m_scopedClock;
    // One service object serves the whole run. It is built together with the test object, before
    // init() has set up the App state for the first time, and the rows share it.
    HistoryService m_svc;

    // Callers wait for the post first. If nothing has arrived the result is a default Json, so a
    // test fails on comparing the title instead of calling last() on an empty list.
    Json lastHistory()
    {
        const auto bodies = fixture::historyBodies(m_bo);
        return bodies.isEmpty() ? Json() : bodies.last();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The server has to listen before the first init(), which passes its base URL to the App
        // set-up.
        QVERIFY(m_bo.listen() != 0);
        m_scopedClock = std::make_unique<ScopedClock>(&m_clock);
    }
    // QTest runs this before each test function and again before each data row, so a row may
    // change the clock, the App's user names or the server's records without affecting the next
    // one.
    void init()
    {
        m_clock.set(DateTime::local(2026, 1, 15, 9, 30));
        // Also brings back the acting users. Rows with clearActing empty them, and the rows that
        // follow expect "manager" or "waiter" again.
        fixture::setUpApp(m_bo.baseUrl());
        // postedEntries() expects exactly one "History/Save" request, a count that holds only if
        // the requests of the previous row are gone.
        m_bo.clear();
        m_bo.clearFaults();
    }
    void cleanupTestCase()
    {
        m_scopedClock.reset();
        App::resetForTests();
    }

    // Each row names a call, whether the bill has a table, and the expected title and sentence in
    // full. The last column is JSON written with single quotes and lists just the fields worth
    // checking for that row; "{}" adds nothing to the common fields checked in carriedEntries().
    void carriedEntries_data()
    {
        QTest::addColumn<Op>("op");
        QTest::addColumn<bool>("withTable");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("fields");

        // What an entry about a single line holds: that line's id, product and full name. Entries
        // about the whole bill leave the ids null, and some of them put the text of kBillSnapshot
        // in 'sale_products' instead.
        const QString line = QStringLiteral("'sale_product_id':'line-1','product_id':11,"
                                            "'sale_products':'Fried Rice Large Egg'");
        // The 1.00 here is the discount of the bill itself, hence the null product fields.
        // 'Morning' is the name of the station's current shift; the bill's own shift is 'Evening'.
        QTest::newRow("bill discount")
            << Op::BillDiscount << true << "Bill Discount"
            << "User manager was discount: 1.00 $ on Tbl#: T5, Sale #S-0042, type: Dine In, Station: Counter 1"
            << "{'created_by':'manager','amount':1.0,'note':'vip','sale_product_id':null,'product_id':null,"
               "'sale_products':null,'shift_name':'Morning'}";
        QTest::newRow("item discount")
            << Op::ItemDiscount << true << "Item Discount"
            << "User manager was discount on item: (Fried Rice Large Egg), quantity: 2 price: 5.50 $, discount: "
               "1.00 $ on Tbl#: T5, Sale #S-0042, type: Dine In, in station: Counter 1"
            << "{'created_by':'manager','amount':1.0,'note':'vip'," + line + "}";
        // The amount is the line's total after its own discount: 2 x 5.50 - 1.00 = 10.00, while
        // the sentence shows the unit price. The shift name is the bill's 'Evening', although the
        // shift id checked in carriedEntries() is the station's 'shift-1'.
        QTest::newRow("park")
            << Op::Park << true << "Park Item"
            << "User manager park on Item: (Fried Rice Large Egg), Quantity: 2, Price: 5.50 $ on Tbl#: T5, Sale "
               "#S-0042, type: Dine In, Station: Counter 1"
            << "{'amount':10.0,'shift_name':'Evening','note':'keep'," + line + "}";
        QTest::newRow("remove park")
            << Op::RemovePark << true << "Remove Park Item"
            << "User manager remove park Item: (Fried Rice Large Egg), Quantity: 2, Price: 5.50 $ on Tbl#: T5, Sale "
               "#S-0042, type: Dine In, Station: Counter 1"
            << "{'amount':10.0,'shift_name':'Evening'}";
        // Unlike park, the amount is the unit price, 5.50, without quantity or discount, and the
        // shift name is the station's 'Morning'. The two spaces after "User" are part of the
        // expected sentence.
        QTest::newRow("free")
            << Op::Free << true << "Assign Free Item"
            << "User  manager was assigned free to item: (Fried Rice Large Egg), quantity: 2, price: 5.50 $ on Tbl#: "
               "T5, Sale #S-0042, type: Dine In, station: Counter 1"
            << "{'amount':5.5,'note':'birthday','shift_name':'Morning'," + line + "}";
        QTest::newRow("remove free")
            << Op::RemoveFree << true << "Remove Free Item"
            << "User  manager was removed free from item: (Fried Rice Large Egg), quantity: 2, price: 5.50 $ on "
               "Tbl#: T5, Sale #S-0042, type: Dine In, station: Counter 1"
            << "{'amount':5.5}";
        // The price before the change, 4.00, is read from the bill line, as run() passes only a
        // note. It is expected both in the sentence and in 'old_amount'.
        QTest::newRow("change price")
            << Op::ChangePrice << true << "Change Item Price"
            << "User manager was changed price on item (Fried Rice Large Egg) from 4.00 $ to 5.50 $ of Tbl#: T5, "
               "Sale#: S-0042, type: Dine In, station: Counter 1"
            << "{'amount':5.5,'old_amount':4.0,'note':'market'," + line + "}";
        QTest::newRow("redeem")
            << Op::Redeem << true << "Redeem Item"
            << "User manager was redeem item: (Fried Rice Large Egg), Quantity: 2, Price: 5.50 $ on Tbl#: T5, "
               "sale#: S-0042, type: Dine In, Station: Counter 1"
            << "{'amount':10.0,'shift_name':'Evening','note':''," + line + "}";
        // Quantity and amount cover the whole bill: 2 + 1 = 3 items, and 10.00 for the rice plus
        // 0.50 for the tea = 10.50.
        QTest::newRow("tax")
            << Op::Tax << true << "Change TAX"
            << "User manager was changed tax setting on Tbl#: T5, Sale #S-0042, type: Dine In, Quantity: 3, Amount: "
               "10.50 $, Station: Counter 1"
            << "{'amount':10.5,'note':'exempt','old_amount':0.0}";
        // Without a table the "Tbl#: T5, " part drops out of the sentence, leaving no gap or stray
        // comma, and 'table_name' is null.
        QTest::newRow("tax without table")
            << Op::Tax << false << "Change TAX"
            << "User manager was changed tax setting on Sale #S-0042, type: Dine In, Quantity: 3, Amount: 10.50 $, "
               "Station: Counter 1"
            << "{'table_name':null}";
        QTest::newRow("item discount without table")
            << Op::ItemDiscount << false << "Item Discount"
            << "User manager was discount on item: (Fried Rice Large Egg), quantity: 2 price: 5.50 $, discount: "
               "1.00 $ on Sale #S-0042, type: Dine In, in station: Counter 1"
            << "{}";
        // With a table the sentence ends in a comma. The row below shows that without one it stops
        // right after the number.
        QTest::newRow("guest cover") << Op::GuestCover << true << "Change Guest Cover"
                                     << "User manager was change guest cover to 3 on Tbl#: T5,"
                                     << "{'created_by':'manager','note':null,'amount':10.5}";
        QTest::newRow("no guest cover, no table") << Op::GuestCoverNone << false << "Change Guest Cover"
                                                  << "User manager was change guest cover to 0"
                                                  << "{}";
        // The check-out entries name bob where the rows above name manager, so they don't take
        // their user from the same place. Both also carry the bill's own shift name.
        QTest::newRow("check-out")
            << Op::CheckOut << true << "Check-Out"
            << "User bob was checked-out on Tbl#: T5, Sale #S-0042, type: Dine In, station: Counter 1"
            << "{'created_by':'bob','shift_name':'Evening'}";
        QTest::newRow("cancel check-out")
            << Op::CancelCheckOut << true << "Cancel Check-Out"
            << "User bob was canceled check-out on Tbl#: T5, Sale#: S-0042, type: Dine In, station: Counter 1"
            << "{'created_by':'bob','shift_name':'Evening'}";
    }

    // Carried entries go into the bill, not to the server, with the bill fields of the station's
    // current working period.
    void carriedEntries()
    {
        // QFETCH finds a column by the variable's name and type, so these five must match the
        // addColumn calls in carriedEntries_data().
        QFETCH(Op, op);
        QFETCH(bool, withTable);
        QFETCH(QString, title);
        QFETCH(QString, description);
        QFETCH(QString, fields);

        SaleModel bill = fixture::bill(withTable);
        run(m_svc, op, bill);

        // Exactly one entry for each call; a second one would show the same action twice in the
        // bill's history.
        QCOMPARE(int(bill.get_histories().size()), 1);
        const Json entry = bill.get_histories().back().toJson();
        QCOMPARE(str(entry["title"]), title);
        QCOMPARE(str(entry["description"]), description);
        // Compares only the keys listed in the row, so a field that no row mentions can change
        // without failing here.
        CHECK_SUBSET(entry, subset(fields));
        // The fields shared by the carried entries. The two dates come from different sources:
        // transaction_date is the bill's day, the 14th, and created_date is the fake clock, the
        // 15th at 09:30. The period ids are the station's 'shift-1' and 'day-1', not the bill's
        // 'bill-shift' and 'bill-day'.
        CHECK_SUBSET(entry,
            subset(QStringLiteral(
                "{'id':'00000000-0000-0000-0000-000000000000','document_number':'S-0042','customer_id':'cust-7',"
                "'sale_id':'0b6d3c1e-4f2a-4c55-9a1e-7d2f3b4c5d6e','url':'sale/0b6d3c1e-4f2a-4c55-9a1e-7d2f3b4c5d6e',"
                "'transaction_date':'2026-01-14T00:00:00.000','currency_format':'#,##0.00 $',"
                "'cashier_shift_id':'shift-1','working_day_id':'day-1','created_date':'2026-01-15T09:30:00.000',"
                "'outlet_id':'outlet-1','outlet_name':'Main Outlet','station_name':'Counter 1',"
                "'business_branch_name':'Riverside','module':null,'expense_id':null,'expense_item':null,"
                "'sale_payments':null,'is_synced':false}")));
        QCOMPARE(m_bo.requestsTo(QStringLiteral("History/Save")).size(), 0);
    }

    // Same layout as the carried rows, with clearActing in place of withTable. It empties the
    // acting and the ordering user before the call, to show whose name the entry falls back to.
    void postedEntries_data()
    {
        QTest::addColumn<Op>("op");
        QTest::addColumn<bool>("clearActing");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("fields");

        // The fields of a posted entry about a bill. Its period is wholly the station's, name
        // included ('Morning'), where several carried entries keep the bill's 'Evening'.
        const QString bill = QStringLiteral(
            "'document_number':'S-0042','customer_id':'cust-7','sale_id':'0b6d3c1e-4f2a-4c55-9a1e-7d2f3b4c5d6e',"
            "'table_name':'T5','url':'sale/0b6d3c1e-4f2a-4c55-9a1e-7d2f3b4c5d6e',"
            "'transaction_date':'2026-01-14T00:00:00.000','amount':10.5,'currency_format':'#,##0.00 $',"
            "'cashier_shift_id':'shift-1','shift_name':'Morning','working_day_id':'day-1'");
        // Puts the snapshot in the single quotes that subset() reads. In the snapshot itself a '^'
        // separates the bill's lines.
        const QString snapshot = QStringLiteral("'sale_products':'") + kBillSnapshot + QLatin1Char('\'');
        // For entries that concern no bill but still belong to the station's current period, such
        // as cash movements.
        const QString current
            = QStringLiteral("'shift_name':'Morning','cashier_shift_id':'shift-1','working_day_id':'day-1'");
        const QString now = QStringLiteral("'transaction_date':'2026-01-15T09:30:00.000'");
        // For entries tied to neither a bill nor a period: the amount is 0.0 and the references
        // are null. These rows combine it with now, since there is no document whose date could be
        // used.
        const QString bare = QStringLiteral(
            "'amount':0.0,'document_number':null,'url':null,'cashier_shift_id':null,'working_day_id':null,"
            "'currency_format':null,'sale_id':null");

        // The print flag picks both the title and the "with" or "without" wording. This row also
        // checks the line snapshot and the payments text.
        QTest::newRow("payment with print")
            << Op::PaymentPrint << false << "Payment Print"
            << "User manager was settle bill with print receipt on Tbl#: T5, Sale#: S-0042, Type: Dine In, Quantity: "
               "3, Amount: 10.50 $, Station: Counter 1"
            << "{" + bill + "," + snapshot + ",'sale_payments':'{}','created_by':'manager'}";
        QTest::newRow("payment without print")
            << Op::PaymentNoPrint << false << "Payment No Print"
            << "User manager was settle bill without print receipt on Tbl#: T5, Sale#: S-0042, Type: Dine In, "
               "Quantity: 3, Amount: 10.50 $, Station: Counter 1"
            << "{" + bill + "}";
        // With nobody acting (a sign-out ends every acting user) an entry names the signed-in user, never nobody.
        QTest::newRow("payment, no acting user")
            << Op::PaymentNoPrint << true << "Payment No Print"
            << "User alice was settle bill without print receipt on Tbl#: T5, Sale#: S-0042, Type: Dine In, "
               "Quantity: 3, Amount: 10.50 $, Station: Counter 1"
            << "{'created_by':'alice'}";
        QTest::newRow("start working day, no acting user")
            << Op::StartDay << true << "Start Working Day"
            << "User alice start working day (#WD-001) in station: Counter 1. Cash Drawer Amount: 150.00 $"
            << "{'created_by':'alice'}";
        // No payments are passed for a cancelled print, so 'sale_payments' stays null while the
        // snapshot of the lines is still recorded.
        QTest::newRow("cancel print bill")
            << Op::CancelPrint << false << "Cancel Print Bill"
            << "User manager was canceled print bill on Sale#: S-0042, Tbl#: T5, Type: Dine In, Quantity: 3, "
               "Amount: 10.50 $, Station: Counter 1"
            << "{" + bill + "," + snapshot + ",'note':'typo','sale_payments':null}";
        // The deletion names carol, not manager, and leaves 'sale_products' null: the entry holds
        // the bill's fields and the reason, but not its lines.
        QTest::newRow("delete bill")
            << Op::Delete << false << "Deleted Sale Order"
            << "User carol was delete bill on Tbl#: T5, Sale #S-0042, type: Dine In, Station: Counter 1, Amount : "
               "10.50 $."
            << "{" + bill + ",'created_by':'carol','note':'walked out','sale_products':null}";
        QTest::newRow("submit to new bill")
            << Op::SubmitCreate << false << "Submit to New Bill"
            << "User manager was created new bill and submit Sale#: S-0042, Tbl#: T5, Type: Dine In, Quantity: 3, "
               "Amount: 10.50 $, Station: Counter 1"
            << "{" + bill + "," + snapshot + "}";
        QTest::newRow("print request bill")
            << Op::PrintRequestBill << false << "Print Request Bill"
            << "User manager was printed request bill on Sale#: S-0042, Tbl#: T5, type: Dine In, quantity: 3, "
               "Amount: 10.50 $, qtation: Counter 1"
            << "{" + bill + "," + snapshot + "}";
        // Everything here comes from the working day model: its date at midnight and not the clock
        // time, its id in both the url and 'working_day_id', and the opening note. The shift
        // fields are null because a day isn't bound to one shift.
        QTest::newRow("start working day")
            << Op::StartDay << false << "Start Working Day"
            << "User manager start working day (#WD-001) in station: Counter 1. Cash Drawer Amount: 150.00 $"
            << "{'created_by':'manager','transaction_date':'2026-01-15T00:00:00.000','document_number':'WD-001',"
               "'amount':150.0,'currency_format':'#,##0.00 $','url':'workingday/wd-9','working_day_id':'wd-9',"
               "'note':'opening','cashier_shift_id':null,'shift_name':null}";
        // The closing entry takes the closing note, which is unset, so the expected text is empty
        // and not 'opening'.
        QTest::newRow("close working day")
            << Op::CloseDay << false << "Close Working Day"
            << "User manager close working day (#WD-001) in station: Counter 1. Cash Drawer Amount: 0.00 $"
            << "{'amount':0.0,'note':''}";
        // The shift fields come from the model being opened, 'cs-3' and 'Night', not from the
        // station's current 'shift-1' and 'Morning'.
        QTest::newRow("start cashier shift")
            << Op::StartShift << false << "Start Cashier Shift"
            << "User cashier start cashier shift (#CS-010) in station: Counter 1, Shift: Night."
            << "{'created_by':'cashier','transaction_date':'2026-01-15T00:00:00.000','document_number':'CS-010',"
               "'url':'cashiershift/cs-3','working_day_id':'wd-9','cashier_shift_id':'cs-3','amount':20.0,"
               "'shift_name':'Night','note':'float'}";
        QTest::newRow("close cashier shift")
            << Op::CloseShift << false << "Close Cashier Shift"
            << "User cashier close cashier shift (#CS-010) in station: Counter 1, Shift: Night."
            << "{'amount':0.0,'note':'short'}";
        // The title is "Add " followed by the transaction type's name, "Cash In", and the sentence
        // repeats it. The sentence gives the clock's time, while transaction_date is the
        // movement's own creation time.
        QTest::newRow("add cash")
            << Op::AddCash << false << "Add Cash In"
            << "User manager Add Cash In on " + kNow + ", Amount: 40,000 R"
            << "{'created_by':'manager','transaction_date':'2026-01-15T09:00:00.000','amount':40000.0,"
               "'currency_format':'#,##0 R','note':'change float','old_amount':0.0,"
                + current + "}";
        QTest::newRow("edit cash") << Op::EditCash << false << "Edit Cash In"
                                   << "User manager Edit Cash In on " + kNow
                + ", Old Amount: 30,000 R, Amount: 40,000 R"
                                   << "{'amount':40000.0,'old_amount':0.0," + current + "}";
        QTest::newRow("add cash, no acting user") << Op::AddCash << true << "Add Cash In"
                                                  << "User alice Add Cash In on " + kNow + ", Amount: 40,000 R"
                                                  << "{'created_by':'alice'}";
        // Here the title is built from the line's title, "Cash Out". The note is the reason passed
        // to the call, because the line model is given none.
        QTest::newRow("delete cash")
            << Op::DeleteCash << false << "Delete Cash Out"
            << "User manager Delete Cash Out on " + kNow + ", Amount: 12.50 $"
            << "{'transaction_date':'2026-01-15T08:00:00.000','amount':12.5,'currency_format':'#,##0.00 $',"
               "'note':'wrong',"
                + current + "}";
        QTest::newRow("open cash drawer") << Op::OpenDrawer << false << "Open Cash Drawer"
                                          << "User manager open cash drawer from station : Counter 1."
                                          << "{'created_by':'manager'," + now + "," + bare + "}";
        // Runs with the acting and ordering users cleared and still expects auditor, so this entry
        // draws its name from neither of them.
        QTest::newRow("view report") << Op::ViewReport << true << "View Report"
                                     << "User auditor view report."
                                     << "{'created_by':'auditor'," + now + "," + bare + "}";
        QTest::newRow("view park item") << Op::ViewPark << false << "View Park Item"
                                        << "User manager view park Item."
                                        << "{" + now + "}";
        QTest::newRow("view park item, no acting user") << Op::ViewPark << true << "View Park Item"
                                                        << "User alice view park Item."
                                                        << "{'created_by':'alice'}";
        QTest::newRow("view closed receipt") << Op::ViewReceipt << false << "View Closed Receipt"
                                             << "User waiter view closed receipt."
                                             << "{" + now + "}";
        // The waiter of the row above is the ordering user. Once that name is empty the signed-in
        // alice takes its place.
        QTest::newRow("view closed receipt, no order user") << Op::ViewReceipt << true << "View Closed Receipt"
                                                            << "User alice view closed receipt."
                                                            << "{'created_by':'alice'}";
        // Unlike the other view entries this one carries the ids of the station's period, yet its
        // shift name stays null.
        QTest::newRow("view cash drawer")
            << Op::ViewCashDrawer << false << "View Cash Drawer"
            << "User cashier view cash drawer"
            << "{'created_by':'cashier','working_day_id':'day-1','cashier_shift_id':'shift-1','amount':0.0,"
               "'shift_name':null,"
                + now + "}";
    }

    // Posted entries reach "History/Save" as the back office received them; the bill keeps none.
    void postedEntries()
    {
        QFETCH(Op, op);
        QFETCH(bool, clearActing);
        QFETCH(QString, title);
        QFETCH(QString, description);
        QFETCH(QString, fields);

        // Must come after init() has filled the names and before the call reads them.
        if (clearActing) {
            App::authUserName.clear();
            App::makeOrderUserName.clear();
        }
        SaleModel bill = fixture::bill();
        run(m_svc, op, bill);
        QVERIFY(bill.get_histories().empty());
        // The post travels to the server while the event loop runs, so the test has to wait for it
        // before reading anything. The check after it makes sure that one action gives one
        // request.
        QVERIFY(fixture::waitForHistories(m_bo, 1));
        QCOMPARE(m_bo.requestsTo(QStringLiteral("History/Save")).size(), 1);

        // The result is dereferenced without a test of its own. That holds because QCOMPARE leaves
        // the function on failure, so this point is reached only with one request recorded.
        const auto request = m_bo.lastRequest(QStringLiteral("History/Save"));
        QCOMPARE(request->methodName, QStringLiteral("POST"));
        const Json entry = request->json();
        QCOMPARE(str(entry["title"]), title);
        QCOMPARE(str(entry["description"]), description);
        CHECK_SUBSET(entry, subset(fields));
        // The fields shared by the posted entries. The line's ids are null in all these rows,
        // including those about a bill.
        CHECK_SUBSET(entry,
            subset(QStringLiteral(
                "{'id':'00000000-0000-0000-0000-000000000000','module':null,'sale_product_id':null,'product_id':null,"
                "'expense_id':null,'outlet_id':'outlet-1','outlet_name':'Main Outlet','station_name':'Counter 1',"
                "'business_branch_name':'Riverside','created_date':'2026-01-15T09:30:00.000','is_synced':false}")));
    }

    // Both cases go through mergeBillAddSaleHistory, which tells them apart by the bills' ids:
    // equal ids mean that one bill changed table, different ids mean that two bills became one.
    void moveAndMerge()
    {
        App::makeOrderUserName = QStringLiteral("waiter");

        // Moved: the bill as it was (table T2) and as it is (T5) share their id.
        SaleModel moved = fixture::bill();
        // A second fixture bill has the same id as the first, which is what makes this a move.
        // Only the table differs, so the sentence can name both T2 and T5.
        SaleModel before = fixture::bill();
        before.table_name = QStringLiteral("T2");
        // The resulting bill comes first, the earlier or absorbed one second. For a move the
        // "Merge Table" text isn't used: the title is "Move Bill", and only the first bill gets an
        // entry.
        m_svc.mergeBillAddSaleHistory(moved, before, QStringLiteral("Merge Table"));
        QCOMPARE(int(moved.get_histories().size()), 1);
        QVERIFY(before.get_histories().empty());
        const Json move = moved.get_histories()[0].toJson();
        QCOMPARE(str(move["title"]), QStringLiteral("Move Bill"));
        QCOMPARE(
            str(move["description"]), QStringLiteral("User waiter was moved bill# S-0042 from Tbl#: T2 to Tbl#: T5"));
        // The numbered list ends each line with a line break. The doubled backslash leaves an
        // escape for the JSON parser to turn into that break, while the plain "\n" in the
        // descriptions below is already one.
        CHECK_SUBSET(move,
            subset(QStringLiteral(
                "{'created_by':'waiter','document_number':'S-0042','shift_name':'Evening','table_name':'T5',"
                "'sale_products':'1- Fried Rice Large Egg\\n2- Iced Tea  \\n'}")));

        // Merged: one entry on each bill, both listing the source's active lines.
        SaleModel target = fixture::bill();
        // Built by hand so that its id, number, table and shift all differ from the target's,
        // which shows which bill each expected value comes from.
        SaleModel source;
        source.id = QStringLiteral("5a5a5a5a-0000-4000-8000-000000000001");
        source.sale_number = QStringLiteral("S-0050");
        source.table_name = QStringLiteral("T9");
        source.shift_name = QStringLiteral("Late");
        SaleProductModel noodle;
        noodle.product_name_en = QStringLiteral("Noodle");
        // A "Normal" portion isn't printed, but the spaces around it stay: the expected text is
        // "1- Noodle" followed by two spaces.
        noodle.portion_name = QStringLiteral("Normal");
        SaleProductModel gone = noodle;
        gone.product_name_en = QStringLiteral("Gone");
        // The deleted line is placed first on purpose. Noodle must still be number 1, so deleted
        // lines have to be skipped before the counting.
        gone.is_deleted = true;
        source.sale_products = std::vector<SaleProductModel> { gone, noodle };
        // The text passed here is used three times: inside the sentence, as the title on the
        // target, and after "Delete as " as the title on the source.
        m_svc.mergeBillAddSaleHistory(target, source, QStringLiteral("Merge Bill"));

        QCOMPARE(int(source.get_histories().size()), 1);
        QCOMPARE(int(target.get_histories().size()), 1);
        const QString sentence = QStringLiteral("User waiter was Merge Bill from Sale#: S-0050 to S-0042");
        const Json onSource = source.get_histories()[0].toJson();
        QCOMPARE(str(onSource["title"]), QStringLiteral("Delete as Merge Bill"));
        QCOMPARE(str(onSource["description"]), sentence);
        // The absorbed bill's entry keeps that bill's own number, shift, id and table, so it can
        // be found under the bill that went away.
        CHECK_SUBSET(onSource,
            subset(QStringLiteral(
                "{'document_number':'S-0050','shift_name':'Late','sale_id':'5a5a5a5a-0000-4000-8000-000000000001',"
                "'table_name':'T9','sale_products':'1- Noodle  \\n'}")));
        // The target's entry joins both numbers as 'S-0050 => S-0042' but keeps the target's id
        // and shift. Its sentence is the source's with the item list added.
        const Json onTarget = target.get_histories()[0].toJson();
        QCOMPARE(str(onTarget["title"]), QStringLiteral("Merge Bill"));
        QCOMPARE(
            str(onTarget["description"]), sentence + QStringLiteral(" \n----------Items----------\n1- Noodle  \n"));
        CHECK_SUBSET(onTarget,
            subset(
                QStringLiteral("{'document_number':'S-0050 => S-0042','shift_name':'Evening',"
                               "'sale_id':'0b6d3c1e-4f2a-4c55-9a1e-7d2f3b4c5d6e','sale_products':'1- Noodle  \\n'}")));
    }

    // An empty actingUser stands for nobody acting, and the sentence must then name alice. The
    // amount is written as "11.0", in the style of plainDecimal(), and not in the currency format.
    void rePrint_data()
    {
        QTest::addColumn<bool>("park");
        QTest::addColumn<QString>("actingUser");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("description");
        QTest::newRow("bill, acting user")
            << false << "manager"
            << "Re-Print Bill"
            << "User manager was reprint bill on " + kNow + ". Amount: 11.0. Sale#: S-0042. Receipt#: New \nNote: lost";
        QTest::newRow("bill, signed-in user")
            << false << ""
            << "Re-Print Bill"
            << "User alice was reprint bill on " + kNow + ". Amount: 11.0. Sale#: S-0042. Receipt#: New \nNote: lost";
        QTest::newRow("park item") << true << ""
                                   << "Re-Print Park Item"
                                   << "User alice was re-print park item on " + kNow
                + ". Amount: 11.0. Sale#: S-0042. Receipt#: New \nNote: lost";
    }

    // A re-print names the bill's own period, no customer, and leaves no acting user behind.
    void rePrint()
    {
        QFETCH(bool, park);
        QFETCH(QString, actingUser);
        QFETCH(QString, title);
        QFETCH(QString, description);

        App::authUserName = actingUser;
        SaleModel bill = fixture::bill();
        // The lines come to 11.50 before the bill's discount: 10.00 for the rice and 1.50 for the
        // tea. Taking off 0.50 instead of the fixture's 1.00 gives 11.00.
        bill.sale_discount_value = 0.5; // total 11
        if (park)
            m_svc.rePrintParkSaveHistory(QStringLiteral("lost"), bill);
        else
            m_svc.rePrintBillSaveHistory(QStringLiteral("lost"), bill);
        // Read before the wait, so the acting user must be cleared by the call itself and not once
        // the post is answered.
        QCOMPARE(App::authUserName, QString());
        QVERIFY(fixture::waitForHistories(m_bo, 1));
        const Json entry = lastHistory();
        QCOMPARE(str(entry["title"]), title);
        QCOMPARE(str(entry["description"]), description);
        // Re-prints use 'bill-day', 'bill-shift' and 'Evening' from the bill, where the payment
        // and print entries above use the station's period.
        CHECK_SUBSET(entry,
            subset(QStringLiteral("{'customer_id':null,'working_day_id':'bill-day','cashier_shift_id':'bill-shift',"
                                  "'shift_name':'Evening','note':'lost','amount':11.0,'document_number':'S-0042'}")));
    }

    // The text must show the double as it is: at least one decimal (12 becomes "12.0"), no
    // exponent (1e7 becomes "10000000.0") and no rounding, so 0.1 + 0.2 keeps its seventeen
    // digits.
    void plainDecimal_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 12.0 << "12.0";
        QTest::newRow("half") << 10.5 << "10.5";
        QTest::newRow("tenth") << 0.1 << "0.1";
        QTest::newRow("sum error kept") << (0.1 + 0.2) << "0.30000000000000004";
        QTest::newRow("large whole, no exponent") << 1e7 << "10000000.0";
        QTest::newRow("negative") << -3.0 << "-3.0";
        QTest::newRow("zero") << 0.0 << "0.0";
    }
    void plainDecimal()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(HistoryService::plainDecimal(value), text);
    }

    // A bill post found after its answer was lost names who made it (kept with the post) in each entry its steps
    // write, whoever acts by then; it leaves the acting user as it is.
    void aBillPostsEntriesNameItsMaker_data()
    {
        // Each string serves as the row's name, as the choice of call and as the expected title. A
        // misspelled one matches no branch, nothing is posted and the wait fails.
        QTest::addColumn<QString>("entry");
        for (const char *entry : { "Payment Print", "Cancel Print Bill", "Submit to New Bill", "Print Request Bill",
                 "Re-Print Park Item", "Submit Order" })
            QTest::newRow(entry) << QString::fromLatin1(entry);
    }
    void aBillPostsEntriesNameItsMaker()
    {
        QFETCH(QString, entry);
        // The acting user, the ordering user and the maker all have different names, so an entry
        // that ignores the maker shows whose name it took instead.
        App::authUserName = QStringLiteral("manager");
        App::makeOrderUserName = QStringLiteral("waiter");
        const QString maker = QStringLiteral("dara");
        SaleModel bill = fixture::bill();
        if (entry == u"Payment Print")
            m_svc.paymentSaveHistory(true, bill, QStringLiteral("{}"), maker);
        else if (entry == u"Cancel Print Bill")
            m_svc.cancelPrintBillSaveHistory(QStringLiteral("typo"), bill, maker);
        else if (entry == u"Submit to New Bill")
            m_svc.submitCreateBillSaveHistory(bill, maker);
        else if (entry == u"Print Request Bill")
            m_svc.printRequestSaveHistory(bill, maker);
        else if (entry == u"Re-Print Park Item")
            m_svc.rePrintParkSaveHistory(QString(), bill, maker);
        // Declared outside the if so that the task object is still held while the test waits for
        // its post. It stays empty for the other entries, whose calls return no task.
        std::optional<QCoro::Task<void>> submitting;
        if (entry == u"Submit Order")
            submitting.emplace(m_svc.submitOrderSaveHistory(bill, maker));
        QVERIFY(fixture::waitForHistories(m_bo, 1));
        const Json posted = lastHistory();
        QCOMPARE(str(posted["title"]), entry);
        QVERIFY2(str(posted["description"]).startsWith(QStringLiteral("User dara ")),
            qPrintable(str(posted["description"])));
        QCOMPARE(str(posted["created_by"]), maker);
        // With a maker given, even the re-print must leave the acting user alone, although without
        // one it clears it, as rePrint() checks.
        QCOMPARE(App::authUserName, QStringLiteral("manager"));
        QCOMPARE(App::makeOrderUserName, QStringLiteral("waiter"));
    }

    // The sentence is composed at the call; 200 ms later the entry takes the bill's own period.
    void submitOrderWaitsAndUsesTheBillsPeriod()
    {
        SaleModel bill = fixture::bill();
        // The clock is shared by the whole run, so the sleeps are counted from here and not from
        // zero.
        const int sleepsBefore = m_clock.sleeps();
        // The coroutine runs up to its first wait inside this call, which is why the next line can
        // already see one more sleep. The task is kept in a variable while the post is awaited.
        auto task = m_svc.submitOrderSaveHistory(bill);
        QCOMPARE(m_clock.sleeps(), sleepsBefore + 1);
        QVERIFY(fixture::waitForHistories(m_bo, 1));
        const Json entry = lastHistory();
        QCOMPARE(str(entry["title"]), QStringLiteral("Submit Order"));
        QCOMPARE(str(entry["description"]),
            QStringLiteral("User waiter submit order on Tbl#: T5, Sale#: S-0042, Type: Dine In , Quantity: 3, "
                           "Bill Amount: 10.50 $, Station: Counter 1"));
        // The period is the bill's own, 'bill-day' and 'bill-shift', unlike the other posted bill
        // entries. The amount and the snapshot still describe the same 10.50 bill.
        CHECK_SUBSET(entry,
            subset(QStringLiteral("{'created_by':'waiter','working_day_id':'bill-day',"
                                  "'cashier_shift_id':'bill-shift','shift_name':'Evening',"
                                  "'amount':10.5,'document_number':'S-0042','sale_products':'")
                + kBillSnapshot + QStringLiteral("'}")));
    }
};

// The moc include after this line is needed because a Q_OBJECT class is defined in a .cpp file;
// without it the class has no meta-object code to link.
ORLIX_REGISTER_TEST(TstHistoryService)
#include "tst_history_service.moc"
