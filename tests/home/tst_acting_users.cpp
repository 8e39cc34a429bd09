// Who a record names once users change at the station: one user opens home entries and signs out, another signs
// in (or the terminal has just started). Every entry then acts for the user signed in now, the records and history
// lines its page posts name that user, and its guarded presses test that user's permissions.

#include "core/app/setup_locator.h"
#include "core/controllers/cash_drawer_controllers/cash_drawer_controller.h"
#include "core/controllers/expense_controllers/expense_controller.h"
#include "core/languages/language.h"
#include "core/models/uuid.h"
#include "expenses/expense_fixture.h"
#include "models/test_registry.h"

#include <QTemporaryDir>

namespace acting_users {

using namespace expense_fixture;
using Handler = QCoro::Task<void> (HomeController::*)();

// Calls one home entry and returns once its coroutine has ended. waitFor runs an event loop
// meanwhile, so network replies are still served, and what the press leaves behind can be read
// right after it.
void press(HomeController *home, Handler handler)
{
    auto task = (home->*handler)();
    QCoro::waitFor(std::move(task));
}

// Maps the entry names of the data rows to handlers. QHash::value() gives a null member pointer
// for a name that is not here, and press() would call through it, so a new data row needs its key
// added here first.
const QHash<QString, Handler> &entries()
{
    static const QHash<QString, Handler> handlers {
        { "start_working_day", &HomeController::onStartWorkingDayPressed },
        { "close_working_day", &HomeController::onCloseWorkingDayPressed },
        { "start_cashier_shift", &HomeController::onStartCashierShiftPressed },
        { "close_cashier_shift", &HomeController::onCloseCashierShiftPressed },
        { "cash_drawer", &HomeController::onCashDrawerPressed },
        { "expense", &HomeController::onExpensePressed },
        { "receipt", &HomeController::onReceiptPressed },
        { "park_item", &HomeController::onItemParkPressed },
        { "open_cashdrawer", &HomeController::onOpenCashDrawerPressed },
        { "report", &HomeController::onReportPressed },
        { "coupon", &HomeController::onCouponVoucherPressed },
        { "customer", &HomeController::onCustomerPressed },
        { "setting", &HomeController::onSettingPressed },
        { "pos", &HomeController::onPOSTablePlanPressed },
    };
    return handlers;
}

// Every acting pair as "auth/cashDrawer/expense/report/order": the names, then the records' user names.
QString pairNames()
{
    // Joining five names gives four slashes even when names are empty, so the place of a name
    // tells its pair: "manager//manager//" is auth and expense, and "////" is nobody at all.
    return QStringList { App::authUserName, App::cashDrawerUserName, App::expenseUserName, App::reportUserName,
        App::makeOrderUserName }
        .join(QLatin1Char('/'));
}

// The same string built from the user records, since name and record are set separately. A record
// without a user name counts as an empty part, so cleared records read "////" too.
QString pairRecords()
{
    QStringList names;
    for (const UserModel *u :
        { &App::authUser, &App::cashDrawerUser, &App::expenseUser, &App::reportUser, &App::makeOrderUser })
        names << u->username.value_or(QString());
    return names.join(QLatin1Char('/'));
}

// Changes a setting only in the list the application holds in memory; nothing is sent to the back
// office. An id that is not in the list changes nothing.
void setSetting(int id, const QString &value)
{
    for (SettingModel &s : App::settingList) {
        if (s.id == id)
            s.setting_value = value;
    }
}

// Looks through the snackbars the fake Ui still holds, so it covers the presses since its last
// reset and not just the latest. The whole text must match, hence the translation.
bool refusedForPermission(const FakeUi &ui)
{
    const QString refused = translate(QStringLiteral("you_do_not_have_permission_to_perform_this_action"));
    for (const auto &s : ui.snackbars) {
        if (s.message == refused)
            return true;
    }
    return false;
}

} // namespace acting_users

using namespace acting_users;

