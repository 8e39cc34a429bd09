// The bill's header against the back office: a new table and its price rules, the guest cover keypad,
// the bill note, the change of sale type (with the table it may ask for), the refusals before a merge or a
// split and what they open, the phone layout's own entries, and the next submit carrying all of it.

#include "core/app/registry.h"
#include "core/controllers/note_controllers/note_controller.h"
#include "core/controllers/sale_controllers/sale_bill_header_routes.h"
#include "core/controllers/sale_controllers/sale_change_sale_type_controller.h"
#include "core/controllers/sale_controllers/sale_payment_routes.h"
#include "core/controllers/table_plan_controllers/table_plan_routes.h"
#include "core/languages/language.h"
#include "guarded_fixture.h"
#include "models/test_registry.h"

using namespace guarded_fixture;

namespace {

// Id for bills that a test adds to the back office itself. Where two are needed, the second is
// made by replacing each f with an e, which gives 5b0000ee-0000-4000-8000-0000000000ee.
const QString kOtherId = QStringLiteral("5b0000ff-0000-4000-8000-0000000000ff");

// The chooser's report of a tapped table and its open bills.
QVariantMap picked(const TableModel &table, const std::vector<SaleModel> &sales = {})
{
    // The table and the bills travel as JSON text inside the map, and the sale controller parses
    // them. Without bills the list is empty, as for a table nobody sits at.
    QVariantMap v;
    v.insert(sale_select_table_dialog::selectedTable, json::dump(table.toJson()));
    v.insert(sale_select_table_dialog::selectedSales, json::listToText(sales));
    return v;
}

// Sets just the id, which is enough where a test counts bills or looks for one by its id.
SaleModel billWithId(const QString &id)
{
    SaleModel s;
    s.id = id;
    return s;
}

SaleTypeModel saleTypeOf(const QString &name, std::optional<bool> usesTables)
{
    SaleTypeModel t;
    // The remainder plus 10 lies between 10 and 99, so two digits are always added and the last
    // group gets its twelve characters. A hash of 137, for example, gives 47 + 10 = 57.
    t.id = QStringLiteral("5e0000ff-0000-4000-8000-0000000000") + QString::number(qHash(name) % 90 + 10);
    t.sale_type_name = name;
    t.is_order_use_table = usesTables;
    t.sort_order = 9;
    return t;
}

// A dialog that was not opened or an argument that is missing gives a default-constructed F
// instead of a crash on the null pointer. An empty callback must not be called, so most tests
// check the dialog first.
template <class F> F callbackOf(const FakeUi::Opened *o, const QString &arg)
{
    return o ? o->args.value(arg).value<F>() : F {};
}

} // namespace

