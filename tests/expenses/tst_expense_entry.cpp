// Adding, editing and deleting an expense against the back office: the checks in order, the record that is
// posted, the history texts, the delete's reason and confirmation, failures and double presses.

#include "core/app/setup_locator.h"
#include "core/controllers/expense_controllers/expense_routes.h"
#include "core/controllers/note_controllers/note_routes.h"
#include "core/languages/language.h"
#include "core/models/uuid.h"
#include "expense_fixture.h"
#include "models/test_registry.h"

using namespace expense_fixture;

// Drives the expense controller through the same handlers the pages call, with no widgets: every
// press and field change is a direct call, and the result is read back from the bodies posted to
// the back office, the history records, and the routes, snackbars and confirms the fake UI noted.
// Each test gets its own Station; start() brings it up, seeds expenses and hands out the
// controller, and fill() completes the form. Back office settings go in before start(), while
// App's lists are changed after it. Saves are coroutines, so a test waits for the result, and
// settles the station before it claims that nothing was sent.
class TstExpenseEntry : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs once for the class, while init() and cleanup() run around each test and each data row.
    void initTestCase() { setupLocator(); }
    // A new Station per row keeps requests, routes and seeded records of one row out of the next.
    void init() { station = std::make_unique<Station>(); }
    // Qt Test calls cleanup() after a failed test as well, so the station goes away even when a
    // QVERIFY returned early.
    void cleanup() { station.reset(); }

    // The steps add up: each fills one more field and leaves the earlier ones in place, so the
    // next save must complain about the next gap.
    void theChecksInOrder()
    {
        ExpenseController *c = start();
        QVERIFY(c);
        c->onAddExpensePress();
        QVERIFY(c->editingExpense());
        // A new expense starts with the empty uuid, which is also what the add posts; only after
        // the save does the selected record have a real id.
        QCOMPARE(c->editingExpense()->id, uuid::kEmpty);
        QCOMPARE(
            station->fakeUi().routeStack(), QStringList({ expense_routes::expenseScreen, expense_routes::addScreen }));

        // Pairs an action with the message the save after it must give. The first action does
        // nothing, so the untouched form asks for the category; choosing the kitchen category
        // moves the complaint on to the item, and so on down to the amount.
        const QList<std::pair<std::function<void()>, QString>> steps {
            { [] {}, QStringLiteral("please_select_a_expense_category") },
            { [c] { c->onExpenseCaetgoryAddSeletedValueChanged(category(kKitchen)); },
                QStringLiteral("please_select_a_expense_item") },
            { [c] { c->onExpenseItemAddSeletedValueChanged(item(kKitchen, 0)); },
                QStringLiteral("please_select_a_payment_type") },
            { [c] { c->onExpensePaymentTypeSeletedValueChanged(paymentType(1)); },
                QStringLiteral("please_select_a_expense_by") },
            { [c] { c->onSelectUserAddExpense(user(QStringLiteral("sokha"))); },
                QStringLiteral("please_enter_amount") },
            // Text that is not a number counts as 0.
            { [c] { c->onAmountValueChanged(QStringLiteral("abc")); }, QStringLiteral("please_enter_amount") },
        };
        for (const auto &[step, message] : steps) {
            step();
            // The warning of the round before is finished first, so that each press starts without
            // one.
            station->fakeUi().finishSnackbars();
            // waitFor() runs the event loop until the save coroutine ends; false means the save
            // was refused.
            QVERIFY(!QCoro::waitFor(c->onSaveExpense()));
            QCOMPARE(station->fakeUi().lastSnackbar().kind, SnackbarKind::Warning);
            QCOMPARE(station->fakeUi().lastSnackbar().title, translate(QStringLiteral("expense")));
            // Both sides go through translate(), so the check does not depend on the wording of
            // one language.
            QCOMPARE(station->fakeUi().lastSnackbar().message, translate(message));
        }
        // Pending work has to end before the request list is read, or a post still under way would
        // be missed.
        QVERIFY(station->settle());
        QVERIFY(station->bo->requestsTo(QStringLiteral("Expense/save")).isEmpty());

        // Another category takes the chosen item away.
        c->onAmountValueChanged(QStringLiteral("5"));
        // A change of category must clear both the chosen item and the item id in the record;
        // otherwise a kitchen item would be posted under utilities.
        c->onExpenseCaetgoryAddSeletedValueChanged(category(kUtilities));
        QVERIFY(!c->formItem());
        QCOMPARE(c->editingExpense()->expense_item_id, QString());
        station->fakeUi().finishSnackbars();
        // The amount is 5 and the other choices still stand, so the cleared item is the one gap
        // left to complain about.
        QVERIFY(!QCoro::waitFor(c->onSaveExpense()));
        QCOMPARE(station->fakeUi().lastSnackbar().message, translate(QStringLiteral("please_select_a_expense_item")));
    }

    // Payment type 2 is paid in a currency with a rate of 4100, so the typed 8200 must post a base
    // amount of 8200 / 4100 = 2.
    void anAddPostsTheWholeRecord()
    {
        ExpenseController *c = start();
        QVERIFY(c);
        c->onAddExpensePress();
        fill(c, 2, QStringLiteral("8200"));
        c->onItemReferenceValueChanged(QStringLiteral("INV-7"));
        c->onNoteValueChanged(QStringLiteral("market"));
        // Clearing right before the press means the bodies counted below come from this save and
        // not from the start-up.
        station->bo->clear();
        QVERIFY(QCoro::waitFor(c->onSaveExpense()));

        const QList<Json> bodies = posted(*station->bo, QStringLiteral("Expense/save"));
        QCOMPARE(bodies.size(), 1);
        const Json &b = bodies.front();
        QCOMPARE(text(b, "id"), uuid::kEmpty);
        QCOMPARE(number(b, "amount"), 8200.0);
        QCOMPARE(number(b, "exchange_rate"), 4100.0);
        QCOMPARE(number(b, "base_currency_amount"), 2.0);
        QCOMPARE(text(b, "currency_symbol"), QStringLiteral("៛"));
        // The creator is the acting user admin, not sokha, whom fill() chose as the person the
        // expense is by.
        QCOMPARE(text(b, "created_by"), QStringLiteral("admin"));
        QCOMPARE(text(b, "last_modified_by"), QStringLiteral("admin"));
        QCOMPARE(text(b, "cash_drawer_id"), kDrawer);
        QCOMPARE(text(b, "cashier_shift_id"), kShift);
        QCOMPARE(text(b, "cashier_shift_number"), QStringLiteral("CS-000001"));
        QCOMPARE(text(b, "business_branch_id"), kBranch);
        // Compared up to the minute only, so the seconds and the fraction are left open.
        QVERIFY(text(b, "expense_date").startsWith(QStringLiteral("2024-06-01T08:00")));
        // The default is a null Json, which does not equal false, so a body without the key fails
        // here too.
        QVERIFY(b.value("is_deleted", Json()) == Json(false));

        const Json h = station->history(QStringLiteral("Add Expense"));
        // The sentence is matched character for character. The amount is formatted in the currency
        // that was paid, 8200, not as the base amount 2, and Cooking Gas is the item at index 1
        // that fill() picks.
        QCOMPARE(text(h, "description"),
            QStringLiteral("User admin was added expense #(INV-7). item: Cooking Gas, amount: ")
                + App::currencyFormat(2, 8200) + QStringLiteral(", shift: Morning, note: market."));
        QVERIFY(text(h, "url").startsWith(QStringLiteral("expenses/")));
        // A save from the list ends on the detail page of the saved record.
        QVERIFY(c->selectedExpense() && !uuid::isEmpty(c->selectedExpense()->id.value_or(QString())));
        // The detail page takes the place of the form instead of lying on top of it, so going back
        // leads to the list.
        QCOMPARE(station->fakeUi().routeStack(),
            QStringList({ expense_routes::expenseScreen, expense_routes::detailScreen }));
        QCOMPARE(station->fakeUi().lastSnackbar().message, translate(QStringLiteral("save_success")));
    }

    // The seeded expense has the amount 10, so typing 12 is a change and typing 10 again is not.
    void anEditWritesTheOldAmountOnlyWhenItChanged_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("changed");
        QTest::newRow("10 to 12") << "12" << true;
        QTest::newRow("kept") << "10" << false;
    }
    void anEditWritesTheOldAmountOnlyWhenItChanged()
    {
        QFETCH(QString, typed);
        QFETCH(bool, changed);
        ExpenseController *c = start(1);
        QVERIFY(c);
        // For 12 this gives the formatted 12, a space, then ", old amount: " and the formatted 10.
        // For the kept 10 only the amount and the space remain, so the space before the next comma
        // belongs to the expected text in both rows.
        const QString amountPart = App::currencyFormat(1, typed.toDouble()) + QStringLiteral(" ")
            + (changed ? QStringLiteral(", old amount: ") + App::currencyFormat(1, 10) : QString());
        // A copy, because the form changes the listed record while the edit goes on.
        const ExpenseModel row = c->expenseList().front();
        // The second argument marks an edit begun on the detail page, which decides where the save
        // returns to.
        c->onEditPresed(row, true);
        QCOMPARE(c->formCategory()->id, kKitchen);
        QCOMPARE(c->formItem()->id, kVegetables);
        QCOMPARE(c->formUser()->username, QStringLiteral("sokha"));
        QCOMPARE(c->formPaymentType()->id, 1);
        c->onAmountValueChanged(typed);
        // The form writes into the listed record.
        QCOMPARE(c->expenseList().front().amount, typed.toDouble());
        station->bo->clear();
        QVERIFY(QCoro::waitFor(c->onSaveExpense()));
        // The save returned true, so there is a body for front() to take; b is a copy because the
        // list is a temporary.
        const Json b = posted(*station->bo, QStringLiteral("Expense/save")).front();
        // The creator stays; the editor is the acting user.
        QCOMPARE(text(b, "created_by"), QStringLiteral("sokha"));
        QCOMPARE(text(b, "last_modified_by"), QStringLiteral("admin"));
        const Json h = station->history(QStringLiteral("Edit Expense"));
        QCOMPARE(text(h, "description"),
            QStringLiteral("User admin was edit expense #(REF-1). item: Vegetables, amount: ") + amountPart
                + QStringLiteral(", shift: Morning, note: ."));
        // From the detail page, the save goes back to it.
        QVERIFY(!station->fakeUi().routeStack().contains(expense_routes::addScreen));
        // The record behind the detail page must carry the new amount, or the page would show the
        // old one after the save.
        QCOMPARE(c->selectedExpense()->amount, typed.toDouble());
    }

    // A delete is a save to the same address with the record's own id and is_deleted set to true;
    // there is no separate delete request.
    void aDeletePostsTheRecordMarkedDeleted()
    {
        ExpenseController *c = start(2);
        QVERIFY(c);
        // With no PIN asked for, this is the name expected in deleted_by.
        App::expenseUserName = QStringLiteral("admin");
        // Copied before the delete, since the listed record is gone by the time its id and
        // reference are compared.
        const ExpenseModel row = c->expenseList().front();
        // Takes the way through the row menu, by the action's name; the tests below call
        // onDeletePressed() directly.
        c->onSelect(QStringLiteral("delete"), row);
        FakeUi &ui = station->fakeUi();
        QCOMPARE(ui.confirms.size(), 1);
        QCOMPARE(ui.confirms.last().title, translate(QStringLiteral("delete_expense")));
        station->bo->clear();
        // The answer only sets the delete going, so the station must settle before the body can be
        // read.
        QVERIFY(pressConfirm(ui, QStringLiteral("yes")));
        QVERIFY(station->settle());
        const QList<Json> bodies = posted(*station->bo, QStringLiteral("Expense/save"));
        QCOMPARE(bodies.size(), 1);
        QVERIFY(bodies.front().value("is_deleted", Json()) == Json(true));
        QCOMPARE(text(bodies.front(), "deleted_by"), QStringLiteral("admin"));
        QCOMPARE(text(bodies.front(), "id"), row.id.value_or(QString()));
        const Json h = station->history(QStringLiteral("Delete Expense"));
        // The punctuation differs from the add and edit texts: a comma after the bracket, no comma
        // before "note", and an empty note leaves a space before the full stop.
        QCOMPARE(text(h, "description"),
            QStringLiteral("User admin was deleted expense #(") + row.reference_number.value_or(QString())
                + QStringLiteral("), item: Vegetables, amount: ") + App::currencyFormat(1, 10)
                + QStringLiteral(", shift: Morning note ."));
        // Settled again so that the list is counted after any remaining work; two expenses were
        // seeded and one is left.
        QVERIFY(station->settle());
        QCOMPARE(c->expenseList().size(), size_t(1));
    }

    // Answering no must leave no trace of the delete in the listed record, because a later edit
    // posts that same record and would delete it after all.
    void noThenAnEditKeepsItUndeleted()
    {
        ExpenseController *c = start(1);
        QVERIFY(c);
        const ExpenseModel row = c->expenseList().front();
        c->onDeletePressed(row);
        QVERIFY(pressConfirm(station->fakeUi(), QStringLiteral("no")));
        // Written as "not true" so that an unset flag passes as well as false; the posted body
        // below must say false outright.
        QVERIFY(c->expenseList().front().is_deleted != true);
        c->onEditPresed(c->expenseList().front());
        c->onNoteValueChanged(QStringLiteral("fixed"));
        station->bo->clear();
        QVERIFY(QCoro::waitFor(c->onSaveExpense()));
        const Json b = posted(*station->bo, QStringLiteral("Expense/save")).front();
        QVERIFY(b.value("is_deleted", Json()) == Json(false));
        QCOMPARE(text(b, "deleted_by"), QString());
    }

    // Setting 79 asks for authorisation and 81 for a reason. The reason is asked for only with
    // both on: with 79 off, 81 alone has no effect and the delete goes straight to the confirm.
    void theDeleteReason_data()
    {
        QTest::addColumn<QString>("authorise");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("asksReason");
        QTest::newRow("79 and 81 on") << "1"
                                      << "1" << true;
        QTest::newRow("79 off, 81 on") << "0"
                                       << "1" << false;
        QTest::newRow("79 on, 81 off") << "1"
                                       << "0" << false;
    }
    void theDeleteReason()
    {
        QFETCH(QString, authorise);
        QFETCH(QString, reason);
        QFETCH(bool, asksReason);
        // Both are set in the back office before start(), so that the station comes up with them.
        station->bo->setSetting(79, authorise);
        station->bo->setSetting(81, reason);
        ExpenseController *c = start(1);
        QVERIFY(c);
        FakeUi &ui = station->fakeUi();
        // The answer is arranged before the press that may ask for the PIN. It is the manager's,
        // hence the manager in deleted_by below.
        answerPinWith(ui, QStringLiteral("44444"));
        c->onDeletePressed(c->expenseList().front());
        const auto *note = ui.lastOpened(note_screen::route);
        // A null pointer means the note picker was never opened, so one comparison covers all
        // three rows.
        QCOMPARE(note != nullptr, asksReason);
        if (!asksReason) {
            QCOMPARE(ui.confirms.size(), 1);
            return;
        }
        // With a reason to give, the picker stands in for the yes/no question, and accepting a
        // note posts without a further confirm.
        QVERIFY(ui.confirms.isEmpty());
        QCOMPARE(note->args.value(note_screen::argCategoryNoteId).toInt(), 16);
        QVERIFY(note->args.value(note_screen::argIsRequired).toBool());
        // Pressing delete again while the picker is open does not open it twice.
        c->onDeletePressed(c->expenseList().front());
        // Counted over everything opened, because lastOpened() alone could not tell one picker
        // from two.
        int pickers = 0;
        for (const auto &o : ui.opened)
            pickers += o.name == note_screen::route ? 1 : 0;
        QCOMPARE(pickers, 1);
        station->bo->clear();
        // Looked up again rather than kept across the second press, which could have changed the
        // list of opened pages.
        note = ui.lastOpened(note_screen::route);
        // Calls the accept callback as the picker would. The type given to value() must be the one
        // stored, since QVariant returns a default-constructed callback for any other.
        note->args.value(note_screen::argOnAccept).value<UiValueCallback>()(QStringLiteral("Broken"));
        QVERIFY(station->settle());
        const QList<Json> bodies = posted(*station->bo, QStringLiteral("Expense/save"));
        QCOMPARE(bodies.size(), 1);
        QVERIFY(bodies.front().value("is_deleted", Json()) == Json(true));
        QCOMPARE(text(bodies.front(), "deleted_note"), QStringLiteral("Broken"));
        QCOMPARE(text(bodies.front(), "deleted_by"), QStringLiteral("manager"));
        // The picker is closed once the delete was saved.
        QVERIFY(!ui.routeStack().contains(note_screen::route));
    }

    // A refused save must lose nothing: the form stays open with its amount, no history is
    // written, and the next press can succeed.
    void aFailedSaveKeepsTheForm()
    {
        ExpenseController *c = start();
        QVERIFY(c);
        c->onAddExpensePress();
        fill(c, 1, QStringLiteral("3.5"));
        // The fault applies to one request, so the second save goes through. The message in the
        // body, "conflict", is used as a translation key.
        station->bo->failNext(
            QStringLiteral("Expense/save"), BackOffice::Fault::withStatus(409, "{\"message\":\"conflict\"}"));
        QVERIFY(!QCoro::waitFor(c->onSaveExpense()));
        QCOMPARE(station->fakeUi().lastSnackbar().kind, SnackbarKind::Warning);
        QCOMPARE(station->fakeUi().lastSnackbar().message, translate(QStringLiteral("conflict")));
        QCOMPARE(station->fakeUi().currentRoute(), expense_routes::addScreen);
        QCOMPARE(c->editingExpense()->amount, 3.5);
        QVERIFY(station->settle());
        // The history belongs to a save that succeeded, so a refused one must not leave an entry.
        QVERIFY(histories(*station->bo, QStringLiteral("Add Expense")).isEmpty());
        // Saved on the next press.
        station->fakeUi().finishSnackbars();
        QVERIFY(QCoro::waitFor(c->onSaveExpense()));
        // Nothing was cleared in between, so the refused post and the repeated one are both
        // counted.
        QCOMPARE(station->bo->requestsTo(QStringLiteral("Expense/save")).size(), 2);
    }

    void aSecondPressWhilePostingPostsNothing()
    {
        ExpenseController *c = start();
        QVERIFY(c);
        c->onAddExpensePress();
        fill(c, 1, QStringLiteral("4"));
        station->bo->clear();
        // The delayed answer keeps the first save open long enough for the second press to fall
        // inside it.
        station->bo->failNext(QStringLiteral("Expense/save"), BackOffice::Fault::delay(300));
        bool first = false;
        // Not waited for here. The callback writes to a local variable by reference, so the test
        // must see it run before it ends.
        c->onSaveExpense().then([&](bool ok) { first = ok; });
        // No event loop runs between the call and this check, so the posting flag has to be set
        // before the save first waits.
        QVERIFY(c->isPosting());
        QVERIFY(!QCoro::waitFor(c->onSaveExpense()));
        QVERIFY(waitUntil([&] { return first; }));
        QVERIFY(station->settle());
        QCOMPARE(station->bo->requestsTo(QStringLiteral("Expense/save")).size(), 1);
    }

    // The base amount is the amount divided by the rate, so with a rate of 0 the 100 has no base
    // amount and must not be posted.
    void aCurrencyWithoutARateIsRefused()
    {
        ExpenseController *c = start();
        QVERIFY(c);
        // Taken by reference, because a copy would leave the rate in App's list as it was.
        for (CurrencyModel &cur : App::currencyList) {
            if (cur.id == 2)
                cur.exchange_rate = 0.0;
        }
        c->onAddExpensePress();
        fill(c, 2, QStringLiteral("100"));
        QVERIFY(!QCoro::waitFor(c->onSaveExpense()));
        QCOMPARE(station->fakeUi().lastSnackbar().kind, SnackbarKind::Warning);
        QVERIFY(station->settle());
        QVERIFY(station->bo->requestsTo(QStringLiteral("Expense/save")).isEmpty());
    }

    // Both ways into the form, add and edit, need an open shift. The empty route stack shows that
    // not even the list page was pushed, which a permitted add does before the form.
    void withoutAnOpenShiftNothingOpens()
    {
        ExpenseController *c = start(1);
        QVERIFY(c);
        // A default-constructed shift stands for having none open.
        App::currentCashierShift = CashierShiftModel {};
        c->onAddExpensePress();
        QCOMPARE(station->fakeUi().lastSnackbar().message, translate(QStringLiteral("please_start_cashier_shift")));
        station->fakeUi().finishSnackbars();
        c->onEditPresed(c->expenseList().front());
        QCOMPARE(station->fakeUi().lastSnackbar().message, translate(QStringLiteral("please_start_cashier_shift")));
        QVERIFY(station->fakeUi().routeStack().isEmpty());
    }

    // The same user is refused first and let in later; only setting 78 and the manager's PIN make
    // the difference.
    void theGatesTestTheExpenseUser()
    {
        ExpenseController *c = start(1);
        QVERIFY(c);
        // Without the setting the expense user's own permission decides.
        App::expenseUser = user(QStringLiteral("dara"));
        c->onAddExpensePress();
        QCOMPARE(station->fakeUi().lastSnackbar().message,
            translate(QStringLiteral("you_do_not_have_permission_to_perform_this_action")));
        // A refused press must not leave a half-begun record behind.
        QVERIFY(!c->editingExpense());
        // With setting 78 another user authorises.
        station->fakeUi().finishSnackbars();
        // The station is already running, so the setting is changed in App's own list instead of
        // in the back office.
        for (SettingModel &s : App::settingList) {
            if (s.id == 78)
                s.setting_value = QStringLiteral("1");
        }
        answerPinWith(station->fakeUi(), QStringLiteral("44444"));
        c->onAddExpensePress();
        QVERIFY(c->editingExpense());
        // The name kept is that of the person who authorised, not of the expense user dara.
        QCOMPARE(App::authUserName, QStringLiteral("manager"));
    }

