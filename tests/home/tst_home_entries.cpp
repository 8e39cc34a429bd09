// The home entries: their guards (another user's PIN or the signed-in user's permission), the acting
// users they record, the history they post and the screens they open.

#include "core/app/setup_locator.h"
#include "core/controllers/home_controllers/home_routes.h"
#include "core/models/table_models/table_model.h"
#include "core/models/uuid.h"
#include "home_fixture.h"
#include "wait_until.h"
#include "models/test_registry.h"

#include <QTemporaryDir>

using namespace home_fixture;

namespace {
using Handler = QCoro::Task<void> (HomeController::*)();

// Pairs an entry's slot with the id of the setting that decides whether it asks for a PIN. The
// tests name entries by string and turn the name into this pair through entryCases(), so their
// data tables need no function pointers.
struct EntryCase
{
    // Null in the default value that QHash::value() returns for an unknown name. The tests call it
    // without checking, so each entry name in a data table must match a key of entryCases()
    // exactly.
    Handler handler;
    int settingId; // 0: the entry has no setting
};

// Built once, on the first call, and handed out by const reference. The keys are the strings used
// in the "entry" column of the data tables, so renaming one means changing the rows that use it.
const QHash<QString, EntryCase> &entryCases()
{
    static const QHash<QString, EntryCase> cases {
        { "start_working_day", { &HomeController::onStartWorkingDayPressed, 8 } },
        { "close_working_day", { &HomeController::onCloseWorkingDayPressed, 10 } },
        { "start_cashier_shift", { &HomeController::onStartCashierShiftPressed, 9 } },
        { "close_cashier_shift", { &HomeController::onCloseCashierShiftPressed, 11 } },
        { "cash_drawer", { &HomeController::onCashDrawerPressed, 12 } },
        { "expense", { &HomeController::onExpensePressed, 80 } },
        { "receipt", { &HomeController::onReceiptPressed, 16 } },
        { "park_item", { &HomeController::onItemParkPressed, 83 } },
        { "open_cashdrawer", { &HomeController::onOpenCashDrawerPressed, 85 } },
        { "report", { &HomeController::onReportPressed, 0 } },
        { "coupon", { &HomeController::onCouponVoucherPressed, 0 } },
        { "customer", { &HomeController::onCustomerPressed, 0 } },
        { "setting", { &HomeController::onSettingPressed, 0 } },
    };
    return cases;
}

// The acting user names as "auth/cashDrawer/expense/report/order".
QString actingNames()
{
    // Joins the names in a fixed order, and an empty name leaves nothing between its slashes.
    // "admin///admin/admin" therefore reads as auth admin, no drawer user, no expense user, report
    // admin and order admin, while five empty names give "////".
    return QStringList { App::authUserName, App::cashDrawerUserName, App::expenseUserName, App::reportUserName,
        App::makeOrderUserName }
        .join(QLatin1Char('/'));
}

// Puts the controller straight into a given day and shift state without going through the screens.
// Call it after Station::start() and before run(), because the entries look at this state when
// pressed.
void setPeriod(HomeController *home, bool dayOpen, bool shiftOpen)
{
    if (dayOpen) {
        // Only the id is filled in; the other fields keep the model's defaults.
        WorkingDayModel day;
        day.id = QString::fromLatin1(backoffice::kWorkingDayId);
        home->workingDay = day;
    } else {
        home->workingDay = std::nullopt;
    }
    if (shiftOpen) {
        CashierShiftModel shift;
        shift.id = QString::fromLatin1(backoffice::kCashierShiftId);
        home->cashierShift = shift;
    } else {
        home->cashierShift = std::nullopt;
    }
    // The controller holds the open state twice, as optional models and as flags. Both are written
    // here so that they agree whichever one an entry reads.
    home->isWorkingDayOpened = dayOpen;
    home->isCashierShiftOpened = shiftOpen;
}

// Presses an entry and blocks until its coroutine has finished, spinning the event loop meanwhile.
// Anything the entry waits for, such as the answer to a PIN dialog, must be arranged before this
// call. Work the entry starts without awaiting may still be running when it returns.
void run(HomeController *home, Handler handler)
{
    auto task = (home->*handler)();
    QCoro::waitFor(std::move(task));
}
} // namespace