// The slots work on one station that init opens and cleanup closes for each test and data row. The
// dialogs are not drawn: a test reads the arguments the fake UI recorded and calls the callbacks
// in them.
class TstSaleBillHeader : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { setupLocator(); }
    void init()
    {
        QVERIFY(s.open());
        Language::setCurrent(QStringLiteral("en"));
        // The station's own rule, which a table without a rule falls back to. The price rule rows
        // count on it being 1.
        App::priceRuleId = 1;
        // Empties the request log, so that a later lastRequest finds reads made by the test and
        // not those from opening the bill. Two tests rely on it to show that no read was made.
        s.station->bo->clear();
    }
    void cleanup() { s.close(); }

    // --- table

    void aNewTableSetsThePriceRules_data()
    {
        // defaultRule is what the table or the station gives, and rule is what prices are taken
        // from in the end. A menuRule of 0 stands for a menu without a rule.
        QTest::addColumn<std::optional<int>>("tableRule");
        QTest::addColumn<int>("menuRule");
        QTest::addColumn<int>("defaultRule");
        QTest::addColumn<int>("rule");
        QTest::newRow("table without a rule: the station's") << std::optional<int>() << 0 << 1 << 1;
        QTest::newRow("table with its own rule") << std::optional<int>(2) << 0 << 2 << 2;
        // The menu's rule wins for the prices but does not touch the default: the default stays at
        // the station's 1 while the rule in force becomes 2.
        QTest::newRow("the grid's menu has a rule") << std::optional<int>() << 2 << 1 << 2;
    }
    void aNewTableSetsThePriceRules()
    {
        QFETCH(std::optional<int>, tableRule);
        QFETCH(int, menuRule);
        QFETCH(int, defaultRule);
        QFETCH(int, rule);
        // The rule goes on the menu now shown in the grid, as that is the one whose rule takes
        // part in the choice.
        for (MenuModel &m : s.c->menus.raw()) {
            if (m.id == s.c->currentMenuId)
                m.price_rule_id = menuRule;
        }
        s.c->priceRuleId = 7; // whatever held before
        TableModel t4 = tableNamed(QStringLiteral("T4"));
        // The rule is changed on the test's copy and reaches the controller through the JSON of
        // the pick, so the station's own table list need not be touched.
        t4.price_rule_id = tableRule;

        s.c->onChangeTablePressed();
        const FakeUi::Opened *chooser = s.ui().lastOpened(sale_select_table_dialog::name);
        QVERIFY(chooser);
        QCOMPARE(chooser->args.value(sale_select_table_dialog::argTitle).toString(), translate("change_table"));
        // The chooser serves changing and merging alike, and the two flags tell it which locked
        // tables it may offer. Just one of them may be set here.
        QVERIFY(chooser->args.value(sale_select_table_dialog::argIsChangeLockTable).toBool());
        QVERIFY(!chooser->args.value(sale_select_table_dialog::argIsMergeLockTable).toBool());
        // The chooser is handed the bill's present table, T1, before the new one is known.
        QCOMPARE(TableModel::fromJson(json::parse(chooser->args.value(sale_select_table_dialog::argTable).toString()))
                     .table_name,
            std::optional<QString>(QStringLiteral("T1")));

        callbackOf<UiValueCallback>(chooser, sale_select_table_dialog::argOnSelected)(picked(t4));
        // The callback returns before the change is done, since the controller still reads from
        // the back office. The checks below need the finished state.
        QVERIFY(QTest::qWaitFor([&] { return !s.c->isLoading(); }, 10000));
        QCOMPARE(s.c->defaultPriceRuleId, defaultRule);
        QCOMPARE(s.c->priceRuleId(), rule);
        QCOMPARE(s.c->table().id, std::optional<int>(4));
        QCOMPARE(s.c->oldTable().id, std::optional<int>(1)); // the kitchen compares with it at the save
        const SaleModel &bill = s.c->sale();
        QCOMPARE(bill.table_id, std::optional<int>(4));
        QCOMPARE(bill.table_name, std::optional<QString>(QStringLiteral("T4")));
        QCOMPARE(bill.table_group_name, t4.table_group_name);
        QVERIFY(!s.ui().isDialogOpen());
        // The count is of the new table's open bills.
        const auto read = s.station->bo->lastRequest(QStringLiteral("sale"));
        // The filter must name table 4. A read for the old table would count the bills of T1.
        QVERIFY(read && read->query.contains(QStringLiteral("table_id eq 4")));
        QCOMPARE(s.c->totalBill(), 0);
    }

    // --- guests

    void theGuestCoverKeypad_data()
    {
        QTest::addColumn<QStringList>("keys"); // "C" clears, "X" cancels
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("guests");
        QTest::addColumn<bool>("recorded");
        QTest::newRow("the first key replaces") << QStringList { "3" } << "3" << 3 << true;
        QTest::newRow("later keys append") << QStringList { "3", "0" } << "30" << 30 << true;
        // The fifth key is ignored, not moved in: 1, 2, 3, 4, 5 leaves 1234.
        QTest::newRow("four digits at most") << QStringList { "1", "2", "3", "4", "5" } << "1234" << 1234 << true;
        // Clearing leaves empty text in the field but the number 0 on the bill. That is a change
        // from 12, so it is recorded.
        QTest::newRow("cleared") << QStringList { "4", "C" } << "" << 0 << true;
        QTest::newRow("unchanged") << QStringList {} << "12" << 12 << false;
        // The 1 replaces the old 12 and the 2 is appended, giving 12 again. The new value is
        // compared with the old one, so keys that lead back to it leave no history.
        QTest::newRow("typed again") << QStringList { "1", "2" } << "12" << 12 << false;
        QTest::newRow("cancelled") << QStringList { "5", "X" } << "12" << 12 << false;
    }
    void theGuestCoverKeypad()
    {
        QFETCH(QStringList, keys);
        QFETCH(QString, text);
        QFETCH(int, guests);
        QFETCH(bool, recorded);
        // The count is held twice, as text for the keypad and as a number on the bill. Both start
        // at 12 so that an unchanged entry really is unchanged.
        s.c->guestCover = QStringLiteral("12");
        s.c->sale.raw().guest_cover = 12;
        const size_t histories = s.c->sale().get_histories().size();

        run(s.c->onChangeGuestCoverPressed());
        const FakeUi::Opened *pad = s.ui().lastOpened(guest_cover_dialog::name);
        QVERIFY(pad);
        QCOMPARE(pad->args.value(guest_cover_dialog::argText).toString(), QStringLiteral("12"));
        // The pad is given a function to read its text from, so the same source shows the text
        // after each key.
        const auto source = callbackOf<std::function<QString()>>(pad, guest_cover_dialog::argTextSource);
        bool cancelled = false;
        for (const QString &k : keys) {
            if (k == QStringLiteral("C"))
                callbackOf<UiCallback>(pad, guest_cover_dialog::argOnClear)();
            else if (k == QStringLiteral("X"))
                cancelled = true;
            else
                callbackOf<UiValueCallback>(pad, guest_cover_dialog::argOnKey)(k);
        }
        // After a cancel the text column holds the value that comes back, 12, while the pad itself
        // still shows the 5. The pad's text is therefore compared for accepted entries only.
        if (!cancelled)
            QCOMPARE(source(), text);
        callbackOf<UiCallback>(pad, cancelled ? guest_cover_dialog::argOnCancel : guest_cover_dialog::argOnAccept)();

        QVERIFY(!s.ui().isDialogOpen());
        // With a cancel both the text and the bill return to 12. With accept they take the typed
        // value.
        QCOMPARE(s.c->guestCover(), text);
        QCOMPARE(s.c->sale().guest_cover, std::optional<int>(guests));
        QCOMPARE(s.c->sale().get_histories().size(), histories + (recorded ? 1 : 0));
        if (recorded) {
            QCOMPARE(lastHistory(s.c)->title, std::optional<QString>(QStringLiteral("Change Guest Cover")));
            // The option's title follows.
            for (const SaleMoreOptionModel &o : s.c->moreOptions()) {
                if (o.key == QStringLiteral("guestCover"))
                    QCOMPARE(o.title,
                        translate("guest_cover") + u' '
                            + (guests ? QStringLiteral(": ") + QString::number(guests) : QString()));
            }
        }
    }

    void aPrintedBillKeepsItsGuests()
    {
        // The flag of a printed bill is enough to refuse the change, and the refusal has to come
        // before the keypad opens.
        s.c->sale.raw().is_print_invoice = true;
        run(s.c->onChangeGuestCoverPressed());
        QVERIFY(!s.ui().lastOpened(guest_cover_dialog::name));
        QCOMPARE(s.ui().lastSnackbar().title, translate("guest_cover"));
        QCOMPARE(s.ui().lastSnackbar().message, translate("please_cancel_print_bill"));
    }

    // --- note

    void theBillNoteIsPickedAndRemoved()
    {
        s.c->sale.raw().sale_note = QStringLiteral("window seat");
        s.c->_onSaleNotePressed();
        const FakeUi::Opened *picker = s.ui().lastOpened(note_screen::route);
        QVERIFY(picker);
        QCOMPARE(picker->args.value(note_screen::argCategoryNoteId).toInt(), 1);
        // The present note goes along as text, so the note screen can start from it.
        QCOMPARE(picker->args.value(note_screen::argNoteText).toString(), QStringLiteral("window seat"));
        QCOMPARE(picker->args.value(note_screen::argProductId).toInt(), 0);
        QVERIFY(picker->args.value(note_screen::argIsRequired).toBool());
        // Registered here in place of the real note screen, so that the check below can show
        // accept taking it out of the registry again.
        Registry::instance().put<NoteController>();
        callbackOf<UiValueCallback>(picker, note_screen::argOnAccept)(QStringLiteral("birthday,no nuts"));
        // The note is set some time after the callback has returned, so the test waits for it
        // instead of reading it at once.
        QVERIFY(QTest::qWaitFor([&] { return s.c->sale().sale_note == QStringLiteral("birthday,no nuts"); }, 5000));
        QCOMPARE(s.ui().currentRoute(), sale_routes::saleScreen);
        QVERIFY(!Registry::instance().isRegistered<NoteController>());

        // Removing asks nothing, and a printed bill does not refuse it.
        s.c->sale.raw().is_print_invoice = true;
        s.c->onRemoveSaleNotePressed();
        // A removed note is empty text and not a missing value. Comparing it with an unset
        // optional would fail.
        QCOMPARE(s.c->sale().sale_note, std::optional<QString>(QString()));
        QVERIFY(s.ui().snackbars.isEmpty());
    }

    // --- sale type

    void theSaleTypeDialogMarksTheBillsTypeOnCopies()
    {
        // Reads the marks in list order, so the two lists can be compared place by place before
        // and after the dialog has worked.
        const auto marksOfReference = [] {
            QList<bool> marks;
            for (const SaleTypeModel &st : App::saleTypeList)
                marks << st.is_selected;
            return marks;
        };
        // The table plan marks its dining option in the reference list; the dialog leaves that alone.
        const QList<bool> before = marksOfReference();
        auto *t = Registry::instance().put<SaleChangeSaleTypeController>();
        QVERIFY(!t->isLoading());
        QCOMPARE(t->saleTypes().size(), App::saleTypeList.size());
        QStringList marked;
        for (const SaleTypeModel &st : t->saleTypes()) {
            if (st.is_selected)
                marked << *st.sale_type_name;
        }
        // Just one type may be marked, the one whose name is the bill's sale type.
        QCOMPARE(marked, QStringList { QStringLiteral("Dine in") });
        QCOMPARE(marksOfReference(), before);
        // Exact names only: another spelling marks nothing.
        Registry::instance().remove<SaleChangeSaleTypeController>();
        s.c->sale.raw().sale_type = QStringLiteral("dine in");
        t = Registry::instance().put<SaleChangeSaleTypeController>();
        for (const SaleTypeModel &st : t->saleTypes())
            QVERIFY(!st.is_selected);
        Registry::instance().remove<SaleChangeSaleTypeController>();
    }

    // Picking the type the bill already has closes the dialog and rebuilds the options, but
    // neither counts the bills again nor asks the back office.
    void theSameSaleTypeChangesNothingButTheOptions()
    {
        s.c->onSaleTypePressed();
        QVERIFY(s.ui().lastOpened(sale_change_sale_type_dialog::name));
        auto *t = Registry::instance().put<SaleChangeSaleTypeController>();
        // Emptied first, so that a filled list afterwards can only come from the press.
        s.c->moreOptions = std::vector<SaleMoreOptionModel> {};
        const int bills = s.c->totalBill();
        run(t->onSaleTypePressed(saleTypeNamed(QStringLiteral("Dine in"))));
        QVERIFY(!s.ui().isDialogOpen());
        QVERIFY(!s.c->moreOptions().empty());
        QCOMPARE(s.c->totalBill(), bills);
        QVERIFY(!s.station->bo->lastRequest(QStringLiteral("sale")));
        Registry::instance().remove<SaleChangeSaleTypeController>();
    }

    // A type without tables counts every open bill of that type in the outlet, plus one.
    void aTypeWithoutTablesCountsTheOutletsBills()
    {
        const SaleTypeModel takeAway = saleTypeOf(QStringLiteral("Take Away"), false);
        App::saleTypeList.push_back(takeAway);
        Json other = s.station->storedBill(kTakeawayBill);
        other["id"] = kOtherId.toStdString();
        // Written in capitals on purpose. The bill is counted just when the filter ignores case,
        // as the type itself is spelled "Take Away".
        other["sale_type"] = "TAKE AWAY";
        s.station->bo->collection(QStringLiteral("Sale")).push_back(other);

        s.c->onSaleTypePressed();
        auto *t = Registry::instance().put<SaleChangeSaleTypeController>();
        run(t->onSaleTypePressed(takeAway));
        const auto read = s.station->bo->lastRequest(QStringLiteral("sale"));
        QVERIFY(read);
        // The name goes into the filter in lower case and is compared with the lower-cased column.
        // The filter must not name a table, as the count covers the whole outlet.
        QVERIFY(read->query.contains(QStringLiteral("tolower(sale_type) eq 'take away'")));
        QVERIFY(!read->query.contains(QStringLiteral("table_id eq")));
        // One stored bill of this type plus the one on the screen makes 2.
        QCOMPARE(s.c->totalBill(), 2);
        QCOMPARE(s.c->sale().sale_type, std::optional<QString>(QStringLiteral("Take Away")));
        QCOMPARE(s.c->saleType().sale_type_name, takeAway.sale_type_name);
        QCOMPARE(s.c->sale().table_id, std::optional<int>(1)); // the table stays
        QVERIFY(!s.ui().isDialogOpen());
        QVERIFY(!t->isLoading());
        Registry::instance().remove<SaleChangeSaleTypeController>();

        // A failed read counts as no bills.
        s.station->bo->failNext(QStringLiteral("sale"), BackOffice::Fault::withStatus(500));
        t = Registry::instance().put<SaleChangeSaleTypeController>();
        run(t->onSaleTypePressed(saleTypeNamed(QStringLiteral("Delivery"))));
        // The read fails, so it counts 0, and the added one makes the total 1. The change of type
        // goes through without a usable answer from the back office.
        QCOMPARE(s.c->totalBill(), 1);
        Registry::instance().remove<SaleChangeSaleTypeController>();
    }

    // A type with tables on a bill with a table keeps it and counts that type's bills on it.
    void aTypeWithTablesCountsTheTablesBills()
    {
        const SaleTypeModel terrace = saleTypeOf(QStringLiteral("Terrace"), true);
        App::saleTypeList.push_back(terrace);
        // Two bills of the new type on tables 1 and 2. The second is there to show that bills on
        // other tables are left out of the count.
        for (const auto &[id, table] :
            { std::pair { kOtherId, 1 }, std::pair { QString(kOtherId).replace(u'f', u'e'), 2 } }) {
            Json b = s.station->storedBill(kHeldBill);
            b["id"] = id.toStdString();
            b["sale_type"] = "Terrace";
            b["table_id"] = table;
            s.station->bo->collection(QStringLiteral("Sale")).push_back(b);
        }
        auto *t = Registry::instance().put<SaleChangeSaleTypeController>();
        run(t->onSaleTypePressed(terrace));
        // Just the added bill on table 1 is counted. Unlike for a type without tables, no one is
        // added on top.
        QCOMPARE(s.c->totalBill(), 1);
        QCOMPARE(s.c->sale().sale_type, std::optional<QString>(QStringLiteral("Terrace")));
        QCOMPARE(s.c->table().id, std::optional<int>(1));
        Registry::instance().remove<SaleChangeSaleTypeController>();
    }

    // A type with tables on a bill without one asks for the table first; the pick sets both.
    void aTypeWithTablesOnABillWithoutOneAsksForATable()
    {
        // The bill that init opened already has a table, so its station is closed and a new one is
        // started by hand. An empty id, an empty table and the type Takeaway open a new bill
        // without a table.
        s.close();
        s.station = std::make_unique<SaleStation>();
        QVERIFY(s.station->startSale(QStringLiteral("admin")));
        s.c = s.station->openSale(uuid::kEmpty, TableModel {}, saleTypeNamed(QStringLiteral("Takeaway")));
        QVERIFY(s.c);
        s.station->fakeUi().finishSnackbars();
        s.station->bo->clear();

        s.c->onSaleTypePressed();
        auto *t = Registry::instance().put<SaleChangeSaleTypeController>();
        run(t->onSaleTypePressed(saleTypeNamed(QStringLiteral("Dine in"))));
        const FakeUi::Opened *chooser = s.ui().lastOpened(sale_select_table_dialog::name);
        QVERIFY(chooser);
        QCOMPARE(chooser->args.value(sale_select_table_dialog::argTitle).toString(), translate("choose_a_table"));
        // The bill has no table yet, so the chooser receives one without an id instead of a table
        // to change from.
        QVERIFY(TableModel::fromJson(json::parse(chooser->args.value(sale_select_table_dialog::argTable).toString())).id
            == std::nullopt);
        // Nothing changes until a table is picked.
        QCOMPARE(s.c->sale().sale_type, std::optional<QString>(QStringLiteral("Takeaway")));
        QVERIFY(!s.station->bo->lastRequest(QStringLiteral("sale")));

        const TableModel t2 = tableNamed(QStringLiteral("T2"));
        // The pick closes the sale type dialog too, and its controller may be deleted along with
        // it. The guarded pointer turns null then, so the clean-up at the end of the test does not
        // reach for an object that is gone.
        QPointer<SaleChangeSaleTypeController> guard(t);
        callbackOf<UiValueCallback>(chooser, sale_select_table_dialog::argOnSelected)(
            picked(t2, { billWithId(kPrintedBill) }));
        QVERIFY(!s.ui().isDialogOpen()); // the chooser and the sale-type dialog
        QCOMPARE(s.c->table().id, t2.id);
        // The old table is set to the picked one as well, so that the first choice of a table does
        // not look like a move. After a change of table it stays the earlier one.
        QCOMPARE(s.c->oldTable().id, t2.id);
        QCOMPARE(s.c->sale().table_id, t2.id);
        QCOMPARE(s.c->sale().table_name, std::optional<QString>(QStringLiteral("T2")));
        QCOMPARE(s.c->sale().sale_type, std::optional<QString>(QStringLiteral("Dine in")));
        QCOMPARE(s.c->saleType().sale_type_name, std::optional<QString>(QStringLiteral("Dine in")));
        // The table brought one open bill with it and the new bill is added: 1 + 1 = 2.
        QCOMPARE(s.c->totalBill(), 2);
        if (guard)
            Registry::instance().remove<SaleChangeSaleTypeController>();
    }

    // --- merge and split

    void mergesAndSplitsAreRefusedFirst_data()
    {
        // state says how the bill is prepared and op which entry is pressed. title and message are
        // translation keys, not the texts themselves.
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::newRow("merge table, no lines") << "empty"
                                               << "mergeTable"
                                               << "merge_tables"
                                               << "you_cannot_merge_table_with_empty_sale_product";
        QTest::newRow("merge bill, no lines") << "empty"
                                              << "mergeBill"
                                              << "merge_bills"
                                              << "you_cannot_merge_bill_with_empty_sale_product";
        QTest::newRow("split, no lines") << "empty"
                                         << "splitBill"
                                         << "split_bills"
                                         << "sale_product_cannot_empty";
        // A split needs a line that is not voided, while a merge also goes ahead on voided lines.
        // That is why this row has no counterpart for the merges.
        QTest::newRow("split, only voided lines") << "voided"
                                                  << "splitBill"
                                                  << "split_bills"
                                                  << "sale_product_cannot_empty";
        QTest::newRow("split, a line not yet saved") << "unsaved line"
                                                     << "splitBill"
                                                     << "split_bills"
                                                     << "please_submit_your_order";
        // A merge that is not yet submitted blocks the next one. The message is the same as for an
        // unsaved line, since in both cases the order has to be submitted first.
        QTest::newRow("merge table, merge pending") << "merging"
                                                    << "mergeTable"
                                                    << "merge_tables"
                                                    << "please_submit_your_order";
        QTest::newRow("merge bill, merge pending") << "merging"
                                                   << "mergeBill"
                                                   << "merge_bills"
                                                   << "please_submit_your_order";
    }
    void mergesAndSplitsAreRefusedFirst()
    {
        QFETCH(QString, state);
        QFETCH(QString, op);
        QFETCH(QString, title);
        QFETCH(QString, message);
        auto &lines = linesOf(s.c);
        if (state == QStringLiteral("empty"))
            lines.clear();
        if (state == QStringLiteral("voided")) {
            for (SaleProductModel &l : lines)
                l.is_deleted = true;
        }
        if (state == QStringLiteral("unsaved line"))
            addLine(s.c, line(101));
        // A bill set as mergeSale is what marks a merge as pending, and its id is all this test
        // fills in.
        if (state == QStringLiteral("merging"))
            s.c->mergeSale = billWithId(kHeldBill);
        // The lines were changed in place, past the setter, so the refresh announces the change
        // before the entry is pressed.
        s.c->sale.refresh();
        open(op);
        QCOMPARE(s.ui().lastSnackbar().title, translate(title));
        QCOMPARE(s.ui().lastSnackbar().message, translate(message));
        // The snackbar alone would not show that the flow stopped. No dialog or screen may have
        // been opened either.
        QVERIFY(s.ui().opened.isEmpty());
    }

    void mergesAndSplitsOpenTheirScreens()
    {
        // Voided lines still count for a merge.
        for (SaleProductModel &l : linesOf(s.c))
            l.is_deleted = true;
        open(QStringLiteral("mergeBill"));
        const FakeUi::Opened *bills = s.ui().lastOpened(sale_merge_bill_dialog::name);
        QVERIFY(bills);
        QCOMPARE(bills->args.value(sale_merge_bill_dialog::argTitle).toString(), translate("bill_list"));
        s.ui().closeDialog();

        open(QStringLiteral("mergeTable"));
        const FakeUi::Opened *chooser = s.ui().lastOpened(sale_select_table_dialog::name);
        QVERIFY(chooser);
        QCOMPARE(chooser->args.value(sale_select_table_dialog::argTitle).toString(), translate("merge_tables"));
        QVERIFY(chooser->args.value(sale_select_table_dialog::argIsMergeLockTable).toBool());
        QVERIFY(!chooser->args.value(sale_select_table_dialog::argIsChangeLockTable).toBool());
        const auto onSelected = callbackOf<UiValueCallback>(chooser, sale_select_table_dialog::argOnSelected);
        const TableModel t1 = tableNamed(QStringLiteral("T1"));
        // The same callback is called twice, once with this bill among the table's bills and once
        // without. The list holds two bills and then one, and argIsCurrentSale must follow from
        // whether this bill is among them.
        for (const bool withThisBill : { true, false }) {
            std::vector<SaleModel> sales { billWithId(kHeldBill) };
            if (withThisBill)
                sales.push_back(billWithId(kOpenBill));
            onSelected(picked(t1, sales));
            const FakeUi::Opened *merge = s.ui().lastOpened(sale_merge_table_dialog::name);
            QVERIFY(merge);
            QCOMPARE(merge->args.value(sale_merge_table_dialog::argTitle).toString(), translate("bill_list"));
            QCOMPARE(merge->args.value(sale_merge_table_dialog::argIsCurrentSale).toBool(), withThisBill);
            QCOMPARE(json::parse(merge->args.value(sale_merge_table_dialog::argSales).toString()).size(), sales.size());
            QCOMPARE(merge->args.value(sale_merge_table_dialog::argTable).toString(), json::dump(t1.toJson()));
            s.ui().closeDialog(); // the chooser stays under it
        }
        s.ui().closeDialog();

        // A split needs lines that are not voided, all saved.
        linesOf(s.c)[0].is_deleted = false;
        open(QStringLiteral("splitBill"));
        QCOMPARE(s.ui().currentRoute(), sale_split_bill_screen::route);
    }

    // --- phone

    void aTapOnAPhoneLineSelectsItAndOpensItsActions()
    {
        // The handlers are given the address of a line inside the bill and find its position from
        // it, here 1. The pointer holds good only as long as the list of lines is not changed.
        const SaleProductModel *second = &linesOf(s.c)[1];
        s.c->onSmallScreenSaleItemPressed(second);
        s.c->onSmallScreenMenuOptionPressed(second);
        QCOMPARE(s.c->selectedSaleProductIndex(), 1);
        QVERIFY(s.ui().isBottomSheetOpen());
        QVERIFY(s.ui().lastOpened(sale_order_item_option_sheet::name));
    }

    void thePhonePaymentChecksInOrder_data()
    {
        // Each row drops the state that won in the row before. With all three present the negative
        // amount is reported, and without it the check-out, so the rows fix the order of the
        // checks.
        QTest::addColumn<QStringList>("states");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::newRow("negative first") << QStringList { "negative", "check-in", "parked" } << "payment"
                                        << "you_cannot_proccess_payment_on_amount_less_than_zero";
        QTest::newRow("then the check-out") << QStringList { "check-in", "parked" } << "payment"
                                            << "please_check_out";
        // The message is made of two keys, "require" and "customer", which are translated one by
        // one.
        QTest::newRow("then a parked line without customer") << QStringList { "parked" } << "require"
                                                             << "require customer";
        QTest::newRow("paid from the page") << QStringList {} << ""
                                            << "";
    }
    void thePhonePaymentChecksInOrder()
    {
        QFETCH(QStringList, states);
        QFETCH(QString, title);
        QFETCH(QString, message);
        SaleModel &bill = s.c->sale.raw();
        // A customer and lines that are not parked are the starting point, so that a row meets
        // just the refusals it asks for.
        bill.customer_id = QStringLiteral("c0000001-0000-4000-8000-000000000001");
        for (SaleProductModel &l : bill.get_sale_products())
            l.is_park = false;
        // A coupon is held to its bill: a line priced below 0 takes the bill below 0.
        if (states.contains(QStringLiteral("negative")))
            bill.get_sale_products()[0].price = -10000.0;
        if (states.contains(QStringLiteral("check-in"))) {
            // The check-out is asked for when the feature is on, the table requires a check-in and
            // the bill is not checked out. All three are set here.
            setFeature(QStringLiteral("CHIO"), true);
            TableModel t = s.c->table();
            t.require_check_in = true;
            s.c->table = t;
            bill.is_checked_out = false;
        }
        if (states.contains(QStringLiteral("parked"))) {
            // A parked line is refused just when the customer is missing, so the customer set
            // above is taken off again.
            bill.customer_id.reset();
            bill.get_sale_products()[1].is_park = true;
        }
        s.c->sale.refresh();
        run(s.c->onSmallScreenPaymentPressed());
        // Switched off before the checks, because a failed check or the return below would leave
        // the test with the feature still on.
        setFeature(QStringLiteral("CHIO"), false);
        if (title.isEmpty()) {
            QCOMPARE(s.ui().currentRoute(), sale_payment_screen::name);
            QCOMPARE(App::authUserName, QStringLiteral("admin"));
            return;
        }
        QVERIFY(s.ui().currentRoute() != sale_payment_screen::name);
        QCOMPARE(s.ui().lastSnackbar().title, translate(title));
        // A key without blanks stays in one piece, so the same code translates a single key and
        // the pair "require customer".
        const QStringList parts = message.split(u' ');
        QStringList translated;
        for (const QString &p : parts)
            translated << translate(p);
        QCOMPARE(s.ui().lastSnackbar().message, translated.join(u' '));
    }

    void thePhoneMovesBetweenMenuAndOrderScreens()
    {
        // A saved bill: new items open the sale screen on top; in table mode the order bar goes back under it.
        run(s.c->onOrderNewItemPressed());
        // The second sale screen lies on top of the first instead of replacing it, which is why
        // going back below needs to remove just one.
        QCOMPARE(s.ui().routeStack().count(sale_routes::saleScreen), 2);
        QCOMPARE(s.ui().currentArguments().value(sale_routes::argSaleId).toString(), kOpenBill);
        run(s.c->onViewOrderItemPressed());
        QCOMPARE(s.ui().routeStack().count(sale_routes::saleScreen), 1);

        // Counter mode: the order bar opens a new order screen.
        setSetting(99, QStringLiteral("0"));
        run(s.c->onViewOrderItemPressed());
        QCOMPARE(s.ui().currentRoute(), sale_routes::saleOrderItemScreen);
        // Put back before the part on the new bill, which is meant to run in table mode again.
        setSetting(99, QStringLiteral("1"));

        // A new bill: its menu screen lies under the order screen.
        s.c->sale.raw().id = uuid::kEmpty;
        const int depth = s.ui().routeStack().size();
        run(s.c->onOrderNewItemPressed());
        // For a new bill the press goes back one screen instead of opening another, so the stack
        // becomes one shorter.
        QCOMPARE(s.ui().routeStack().size(), depth - 1);
        run(s.c->onViewOrderItemPressed());
        QCOMPARE(s.ui().currentRoute(), sale_routes::saleOrderItemScreen);
    }

    // --- the save

    void theNextSubmitCarriesTheHeader()
    {
        s.c->onChangeTablePressed();
        callbackOf<UiValueCallback>(s.ui().lastOpened(sale_select_table_dialog::name),
            sale_select_table_dialog::argOnSelected)(picked(tableNamed(QStringLiteral("T4"))));
        // The change of table must be finished before the next step, or its late result could fall
        // among the later edits.
        QVERIFY(QTest::qWaitFor([&] { return !s.c->isLoading(); }, 10000));
        run(s.c->onChangeGuestCoverPressed());
        const FakeUi::Opened *pad = s.ui().lastOpened(guest_cover_dialog::name);
        // The first key replaces the old number, so a single 5 means five guests whatever the bill
        // had before.
        callbackOf<UiValueCallback>(pad, guest_cover_dialog::argOnKey)(QStringLiteral("5"));
        callbackOf<UiCallback>(pad, guest_cover_dialog::argOnAccept)();
        s.c->_onSaleNotePressed();
        callbackOf<UiValueCallback>(s.ui().lastOpened(note_screen::route), note_screen::argOnAccept)(
            QStringLiteral("birthday"));
        QVERIFY(QTest::qWaitFor([&] { return s.c->sale().sale_note == QStringLiteral("birthday"); }, 5000));
        s.c->addKitchenMessage(QStringLiteral("Rush"));
        // Clears the log after the edits, so that what it holds next comes from the submit.
        s.station->bo->clear();

        run(s.c->onSubmitPressed());
        // The submit sets off further work. The station has to come to rest before the body is
        // read.
        QVERIFY(s.settle());
        const Json body = s.station->lastSaveBody();
        QCOMPARE(body["table_id"].get<int>(), 4);
        QCOMPARE(str(body["table_name"]), QStringLiteral("T4"));
        QCOMPARE(body["guest_cover"].get<int>(), 5);
        QCOMPARE(str(body["sale_note"]), QStringLiteral("birthday"));
        // Just the end is compared, as the text may hold more before the new message.
        QVERIFY(str(body["kitchen_message_text"]).endsWith(QStringLiteral("Rush")));
        QStringList titles;
        for (const Json &h : body["histories"])
            titles << str(h["title"]);
        QVERIFY(titles.contains(QStringLiteral("Change Guest Cover")));
        // The kitchen hears of the move from the print queues.
        bool moved = false;
        // The move is written in the print queues of the lines, not in the bill's own fields. A
        // line without queues counts as an empty list, and one queue that names T1 as the old
        // table and T4 as the new one is enough.
        for (const Json &l : body["sale_products"]) {
            for (const Json &q : l.value("sale_product_print_queues", Json::array()))
                moved = moved || (str(q["old_table_name"]) == QStringLiteral("T1") && str(q["table_name"]) == "T4");
        }
        QVERIFY(moved);
    }

private:
    // Turns the op column of the data into a call. A name other than the two merges ends up in the
    // split, so a misspelled one would not be noticed here.
    void open(const QString &op)
    {
        if (op == QStringLiteral("mergeTable"))
            s.c->_onMergeTablePressed();
        else if (op == QStringLiteral("mergeBill"))
            s.c->_onMergeBillPressed();
        else
            s.c->_onSplitBillPressed();
    }

    // Rebuilt for each row. One test closes it and fills its station and controller itself, and
    // cleanup then closes that one in the same way.
    GuardedStation s;
};

ORLIX_REGISTER_TEST(TstSaleBillHeader)
#include "tst_sale_bill_header.moc"