private:
    // Returns null when the station does not come up, and each caller checks it with QVERIFY. The
    // macro cannot stand in here, as it returns without a value.
    ExpenseController *start(int expenses = 0)
    {
        if (!startStation(*station))
            return nullptr;
        // Seeded after the station is up and before the controller starts, so that its first load
        // finds them.
        addExpenses(*station->bo, expenses);
        return startController(*station);
    }

    // Chooses everything the form needs: the second item of the kitchen category, the payment type, sokha.
    static void fill(ExpenseController *c, int paymentTypeId, const QString &amount)
    {
        // The category has to come before the item, because choosing a category takes the item
        // away.
        c->onExpenseCaetgoryAddSeletedValueChanged(category(kKitchen));
        c->onExpenseItemAddSeletedValueChanged(item(kKitchen, 1));
        c->onExpensePaymentTypeSeletedValueChanged(paymentType(paymentTypeId));
        c->onSelectUserAddExpense(user(QStringLiteral("sokha")));
        c->onAmountValueChanged(amount);
    }

    std::unique_ptr<Station> station;
};

// The class has Q_OBJECT in a .cpp file, so the moc output is included by hand below; without it
// the meta-object would be undefined at link time.
ORLIX_REGISTER_GUI_TEST(TstExpenseEntry)
#include "tst_expense_entry.moc"