// Each data row runs on a Station of its own, but the App members are global and outlive it. The
// rows therefore set up their users through start() and signOutAndIn().
class TstActingUsers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { setupLocator(); }
    void init() { station = std::make_unique<Station>(); }
    void cleanup() { station.reset(); }

    // One string is expected from both pairNames() and pairRecords(). For the receipts,
    // "manager///manager/manager" splits into auth manager, no drawer user, no expense user,
    // report manager and order manager.
    void everyEntryActsForWhoIsSignedInNow_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("acting"); // auth/cashDrawer/expense/report/order after the manager's press
        QTest::newRow("start working day") << "start_working_day"
                                           << "manager////";
        QTest::newRow("close working day") << "close_working_day"
                                           << "manager////";
        QTest::newRow("start cashier shift") << "start_cashier_shift"
                                             << "manager/manager///";
        QTest::newRow("close cashier shift") << "close_cashier_shift"
                                             << "manager/manager///";
        QTest::newRow("cash drawer") << "cash_drawer"
                                     << "manager/manager///";
        QTest::newRow("expense") << "expense"
                                 << "manager//manager//";
        QTest::newRow("receipts") << "receipt"
                                  << "manager///manager/manager";
        QTest::newRow("park items") << "park_item"
                                    << "manager////";
        QTest::newRow("open cash drawer") << "open_cashdrawer"
                                          << "manager////";
        QTest::newRow("report") << "report"
                                << "manager///manager/";
        QTest::newRow("coupons") << "coupon"
                                 << "manager////";
        QTest::newRow("customers") << "customer"
                                   << "manager////";
        QTest::newRow("settings: nobody acts") << "setting"
                                               << "////";
        QTest::newRow("sale") << "pos"
                              << "manager////manager";
    }
    // Fills the pairs as the administrator, changes the user, then presses one entry as the
    // manager. Comparing the whole string catches a name left over from before as well as a pair
    // the entry should not have set.
    void everyEntryActsForWhoIsSignedInNow()
    {
        QFETCH(QString, entry);
        QFETCH(QString, acting);
        QTemporaryDir watcher;
        App::localPath = watcher.path();
        // The administrator's entries leave every pair naming them.
        QVERIFY(station->start(QStringLiteral("admin")));
        QVERIFY(readOpenPeriod(*station));
        // Together these entries fill all five pairs. Without the expense press, say, that pair
        // would be empty before the sign-out already, and finding it empty afterwards would prove
        // nothing.
        for (Handler h : { &HomeController::onPOSTablePlanPressed, &HomeController::onReceiptPressed,
                 &HomeController::onCashDrawerPressed, &HomeController::onExpensePressed })
            press(station->home(), h);
        QCOMPARE(pairNames(), QStringLiteral("admin/admin/admin/admin/admin"));

        signOutAndIn(QStringLiteral("manager"));
        // QVERIFY inside a helper returns from the helper only, so the caller has to ask whether
        // it failed.
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(pairNames(), QStringLiteral("////"));
        QCOMPARE(pairRecords(), QStringLiteral("////"));

        HomeController *home = station->home();
        if (entry == QStringLiteral("close_working_day"))
            home->cashierShift = std::nullopt; // the day closes only without a shift
        press(home, entries().value(entry));
        // Needed above all for the settings row: "////" is expected there and is also what the
        // pairs hold before the press, so the comparisons alone would not tell a refused press
        // from an accepted one.
        QVERIFY(!refusedForPermission(station->fakeUi()));
        QCOMPARE(pairNames(), acting);
        QCOMPARE(pairRecords(), acting);
    }

    // Three ways to begin times five records, plus the cancelled PIN, make sixteen rows. The
    // customer and park item entries set only the auth user, so that is the name of sokha's that
    // could linger.
    void aRecordNamesWhoIsSignedInNow_data()
    {
        QTest::addColumn<QString>("before"); // "": a fresh start; else the entry sokha opened before signing out
        QTest::addColumn<QString>("record");
        for (const QString &before : { QString(), QStringLiteral("customer"), QStringLiteral("park_item") }) {
            const QString start
                = before.isEmpty() ? QStringLiteral("fresh start") : QStringLiteral("after sokha's ") + before;
            for (const char *record :
                { "expense added", "expense edited", "expense deleted", "expenses viewed", "drawer movement added" })
                QTest::newRow(qPrintable(start + QStringLiteral(": ") + QLatin1String(record))) << before << record;
        }
        // A PIN dialog cancelled on the page leaves no acting user: the plain edit still acts for the expense user.
        QTest::newRow("fresh start: expense edited after a cancelled PIN")
            << QString() << "expense edited, PIN cancelled";
    }
    // Brings the manager to the home screen, directly or after sokha, then makes one record
    // through its page's controller and reads the posted bodies. The drawer movement and the plain
    // view return early; add, edit and delete share the checks at the end.
    void aRecordNamesWhoIsSignedInNow()
    {
        QFETCH(QString, before);
        QFETCH(QString, record);
        const QString manager = QStringLiteral("manager");
        if (before.isEmpty()) {
            QVERIFY(station->start(manager));
            QVERIFY(readOpenPeriod(*station));
        } else {
            QVERIFY(station->start(QStringLiteral("sokha")));
            QVERIFY(readOpenPeriod(*station));
            press(station->home(), entries().value(before));
            QCOMPARE(App::authUserName, QStringLiteral("sokha"));
            signOutAndIn(manager);
            if (QTest::currentTestFailed())
                return;
        }
        // clear() drops the recorded requests but keeps the expense just added, which the page
        // must later show as its only row.
        addExpenses(*station->bo, 1);
        station->bo->clear();
        station->fakeUi().reset();
        FakeUi &ui = station->fakeUi();
        HomeController *home = station->home();

        if (record == QStringLiteral("drawer movement added")) {
            press(home, &HomeController::onCashDrawerPressed);
            // history() gives null when no such entry comes in time, and text() turns that into an
            // empty string, so a missing entry fails here as a wrong name.
            QCOMPARE(text(station->history(QStringLiteral("View Cash Drawer")), "created_by"), manager);
            auto *c = Registry::instance().put<CashDrawerController>();
            QVERIFY(QTest::qWaitFor([c] { return !c->isLoading(); }, 10000));
            c->onAddCashDrawerAmount(QStringLiteral("Cash In"), 1);
            c->onCurrencySeletedValueChanged(App::getCurrency(1));
            c->onAmountValueChanged(QStringLiteral("5"));
            QVERIFY(QCoro::waitFor(c->onAcceptPressed()));
            const QList<Json> saves = posted(*station->bo, QStringLiteral("CashDrawerAmount/Save"));
            QCOMPARE(saves.size(), 1);
            QCOMPARE(text(saves[0], "created_by"), manager);
            const Json h = station->history(QStringLiteral("Add Cash In"));
            QCOMPARE(text(h, "created_by"), manager);
            QVERIFY(text(h, "description").startsWith(QStringLiteral("User manager ")));
            QVERIFY(!refusedForPermission(ui));
            return;
        }

        press(home, &HomeController::onExpensePressed);
        ExpenseController *c = startController(*station);
        QVERIFY(c);
        // Opening the page writes a history line of its own, so it is checked before each expense
        // record and is the whole test for "expenses viewed".
        const Json viewed = station->history(QStringLiteral("View Expense"));
        QCOMPARE(text(viewed, "created_by"), manager);
        QVERIFY(text(viewed, "description").startsWith(QStringLiteral("User manager view expense.")));
        if (record == QStringLiteral("expenses viewed"))
            return;
        QCOMPARE(c->expenseList().size(), size_t(1));
        const ExpenseModel row = c->expenseList().front();

        QString title;
        if (record == QStringLiteral("expense added")) {
            c->onAddExpensePress();
            QVERIFY(c->editingExpense());
            c->onExpenseCaetgoryAddSeletedValueChanged(category(kKitchen));
            c->onExpenseItemAddSeletedValueChanged(item(kKitchen, 0));
            c->onExpensePaymentTypeSeletedValueChanged(paymentType(1));
            // The expense is booked on sokha while the manager keys it. If the creator were taken
            // from the chosen user, the created_by check below would find sokha.
            c->onSelectUserAddExpense(user(QStringLiteral("sokha")));
            c->onAmountValueChanged(QStringLiteral("4"));
            QVERIFY(QCoro::waitFor(c->onSaveExpense()));
            title = QStringLiteral("Add Expense");
        } else if (record.startsWith(QStringLiteral("expense edited"))) {
            // Both edit records come through this branch. Setting 79 at "1" makes the delete press
            // open the PIN dialog; closing it leaves no acting user, and "0" is put back before
            // the edit is pressed.
            if (record.endsWith(QStringLiteral("PIN cancelled"))) {
                setSetting(79, QStringLiteral("1"));
                c->onDeletePressed(row);
                QVERIFY(ui.lastOpened(QStringLiteral("authorize")));
                ui.closeDialog();
                QCOMPARE(App::authUserName, QString());
                setSetting(79, QStringLiteral("0"));
            }
            c->onEditPresed(row, true);
            QVERIFY(!refusedForPermission(ui));
            QVERIFY(c->editingExpense());
            c->onNoteValueChanged(QStringLiteral("receipt found"));
            QVERIFY(QCoro::waitFor(c->onSaveExpense()));
            title = QStringLiteral("Edit Expense");
        } else {
            // The delete runs on from the confirm dialog and hands no task back, so settle() waits
            // for its requests to end before the log is read.
            c->onDeletePressed(row);
            QVERIFY(pressConfirm(ui, QStringLiteral("yes")));
            QVERIFY(station->settle());
            title = QStringLiteral("Delete Expense");
        }
        QVERIFY(!refusedForPermission(ui));

        const QList<Json> saves = posted(*station->bo, QStringLiteral("Expense/save"));
        QCOMPARE(saves.size(), 1);
        const Json &body = saves[0];
        // A kept expense keeps its creator; whatever this station stamps names the manager.
        QCOMPARE(text(body, "created_by"), title == QStringLiteral("Add Expense") ? manager : QStringLiteral("sokha"));
        QCOMPARE(text(body, "last_modified_by"), manager);
        QCOMPARE(text(body, "deleted_by"), title == QStringLiteral("Delete Expense") ? manager : QString());
        const Json h = station->history(title);
        QCOMPARE(text(h, "created_by"), manager);
        QVERIFY(text(h, "description").startsWith(QStringLiteral("User manager was ")));
    }

private:
    // Signs the user out from the home screen, then another in as the sign-in screen does; the home controller the
    // next sign-in gets has read the open period.
    void signOutAndIn(const QString &next)
    {
        station->app->onLogoutPressed();
        QVERIFY(!Registry::instance().isRegistered<HomeController>());
        QVERIFY(signIn(next));
        station->app->isLoggedIn = true;
        QVERIFY(readOpenPeriod(*station));
        // Cleared last, so the requests and messages of the sign-in are not taken for those of the
        // press under test.
        station->bo->clear();
        station->fakeUi().reset();
    }

    std::unique_ptr<Station> station;
};

ORLIX_REGISTER_GUI_TEST(TstActingUsers)
#include "tst_acting_users.moc"