// Qt Test runs each slot once per row of the "_data" slot with the same name, and calls init() and
// cleanup() around every row. The "_data" slots themselves run before init(), so they must not
// touch station.
class TstHomeEntries : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the first test, so what it sets up is shared by all rows, unlike the
    // Station.
    void initTestCase() { setupLocator(); }
    // A new Station per row keeps settings, faults, recorded requests and snackbars of one row
    // from reaching the next. The App:: values are not members of it.
    void init() { station = std::make_unique<Station>(); }
    void cleanup() { station.reset(); }

    // The values streamed into a row must follow the column order below, and their types must
    // match what guardedEntries() fetches. A row with an empty historyTitle asserts that no
    // history is posted at all.
    void guardedEntries_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("settingValue"); // "" leaves the fixture's "0" (or no setting)
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("pin"); // who answers the PIN dialog
        QTest::addColumn<bool>("asksPin");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("acting"); // auth/cashDrawer/expense/report/order after the entry
        QTest::addColumn<QString>("historyTitle");
        QTest::addColumn<QString>("historyText");

        QTest::newRow("receipts: own permission") << "receipt"
                                                  << ""
                                                  << "admin"
                                                  << "" << false << true << "admin///admin/admin"
                                                  << "View Closed Receipt"
                                                  << "User admin view closed receipt.";
        // Setting 16 is "1", so the dialog is asked for and PIN 44444 stands for manager. Auth,
        // report and order all switch from dara to manager, and so does the name in the history
        // text; drawer and expense stay empty.
        QTest::newRow("receipts: PIN makes the manager order and report user")
            << "receipt"
            << "1"
            << "dara"
            << "44444" << true << true << "manager///manager/manager"
            << "View Closed Receipt"
            << "User manager view closed receipt.";
        // A refusal still records the signed-in user: auth, report and order hold dara although no
        // screen opens and no history is posted.
        QTest::newRow("receipts: no permission") << "receipt"
                                                 << ""
                                                 << "dara"
                                                 << "" << false << false << "dara///dara/dara"
                                                 << ""
                                                 << "";
        // The PIN answer is prepared here as well, but the dialog must not appear. With the
        // setting at "true" the entry falls back to dara's own permission and refuses.
        QTest::newRow("receipts: 'true' is not '1', so no PIN") << "receipt"
                                                                << "true"
                                                                << "dara"
                                                                << "44444" << false << false << "dara///dara/dara"
                                                                << ""
                                                                << "";
        // The first row shows that admin may open receipts without a PIN, yet a PIN from a user
        // who may not still refuses. The auth name ends up empty, while report and order keep
        // admin.
        QTest::newRow("receipts: the PIN of a user without the permission")
            << "receipt"
            << "1"
            << "admin"
            << "33333" << true << false << "///admin/admin"
            << ""
            << "";
        QTest::newRow("cash drawer: own permission") << "cash_drawer"
                                                     << ""
                                                     << "sokha"
                                                     << "" << false << true << "sokha/sokha///"
                                                     << "View Cash Drawer"
                                                     << "User sokha view cash drawer";
        // The PIN changes only the auth name. The drawer user and the history text stay with
        // sokha, in contrast to the receipts entry, where the manager takes over both.
        QTest::newRow("cash drawer: PIN lets in, the drawer keeps the signed-in user")
            << "cash_drawer"
            << "1"
            << "sokha"
            << "44444" << true << true << "manager/sokha///"
            << "View Cash Drawer"
            << "User sokha view cash drawer";
        QTest::newRow("cash drawer: no permission") << "cash_drawer"
                                                    << ""
                                                    << "dara"
                                                    << "" << false << false << "dara/dara///"
                                                    << ""
                                                    << "";
        // Here the manager takes over the expense name along with auth, giving
        // "manager//manager//". This entry posts no history even when it opens.
        QTest::newRow("expense: PIN makes the manager the expense user")
            << "expense"
            << "1"
            << "sokha"
            << "44444" << true << true << "manager//manager//"
            << ""
            << "";
        QTest::newRow("expense: no permission") << "expense"
                                                << ""
                                                << "sokha"
                                                << "" << false << false << "sokha//sokha//"
                                                << ""
                                                << "";
        // Unlike the cash drawer entry, starting a shift hands the drawer name to the manager who
        // gave the PIN. The shift is already open in this test, and the screen is still expected
        // to open.
        QTest::newRow("start shift: PIN makes the manager the drawer user")
            << "start_cashier_shift"
            << "1"
            << "dara"
            << "44444" << true << true << "manager/manager///"
            << ""
            << "";
        QTest::newRow("start shift: own permission") << "start_cashier_shift"
                                                     << ""
                                                     << "sokha"
                                                     << "" << false << true << "sokha/sokha///"
                                                     << ""
                                                     << "";
        QTest::newRow("close shift: PIN") << "close_cashier_shift"
                                          << "1"
                                          << "dara"
                                          << "44444" << true << true << "manager/manager///"
                                          << ""
                                          << "";
        // Starting a day records the auth user only, so the other four names stay empty whether
        // the entry is refused, as here, or opened by PIN, as in the next row.
        QTest::newRow("start day: no permission") << "start_working_day"
                                                  << ""
                                                  << "sokha"
                                                  << "" << false << false << "sokha////"
                                                  << ""
                                                  << "";
        QTest::newRow("start day: PIN") << "start_working_day"
                                        << "1"
                                        << "sokha"
                                        << "44444" << true << true << "manager////"
                                        << ""
                                        << "";
        QTest::newRow("park items: PIN") << "park_item"
                                         << "1"
                                         << "dara"
                                         << "44444" << true << true << "manager////"
                                         << "View Park Item"
                                         << "User manager view park Item.";
        QTest::newRow("park items: own permission") << "park_item"
                                                    << ""
                                                    << "sokha"
                                                    << "" << false << true << "sokha////"
                                                    << "View Park Item"
                                                    << "User sokha view park Item.";
        // The text ends with the station's name as well as the user's. Success shows up as a file
        // for the print watcher instead of a route.
        QTest::newRow("open cash drawer: own permission") << "open_cashdrawer"
                                                          << ""
                                                          << "sokha"
                                                          << "" << false << true << "sokha////"
                                                          << "Open Cash Drawer"
                                                          << "User sokha open cash drawer from station : Cashier 1.";
        QTest::newRow("open cash drawer: PIN") << "open_cashdrawer"
                                               << "1"
                                               << "dara"
                                               << "44444" << true << true << "manager////"
                                               << "Open Cash Drawer"
                                               << "User manager open cash drawer from station : Cashier 1.";
        QTest::newRow("open cash drawer: no permission") << "open_cashdrawer"
                                                         << ""
                                                         << "dara"
                                                         << "" << false << false << "dara////"
                                                         << ""
                                                         << "";
        // The report entry sets auth and report but leaves the order name empty, which gives
        // "admin///admin/" with a trailing slash.
        QTest::newRow("report: own permission") << "report"
                                                << ""
                                                << "admin"
                                                << "" << false << true << "admin///admin/"
                                                << "View Report"
                                                << "User admin view report.";
        QTest::newRow("report: no permission") << "report"
                                               << ""
                                               << "sokha"
                                               << "" << false << false << "sokha///sokha/"
                                               << ""
                                               << "";
        QTest::newRow("coupons: no permission") << "coupon"
                                                << ""
                                                << "sokha"
                                                << "" << false << false << "sokha////"
                                                << ""
                                                << "";
        QTest::newRow("coupons: own permission") << "coupon"
                                                 << ""
                                                 << "admin"
                                                 << "" << false << true << "admin////"
                                                 << ""
                                                 << "";
        QTest::newRow("customers: anyone") << "customer"
                                           << ""
                                           << "dara"
                                           << "" << false << true << "dara////"
                                           << ""
                                           << "";
        // All five names must stay empty, even auth, which the customer entry does set for the
        // same user.
        QTest::newRow("settings: anyone, no acting user") << "setting"
                                                          << ""
                                                          << "dara"
                                                          << "" << false << true << "////"
                                                          << ""
                                                          << "";
    }
    // Drives one entry from a prepared station and checks every visible result: the dialog, the
    // route, the acting names, the refusal message, the watcher file and the history post. The
    // order matters: setting, start, period, PIN answer, press.
    void guardedEntries()
    {
        QFETCH(QString, entry);
        QFETCH(QString, settingValue);
        QFETCH(QString, user);
        QFETCH(QString, pin);
        QFETCH(bool, asksPin);
        QFETCH(bool, opens);
        QFETCH(QString, acting);
        QFETCH(QString, historyTitle);
        QFETCH(QString, historyText);

        const EntryCase c = entryCases().value(entry);
        QVERIFY(station->bo->listen() != 0);
        // Written before start() so that the value is in place when the station comes up. Entries
        // with id 0 have nothing to write, and an empty value leaves the fixture's own setting
        // alone.
        if (c.settingId && !settingValue.isEmpty())
            station->bo->setSetting(c.settingId, settingValue);
        QVERIFY(station->start(user));
        // A fresh directory for each row, deleted when the function returns. It starts empty, so
        // the number of JSON files found later is exactly what this press wrote.
        QTemporaryDir watcher;
        App::localPath = watcher.path();
        App::isPrintOnLocal = true;
        HomeController *home = station->home();
        // With day and shift both open, the entries in this table pass their checks on the period,
        // so a refusal can come only from the permission or the PIN.
        setPeriod(home, true, entry != QStringLiteral("close_working_day"));
        // Has to come before run(), which does not return until the handler is done and so leaves
        // no later moment to answer the dialog.
        if (!pin.isEmpty())
            answerPinWith(station->fakeUi(), pin);

        run(home, c.handler);

        FakeUi &ui = station->fakeUi();
        // Null when no such dialog was opened, which makes the pointer itself the answer to
        // asksPin. The title is then checked only if there is a dialog.
        const FakeUi::Opened *dialog = ui.lastOpened(QStringLiteral("authorize"));
        QCOMPARE(dialog != nullptr, asksPin);
        if (dialog) {
            QCOMPARE(
                dialog->args.value(QStringLiteral("title")).toString(), translate(QStringLiteral("enter_pin_code")));
        }
        // The fake records dialogs and screens in the same list, so only items of kind "route"
        // count. In the PIN rows the list also holds the "authorize" dialog.
        int routes = 0;
        for (const auto &o : ui.opened)
            routes += o.kind == QStringLiteral("route") ? 1 : 0;
        // the drawer opens through the print watcher, never a screen; the others open their screen
        QCOMPARE(routes > 0, opens && entry != QStringLiteral("open_cashdrawer"));
        QCOMPARE(actingNames(), acting);
        // The permission message is checked only for refusals without a dialog. After a PIN of a
        // user without the permission, the row checks just that no screen opened and which names
        // are left.
        if (!opens && !asksPin) {
            QCOMPARE(ui.lastSnackbar().title, translate(QStringLiteral("permission")));
            QCOMPARE(ui.lastSnackbar().message,
                translate(QStringLiteral("you_do_not_have_permission_to_perform_this_action")));
        }
        if (entry == QStringLiteral("open_cashdrawer")) {
            // written locally within the entry's own turn
            const QStringList written = QDir(watcher.path()).entryList({ QStringLiteral("*.json") }, QDir::Files);
            // A refused press must leave no file behind, and an accepted one leaves exactly one.
            // That also makes first() below valid.
            QCOMPARE(written.size(), opens ? 1 : 0);
            if (opens) {
                QFile f(watcher.filePath(written.first()));
                QVERIFY(f.open(QIODevice::ReadOnly));
                // Compared byte for byte, so the order of the keys and the absence of spaces are
                // part of the expected format.
                QCOMPARE(f.readAll(), QByteArray("{\"action\":\"open_cashdrawer\",\"default_printer_name\":\"NONE\"}"));
            }
        }
        if (!historyTitle.isEmpty()) {
            // Looks the posted history up by its title and compares the description, where the
            // name shows which user the entry held responsible.
            const Json h = station->history(historyTitle);
            QCOMPARE(text(h, "description"), historyText);
        } else {
            // Outstanding work has to finish first. Without this, a history post still on its way
            // would not be recorded yet and the check for its absence would pass wrongly.
            QVERIFY(station->settle());
            QVERIFY(!station->bo->lastRequest(QStringLiteral("History/Save")));
        }
    }

    // The entry that opens the physical drawer has no row here, as it writes a file and leads to
    // no screen.
    void theScreenEachEntryOpens_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("route");
        QTest::newRow("start day") << "start_working_day" << home_routes::startWorkingDay;
        QTest::newRow("close day") << "close_working_day" << home_routes::closeWorkingDay;
        QTest::newRow("start shift") << "start_cashier_shift" << home_routes::startCashierShift;
        QTest::newRow("close shift") << "close_cashier_shift" << home_routes::closeCashierShift;
        QTest::newRow("cash drawer") << "cash_drawer" << home_routes::cashDrawer;
        QTest::newRow("expense") << "expense" << home_routes::expense;
        QTest::newRow("receipts") << "receipt" << home_routes::closeSale;
        QTest::newRow("park items") << "park_item" << home_routes::parkItem;
        QTest::newRow("report") << "report" << home_routes::report;
        QTest::newRow("coupons") << "coupon" << home_routes::couponVoucher;
        QTest::newRow("customers") << "customer" << home_routes::customer;
        QTest::newRow("settings") << "setting" << home_routes::setting;
    }
    // Uses admin with the fixture's settings, so no PIN is involved and the route is the only
    // thing that varies between rows.
    void theScreenEachEntryOpens()
    {
        QFETCH(QString, entry);
        QFETCH(QString, route);
        QVERIFY(station->start(QStringLiteral("admin")));
        HomeController *home = station->home();
        // Closing the day is the one entry that refuses while a shift is open, so it gets an open
        // day without a shift. The others get both.
        setPeriod(home, true, entry != QStringLiteral("close_working_day"));
        run(home, entryCases().value(entry).handler);
        // Compares the whole stack, so an extra screen above or below the expected one fails too.
        // It also guards the next line: QCOMPARE leaves the function on a mismatch, before
        // lastOpened() is dereferenced.
        QCOMPARE(station->fakeUi().routeStack(), QStringList { route });
        QVERIFY(station->fakeUi().lastOpened(route)->args.isEmpty());
    }

    // Each row gives a period state in which the entry must refuse, with the translation keys of
    // the warning. The title key is the entry's own name.
    void whatAnEntryNeedsFirst_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("dayOpen");
        QTest::addColumn<bool>("shiftOpen");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::newRow("close day with a shift open")
            << "close_working_day" << true << true << "close_working_day"
            << "cashier_shift_still_opened_please_close_cashier_shift_to_continue";
        QTest::newRow("start shift without a day")
            << "start_cashier_shift" << false << false << "start_cashier_shift"
            << "there_is_no_working_day_open_please_start_working_day_to_continue";
        QTest::newRow("close shift without a day")
            << "close_cashier_shift" << false << false << "close_cashier_shift"
            << "there_is_no_working_day_open_please_close_working_day_to_continue";
        // Both day and shift are missing here, and the message is about the day. Together with the
        // next row this fixes the order of the checks: first the day, then the shift.
        QTest::newRow("cash drawer without a day")
            << "cash_drawer" << false << false << "cash_drawer"
            << "there_is_no_working_day_open_please_start_working_day_to_continue";
        QTest::newRow("cash drawer without a shift")
            << "cash_drawer" << true << false << "cash_drawer"
            << "there_is_no_cashier_shift_open_please_start_cashier_shift_to_continue";
        QTest::newRow("expense without a day") << "expense" << false << false << "expense"
                                               << "there_is_no_working_day_open_please_start_working_day_to_continue";
        QTest::newRow("expense without a shift")
            << "expense" << true << false << "expense"
            << "there_is_no_cashier_shift_open_please_start_cashier_shift_to_continue";
    }
    void whatAnEntryNeedsFirst()
    {
        QFETCH(QString, entry);
        QFETCH(bool, dayOpen);
        QFETCH(bool, shiftOpen);
        QFETCH(QString, title);
        QFETCH(QString, message);
        // The screen test shows that admin may open these entries, so a refusal here comes from
        // the day or shift state and not from a missing permission.
        QVERIFY(station->start(QStringLiteral("admin")));
        HomeController *home = station->home();
        setPeriod(home, dayOpen, shiftOpen);
        run(home, entryCases().value(entry).handler);
        FakeUi &ui = station->fakeUi();
        // Exactly one warning is allowed, so an entry that lacks both day and shift must stop at
        // its first failed check.
        QCOMPARE(ui.snackbars.size(), 1);
        QCOMPARE(ui.lastSnackbar().kind, SnackbarKind::Warning);
        QCOMPARE(ui.lastSnackbar().title, translate(title));
        QCOMPARE(ui.lastSnackbar().message, translate(message));
        // Covers dialogs as well as screens, since both are recorded in this list.
        QVERIFY(ui.opened.isEmpty());
        // Lets pending work finish, so that the two checks for missing requests below are not
        // simply too early. The backup matters for the close day entry, which sends one when it is
        // not stopped by an open shift.
        QVERIFY(station->settle());
        QVERIFY(!station->bo->lastRequest(QStringLiteral("BackupDatabase")));
        QVERIFY(!station->bo->lastRequest(QStringLiteral("History/Save")));
    }

    // The backup request does not depend on the PIN: it must be sent although nobody answers the
    // dialog, while the screen must stay closed.
    void closingTheDayAsksForABackupWhateverThePinDialogGives()
    {
        QVERIFY(station->bo->listen() != 0);
        // Setting 10 belongs to the close day entry in entryCases(); "1" makes it ask for a PIN
        // even though admin has the permission.
        station->bo->setSetting(10, QStringLiteral("1"));
        QVERIFY(station->start(QStringLiteral("admin")));
        HomeController *home = station->home();
        // The shift must be closed, otherwise the entry stops with its warning before reaching
        // either the dialog or the backup.
        setPeriod(home, true, false);
        run(home, &HomeController::onCloseWorkingDayPressed); // the dialog stays open, then is cancelled
        QVERIFY(station->fakeUi().lastOpened(QStringLiteral("authorize")));
        // The request may arrive after run() has returned, so it is polled for up to 5 seconds.
        // Only then is it safe to dereference the optional below.
        QVERIFY(
            waitUntil([&] { return station->bo->lastRequest(QStringLiteral("BackupDatabase")).has_value(); }, 5000));
        const auto backup = station->bo->lastRequest(QStringLiteral("BackupDatabase"));
        QCOMPARE(backup->methodName, QStringLiteral("POST"));
        QVERIFY(backup->body.isEmpty());
        station->fakeUi().closeDialog();
        // A cancelled dialog must not be taken as consent, so no screen may be open even though
        // the backup was requested.
        QVERIFY(station->fakeUi().routeStack().isEmpty());
    }

    // Queues a snackbar before the press, then expects both that the queue is empty and that the
    // report screen opened, so clearing the queue must not swallow the press.
    void aQueuedSnackbarIsClosedFirst()
    {
        QVERIFY(station->start(QStringLiteral("admin")));
        HomeController *home = station->home();
        setPeriod(home, true, true);
        station->fakeUi().setSnackbarState(true, 0);
        run(home, &HomeController::onReportPressed);
        QVERIFY(!station->fakeUi().hasQueuedSnackbars());
        QCOMPARE(station->fakeUi().routeStack(), QStringList { home_routes::report });
    }

    // In these rows mode "1" leads to the table plan, while "0" and "2" lead straight to a sale
    // whose type is named by setting 100. An empty confirm means that no question may be asked,
    // and an empty route that nothing may open.
    void theSaleEntry_data()
    {
        QTest::addColumn<bool>("shiftManaged");
        QTest::addColumn<bool>("shiftOpen");
        QTest::addColumn<QString>("mode"); // setting 99
        QTest::addColumn<QString>("namedType"); // setting 100
        // True sets the working date to 13 January 2026, 8:00, and false sets it to the fake
        // clock's current time. The entry is expected to ask for confirmation only in the first
        // case.
        QTest::addColumn<bool>("pastClosing");
        QTest::addColumn<QString>("confirm"); // "", "yes", "cancel"
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("saleType");
        QTest::newRow("table mode") << true << true << "1"
                                    << "" << false << "" << home_routes::tablePlan << "";
        // The date is past closing as well, yet no confirmation is expected. This fixes the order:
        // the missing shift stops the entry before the date is looked at.
        QTest::newRow("shift management, no open shift: warning only") << true << false << "1"
                                                                       << "" << true << ""
                                                                       << ""
                                                                       << "";
        QTest::newRow("no shift management needs no shift") << false << false << "1"
                                                            << "" << false << "" << home_routes::tablePlan << "";
        QTest::newRow("table mode past closing: go on") << true << true << "1"
                                                        << "" << true << "yes" << home_routes::tablePlan << "";
        QTest::newRow("table mode past closing: stay") << true << true << "1"
                                                       << "" << true << "cancel"
                                                       << ""
                                                       << "";
        QTest::newRow("counter mode, named type") << true << true << "0"
                                                  << "Takeaway" << false << "" << home_routes::sale << "Takeaway";
        // "Room Service" matches no sale type, so the entry falls back to the type with the lowest
        // sort order, "Dine in", instead of refusing.
        QTest::newRow("counter mode, unknown type: lowest sort order")
            << true << true << "0"
            << "Room Service" << false << "" << home_routes::sale << "Dine in";
        QTest::newRow("counter mode past closing: go on")
            << true << true << "2"
            << "Delivery" << true << "yes" << home_routes::sale << "Delivery";
    }
    // Prepares feature, settings, period and date, presses the sale entry, then derives the
    // expected names, dialogs, route and arguments from the row.
    void theSaleEntry()
    {
        QFETCH(bool, shiftManaged);
        QFETCH(bool, shiftOpen);
        QFETCH(QString, mode);
        QFETCH(QString, namedType);
        QFETCH(bool, pastClosing);
        QFETCH(QString, confirm);
        QFETCH(QString, route);
        QFETCH(QString, saleType);
        QVERIFY(station->bo->listen() != 0);
        // Feature and settings go in before start(), so the station comes up with them.
        station->bo->setFeature(QStringLiteral("SHIFT_MGR"), shiftManaged);
        station->bo->setSetting(99, mode);
        if (!namedType.isEmpty())
            station->bo->setSetting(100, namedType);
        QVERIFY(station->start(QStringLiteral("sokha")));
        HomeController *home = station->home();
        setPeriod(home, true, shiftOpen);
        // The fixture's day is in 2024; "today" is the fake clock's.
        App::currentWorkingDay.working_date = pastClosing ? DateTime::local(2026, 1, 13, 8, 0) : clock_source::now();
        FakeUi &ui = station->fakeUi();
        // Set before the press because run() waits for the handler. Rows without a question also
        // get Leave, so a confirmation that appears unexpectedly is not accepted by accident.
        ui.confirmAnswer = confirm == QStringLiteral("yes") ? FakeUi::ConfirmAnswer::Yes : FakeUi::ConfirmAnswer::Leave;

        run(home, &HomeController::onPOSTablePlanPressed);

        // A missing shift counts only if shifts are managed. When refused, the order user must
        // stay empty, whereas the auth user is sokha in both cases.
        const bool refused = shiftManaged && !shiftOpen;
        QCOMPARE(App::makeOrderUserName, refused ? QString() : QStringLiteral("sokha"));
        QCOMPARE(App::authUserName, QStringLiteral("sokha"));
        // Also checked for the refused row, where the question must not appear although the date
        // is past closing.
        QCOMPARE(ui.confirms.size(), confirm.isEmpty() ? 0 : 1);
        if (!confirm.isEmpty()) {
            QCOMPARE(ui.confirms.first().title, translate(QStringLiteral("over_working_day")));
            QVERIFY(ui.confirms.first().message.contains(translate(QStringLiteral("do_you_want_to_continue_sale"))));
            // The message must name the working day that has been overrun, in the application's
            // own date format, next to the question itself.
            QVERIFY(ui.confirms.first().message.contains(App::dateFormat(App::currentWorkingDay.working_date)));
        }
        // An empty route means an empty stack, which covers both the refused row and the one where
        // the user chose to stay.
        QCOMPARE(ui.routeStack(), route.isEmpty() ? QStringList {} : QStringList { route });
        if (shiftManaged && !shiftOpen) {
            QCOMPARE(ui.lastSnackbar().title, translate(QStringLiteral("pos")));
            QCOMPARE(ui.lastSnackbar().message,
                translate(QStringLiteral("there_is_no_cashier_shift_open_please_start_cashier_shift_to_continue")));
        }
        if (route == home_routes::sale) {
            const QVariantMap args = ui.lastOpened(route)->args;
            // A new sale is marked by the empty uuid instead of a missing argument, and the guest
            // count is passed as the text "0".
            QCOMPARE(args.value("saleId").toString(), uuid::kEmpty);
            QCOMPARE(args.value("guestCover").toString(), QStringLiteral("0"));
            // Table and sale type travel as JSON text inside the route arguments, so they are
            // parsed before their fields can be compared.
            const Json table = json::parse(args.value("table").toString());
            QCOMPARE(QString::fromStdString(table.dump()), QString::fromStdString(TableModel {}.toJson().dump()));
            // The comparison above uses TableModel on both sides and would follow any change of
            // its defaults. These two lines pin concrete values: a "Percent" discount type and a
            // table name that is null, not an empty string.
            QCOMPARE(table["discount_type"].get<std::string>(), std::string("Percent"));
            QVERIFY(table["table_name"].is_null());
            const Json type = json::parse(args.value("saleType").toString());
            QCOMPARE(QString::fromStdString(type["sale_type_name"].get<std::string>()), saleType);
        } else if (route == home_routes::tablePlan) {
            QVERIFY(ui.lastOpened(route)->args.isEmpty());
        }
    }

    // Each row describes a station state, and "visible" holds one digit per entry in the order
    // given beside its column. "10101111" means start day, start shift, cash drawer, coupon,
    // expense and park are shown, while both close entries are hidden.
    void entryVisibility_data()
    {
        QTest::addColumn<bool>("orderStation");
        QTest::addColumn<bool>("shiftManaged");
        QTest::addColumn<bool>("dayOpen");
        QTest::addColumn<bool>("shiftOpen");
        QTest::addColumn<QString>("parkSetting");
        QTest::addColumn<QString>("visible"); // startDay closeDay startShift closeShift cashDrawer coupon expense park
        QTest::newRow("nothing open") << false << true << false << false << "1"
                                      << "10101111";
        QTest::newRow("day open") << false << true << true << false << "1"
                                  << "01101111";
        // Close day stays visible while a shift is open, even though pressing it then only gives a
        // warning. Start shift gives way to close shift.
        QTest::newRow("day and shift open") << false << true << true << true << "1"
                                            << "01011111";
        QTest::newRow("park items off") << false << true << true << true << "0"
                                        << "01011110";
        // An order station hides all eight entries, although day and shift are open and the park
        // setting is on.
        QTest::newRow("order station") << true << true << true << true << "1"
                                       << "00000000";
        // Without shift management the four day and shift entries disappear, and so does the cash
        // drawer while nothing is open. The next row shows the drawer returning once day and shift
        // are open, whereas with management it is visible even with nothing open.
        QTest::newRow("no shift management, nothing open") << false << false << false << false << "1"
                                                           << "00000111";
        QTest::newRow("no shift management, both open") << false << false << true << true << "1"
                                                        << "00001111";
    }
    // Asks the controller for each visibility directly, without pressing anything, and packs the
    // answers into one string.
    void entryVisibility()
    {
        QFETCH(bool, orderStation);
        QFETCH(bool, shiftManaged);
        QFETCH(bool, dayOpen);
        QFETCH(bool, shiftOpen);
        QFETCH(QString, parkSetting);
        QFETCH(QString, visible);
        QVERIFY(station->bo->listen() != 0);
        station->bo->setFeature(QStringLiteral("SHIFT_MGR"), shiftManaged);
        station->bo->setSetting(55, parkSetting);
        // The station id given at start is what makes this an order station; the other rows start
        // as the normal one.
        QVERIFY(station->start(QStringLiteral("admin"),
            QString::fromLatin1(orderStation ? backoffice::kOrderStationId : backoffice::kStationId)));
        HomeController *home = station->home();
        setPeriod(home, dayOpen, shiftOpen);
        QString shown;
        // The calls must stay in the same order as the digits in the "visible" column. An entry
        // added here needs a digit at the same position in every row.
        for (bool v : { home->isStarttWorkingDayVisibled(), home->isCloseWorkingDayVisibled(),
                 home->isStartCashierShiftVisibled(), home->isCloseCashierShiftVisibled(),
                 home->isCashDrawerFeatureVisibled(), home->isCouponVoucherVisibled(), home->isExpenseVisibled(),
                 home->isParkVisibled() })
            shown += v ? QLatin1Char('1') : QLatin1Char('0');
        // Comparing the whole string makes a failure print both patterns, so all wrong entries
        // show up at once.
        QCOMPARE(shown, visible);
    }

    // Status 0 means no fault is set. The other rows fix where the error text comes from: a
    // message in the reply is translated if it is a known key and otherwise shown as it is, and a
    // reply without one falls back to a text for the status.
    void updateDatabase_data()
    {
        QTest::addColumn<int>("status"); // 0: synchronised
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("message");
        QTest::newRow("synchronised") << 0 << QByteArray() << translate(QStringLiteral("update_database_success"));
        QTest::newRow("server refuses") << 404 << QByteArray("{\"message\":\"not_found\"}")
                                        << translate(QStringLiteral("not_found"));
        // The server's own words, though the post carries no body.
        QTest::newRow("server's message")
            << 500 << QByteArray("{\"message\":\"Remote.sync failed\"}") << QStringLiteral("Remote.sync failed");
        // "Server Error" is not JSON and so has no message to take, which leaves status 500 to
        // supply "internal_server_error".
        QTest::newRow("no message: the status")
            << 500 << QByteArray("Server Error") << translate(QStringLiteral("internal_server_error"));
    }
    void updateDatabase()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QString, message);
        const bool fails = status != 0;
        QVERIFY(station->start(QStringLiteral("admin")));
        HomeController *home = station->home();
        // Set after start(), so that the fault meets the sync request from the menu and not the
        // station's own start.
        if (fails)
            station->bo->setFault(QStringLiteral("sync/GetRemoteData"), BackOffice::Fault::withStatus(status, reply));
        PopupMenuItemModel item;
        // The handler serves a whole popup menu and picks the action by this key, so nothing else
        // of the item needs filling in.
        item.key = QStringLiteral("update_database");
        auto task = home->onPopupSelected(item);
        QCoro::waitFor(std::move(task));
        const auto sync = station->bo->lastRequest(QStringLiteral("sync/GetRemoteData"));
        // The sync request must have been sent in the failing rows too, and this check comes
        // before the pointer-like access below.
        QVERIFY(sync);
        QCOMPARE(sync->methodName, QStringLiteral("POST"));
        QVERIFY(sync->query.isEmpty());
        // Checked before success and failure part ways: the loading state has to be lifted in both
        // cases, or a failed sync would leave the screen busy.
        QVERIFY(!home->isLoading());
        FakeUi &ui = station->fakeUi();
        QCOMPARE(ui.snackbars.size(), 1);
        if (fails) {
            QCOMPARE(ui.lastSnackbar().kind, SnackbarKind::Error);
            QCOMPARE(ui.lastSnackbar().title, translate(QStringLiteral("update_database_error")));
            QCOMPARE(ui.lastSnackbar().message, message);
            // A failed sync must not reload the business data. This relies on start() not leaving
            // a request of this name behind, which is also what gives the opposite check in the
            // success branch its meaning.
            QVERIFY(!station->bo->lastRequest(QStringLiteral("CurrentBusinessBranch")));
        } else {
            QCOMPARE(ui.lastSnackbar().kind, SnackbarKind::Success);
            QCOMPARE(ui.lastSnackbar().message, message);
            QVERIFY(station->bo->lastRequest(QStringLiteral("CurrentBusinessBranch"))); // reloaded after it
        }
        // Work started by the reload can outlast the task. Waiting for it to reach zero, for up to
        // 10 seconds, keeps cleanup() from destroying the station underneath it.
        QVERIFY(waitUntil([&] { return station->app->backgroundWork() == 0; }, 10000));
    }

private:
    // Owned by the test class and replaced for every row; null outside the span between init() and
    // cleanup().
    std::unique_ptr<Station> station;
};

// The class is declared with Q_OBJECT in a .cpp, so its moc output has to be included after the
// declaration, as the last line does.
ORLIX_REGISTER_GUI_TEST(TstHomeEntries)
#include "tst_home_entries.moc"
