// The cash drawer against the test back office: the statement of the open day and shift in two
// currencies with its totals and balance, adding, editing and deleting movements behind their gates
// with one post and one history entry each, the checks that refuse a movement, and the window menu.

#include "core/app/setup_locator.h"
#include "core/controllers/cash_drawer_controllers/cash_drawer_controller.h"
#include "core/controllers/cash_drawer_controllers/cash_drawer_dialog.h"
#include "core/controllers/keyboard_controllers/keyboard_sheet.h"
#include "core/controllers/note_controllers/note_routes.h"
#include "core/controllers/widget_controllers/window_menu.h"
#include "models/test_registry.h"
#include "period_fixture.h"

#include <cmath>

using namespace period_fixture;

namespace {
// The ids of the day and shift that readOpenPeriod() puts into App; posted movements and the
// statement's parameters are compared with them.
const QString kDay = QString::fromLatin1(backoffice::kWorkingDayId);
const QString kShift = QString::fromLatin1(backoffice::kCashierShiftId);
// The fixture's movements: USD (main, rate 1) and Riel (rate 4100); and the cash of the shift's paid bill (init).
constexpr double kStarting = 100.0 + 200000.0 / 4100.0;
// In dollars like the other constants here, so riel movements count with their converted amount.
constexpr double kCashIn = 20.0 + 10.0;
constexpr double kCashOut = 5.0;
// What stays in the drawer from the bill that init() adds: 200 given less 20 change.
constexpr double kCollected = 180.0;
// Made in riel: 20,500 at rate 4100 is 5 dollars.
constexpr double kDeposit = 5.0;
// 148.7805 + 30 - 5 + 180 - 5 = 348.7805. The fraction below a cent comes from the 200,000 riel,
// and the tests at the limit of the balance depend on it.
constexpr double kBalance = kStarting + kCashIn - kCashOut + kCollected - kDeposit;

// Finds a row by its id, or null. The pointer leads into the controller's own list, so use it at
// once and not across a save, delete or reload. A row without an id does not match.
const CashDrawerAmountInfoModel *rowWithId(const CashDrawerController *c, const QString &id)
{
    for (const CashDrawerAmountInfoModel &row : c->cashDrawerAmountInfos()) {
        if (row.id == id)
            return &row;
    }
    return nullptr;
}

// A cash-in of the statement, in dollars.
Json cashIn(double dollars)
{
    Json row = Json::object();
    // A fresh id for each call, so several rows in one statement stay distinct.
    row["id"] = uuid::v4().toStdString();
    row["transaction_type"] = "Cash In";
    row["title"] = "Cash In";
    row["amount"] = dollars;
    // Equal to the amount because the row is in the main currency at rate 1.
    row["base_currency_amount"] = dollars;
    row["multiplier_value"] = 1;
    row["currency_id"] = 1;
    row["exchange_rate"] = 1.0;
    row["allow_edit"] = true;
    return row;
}

// The first row of a type in the statement's order, or null. Callers dereference it directly,
// relying on the fixture holding a movement of that type, and copy the row because the list
// changes under them.
const CashDrawerAmountInfoModel *firstOfType(const CashDrawerController *c, const QString &type)
{
    for (const CashDrawerAmountInfoModel &row : c->cashDrawerAmountInfos()) {
        if (row.transaction_type == type)
            return &row;
    }
    return nullptr;
}
} // namespace

// Drives the controller through its public handlers, with the fake screen answering dialogs and
// the test back office recording requests. init() makes a station that is not signed in yet, so a
// test can still change settings or the statement; openDrawer() then signs in, loads the page and
// wipes what was recorded. From there a test counts its own posts, history entries and snackbars
// from zero.
class TstCashDrawerController : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { setupLocator(); }
    void init()
    {
        // Runs before each data row as well, so movements saved or deleted by one row are not met
        // by the next.
        station = std::make_unique<Station>();
        // The shift's paid bill: $180 taken in cash ($200 given, $20 back).
        station->bo->addPaidBill(
            Json::array({ { { "payment_type_id", 1 }, { "payment_amount", 200.0 }, { "change_amount", 20.0 } } }));
    }
    // Runs after a failed test too, so a half-finished dialog or fault does not reach the next
    // one.
    void cleanup() { station.reset(); }

    void theStatementOfTheOpenDayAndShift()
    {
        CashDrawerController *c = openDrawer();
        QVERIFY(c);
        QCOMPARE(c->popupMenuItems().size(), size_t(0)); // not Windows
        QCOMPARE(App::authUserName, QString()); // the start clears the acting user
        // Counts rows, not money: the pending order row is among them although it adds nothing to
        // the balance.
        QCOMPARE(c->cashDrawerAmountInfos().size(), size_t(8)); // 6 stored, collected, pending order

        // The name doubles as the failure message, since the loop below checks all rows on the
        // same lines.
        struct Expected
        {
            const char *name;
            CashDrawerAmountData data;
            double total;
        };
        const QList<Expected> table {
            { "starting amount", c->getTotalStartingAmount(), kStarting },
            { "cash in", c->getTotalCashIn(), kCashIn },
            { "cash out", c->getTotalCashOut(), kCashOut },
            { "cash collected", c->getTotalCashCollected(), kCollected },
            // Only Riel was deposited: the total still shows the main currency's symbol.
            { "cash deposit", c->getTotalCashDeposit(), kDeposit },
            { "balance", c->getTotalCurrentBalance(), kBalance },
        };
        for (const Expected &e : table) {
            // Compared with a tolerance because riel amounts are divided by 4100 and do not come
            // out exact in binary.
            QVERIFY2(std::abs(e.data.total - e.total) < 1e-9, e.name);
            QVERIFY2(e.data.symbol == QStringLiteral("$"), e.name);
        }
        // 348.7805 is cut to two decimals for display; the total itself keeps the fraction.
        QCOMPARE(App::mainCurrencyFormat(c->getTotalCurrentBalance().total), QStringLiteral(" $ 348.78"));
    }

    void theStatementIsAskedForTheDayAndShift_data()
    {
        // Day and shift go in as raw ids; the parameter is the exact text expected in the request,
        // quotes included.
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("shift");
        QTest::addColumn<QString>("parameter");
        QTest::newRow("the open day and shift")
            << kDay << kShift << QStringLiteral("'") + kDay + QStringLiteral("', '") + kShift + QStringLiteral("'");
        // Ids reach the procedure as they are, a quote doubled; nothing is percent-encoded.
        QTest::newRow("a quote and a blank")
            << QStringLiteral("day 1's") << QStringLiteral("shift #2&x") << QStringLiteral("'day 1''s', 'shift #2&x'");
    }
    // Opens the controller by hand instead of through openDrawer(), which would load it with the
    // fixture's ids and then clear the request under test.
    void theStatementIsAskedForTheDayAndShift()
    {
        QFETCH(QString, day);
        QFETCH(QString, shift);
        QFETCH(QString, parameter);
        QVERIFY(station->start());
        QVERIFY(readOpenPeriod(*station));
        // Has to follow readOpenPeriod(), which would otherwise put the back office's own ids
        // back.
        App::currentWorkingDay.id = day;
        App::currentCashierShift.id = shift;
        // Drops the requests of the sign-in, so the last GetData found below is the controller's.
        station->bo->clear();
        auto *c = Registry::instance().put<CashDrawerController>();
        QVERIFY(QTest::qWaitFor([c] { return !c->isLoading(); }, 10000));
        const auto call = station->bo->lastRequest(QStringLiteral("GetData"));
        QVERIFY(call);
        // GetData is one path for stored procedures, so the name is checked before the parameter
        // is trusted to be the statement's.
        JCOMPARE(call->json()["procedure_name"], Json("sp_get_cash_drawer_amount_info"));
        QCOMPARE(text(call->json(), "procedure_parameter"), parameter);
    }

    void symbolsFollowTheMainCurrency()
    {
        CashDrawerController *c = openDrawer();
        QVERIFY(c);
        // Rows only in Riel: the balance has no symbol; a type total falls back to the main currency's.
        std::vector<CashDrawerAmountInfoModel> riel;
        // Keeps the rows of currency 2, the riel, by filtering what was loaded, so no second back
        // office answer is needed.
        for (const CashDrawerAmountInfoModel &row : c->cashDrawerAmountInfos()) {
            if (row.currency_id == 2)
                riel.push_back(row);
        }
        // Assigning replaces the list in place; the totals are worked out from it on the next
        // call, without a read from the server.
        c->cashDrawerAmountInfos = riel;
        QCOMPARE(c->getTotalCurrentBalance().symbol, QString());
        QCOMPARE(c->getTotalStartingAmount().symbol, QStringLiteral("$"));
        // The fixture's cash out is in dollars and was filtered away, so the sum over no rows is
        // 0.
        QCOMPARE(c->getTotalCashOut().total, 0.0);

        // No main currency: no symbol anywhere.
        for (CurrencyModel &cur : App::currencyList)
            cur.is_main = false;
        // The fallback looks for the currency marked main. With none marked, a type total loses
        // its symbol as well, though its riel rows are still there.
        QCOMPARE(c->getTotalStartingAmount().symbol, QString());
        QCOMPARE(c->getTotalCurrentBalance().symbol, QString());

        // An empty statement gives zero and an empty symbol, not an error.
        c->cashDrawerAmountInfos = std::vector<CashDrawerAmountInfoModel> {};
        QCOMPARE(c->getTotalCurrentBalance().total, 0.0);
        QCOMPARE(c->totalData(cash_drawer::cashIn).symbol, QString());
    }

    void aFailedReadShowsNoMovement()
    {
        QVERIFY(station->start());
        QVERIFY(readOpenPeriod(*station));
        // Armed after the period has been read, so that the fault is kept for the drawer's own
        // read. openDrawer() is avoided here because its reset would wipe the error snackbar that
        // is counted below.
        station->bo->failNext(QStringLiteral("GetData"), BackOffice::Fault::withStatus(500, "{\"message\":\"boom\"}"));
        auto *c = Registry::instance().put<CashDrawerController>();
        QVERIFY(QTest::qWaitFor([c] { return !c->isLoading(); }, 10000));
        // Loading ends in spite of the failure, with an empty list, a zero balance and a single
        // error shown.
        QVERIFY(c->cashDrawerAmountInfos().empty());
        QCOMPARE(c->getTotalCurrentBalance().total, 0.0);
        QCOMPARE(station->fakeUi().count(SnackbarKind::Error), 1);
    }

    void addingPostsOnceWithItsHistory_data()
    {
        // `amount` is typed in the chosen currency and `base` is the same sum in dollars: 41,000 /
        // 4100 = 10 and 82,000 / 4100 = 20. The multiplier is the sign with which the movement
        // enters the balance.
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("multiplier");
        QTest::addColumn<int>("currencyId");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<double>("base");
        QTest::addColumn<QString>("dialogTitle");
        QTest::addColumn<QString>("alertTitle");
        QTest::newRow("cash in, riel") << "Cash In" << 1 << 2 << "41000" << 10.0 << "add_cash_in"
                                       << "add_cash_in";
        QTest::newRow("cash out, dollar") << "Cash Out" << -1 << 1 << "12.5" << 12.5 << "add_cash_out"
                                          << "add_cash_out";
        QTest::newRow("deposit, riel") << "Cash Deposit" << -1 << 2 << "82000" << 20.0 << "add_cash_deposit"
                                       << "add_cash_deposit";
    }
    // Follows one movement from the dialog to the post, the list, the history entry and a fresh
    // read from the server.
    void addingPostsOnceWithItsHistory()
    {
        QFETCH(QString, type);
        QFETCH(int, multiplier);
        QFETCH(int, currencyId);
        QFETCH(QString, amount);
        QFETCH(double, base);
        QFETCH(QString, dialogTitle);
        QFETCH(QString, alertTitle);
        CashDrawerController *c = openDrawer();
        QVERIFY(c);
        // Size and balance are taken first, so the checks after the save measure the change and
        // not a fixed sum.
        const size_t before = c->cashDrawerAmountInfos().size();
        const double balance = c->getTotalCurrentBalance().total;

        c->onAddCashDrawerAmount(type, multiplier);
        const auto *dialog = station->fakeUi().lastOpened(cash_drawer_dialog::name);
        QVERIFY(dialog);
        QCOMPARE(dialog->args.value(cash_drawer_dialog::argTitle).toString(), translate(dialogTitle));
        // The dialog works on a separate draft, cashDrawerAmount(), which already carries its
        // creator before anything is typed.
        QVERIFY(c->cashDrawerAmount());
        QCOMPARE(c->cashDrawerAmount()->created_by, QStringLiteral("admin"));
        c->onCurrencySeletedValueChanged(App::getCurrency(currencyId));
        c->onAmountValueChanged(amount);
        c->onNoteValueChanged(QStringLiteral("float top-up"));
        // The destination belongs to a deposit, so the other types leave it unset.
        if (type == cash_drawer::cashDeposit)
            c->onDepositValueChanged(QStringLiteral("ABA Bank"));
        // Runs the coroutine to its end; true means that the server accepted the movement.
        QVERIFY(wait(c->onAcceptPressed()));

        const QList<Json> saves = posted(*station->bo, QStringLiteral("CashDrawerAmount/Save"));
        QCOMPARE(saves.size(), 1);
        const Json &body = saves[0];
        // The empty id marks a new record; the server gives the real one, which is checked on the
        // added row below.
        QCOMPARE(text(body, "id"), uuid::kEmpty);
        QCOMPARE(text(body, "working_day_id"), kDay);
        QCOMPARE(text(body, "cashier_shift_id"), kShift);
        QCOMPARE(text(body, "business_branch_id"), QString::fromLatin1(backoffice::kBusinessBranchId));
        QCOMPARE(text(body, "cash_drawer_id"), QString::fromLatin1(backoffice::kCashDrawerId));
        QCOMPARE(text(body, "outlet_id"), QString::fromLatin1(backoffice::kOutletId));
        QCOMPARE(text(body, "transaction_type_name"), type);
        JCOMPARE(body["currency_id"], Json(currencyId));
        // The amount stays in the currency that was typed and the base amount is converted: 41000
        // and 10 for the first row.
        QCOMPARE(number(body, "amount"), amount.toDouble());
        QVERIFY(std::abs(number(body, "base_currency_amount") - base) < 1e-9);
        JCOMPARE(body["multiplier_value"], Json(multiplier));
        QCOMPARE(text(body, "note"), QStringLiteral("float top-up"));
        QCOMPARE(text(body, "created_by"), QStringLiteral("admin"));
        JCOMPARE(body["is_deleted"], Json(false));
        JCOMPARE(body["status"], Json(true));
        JCOMPARE(body["last_modified_by"], Json(nullptr));
        if (type == cash_drawer::cashDeposit)
            QCOMPARE(text(body, "cash_deposit_to"), QStringLiteral("ABA Bank"));

        // The new row, with the server's id, counts at once.
        QCOMPARE(c->cashDrawerAmountInfos().size(), before + 1);
        // A copy, because the reload at the end replaces the list this row sits in.
        const CashDrawerAmountInfoModel added = c->cashDrawerAmountInfos().back();
        QVERIFY(!uuid::isEmpty(added.id.value_or(QString())));
        QCOMPARE(added.transaction_type, type);
        QCOMPARE(added.allow_edit, std::optional<bool>(true));
        // The sign comes from the multiplier: the riel cash in raises the balance by 10, the riel
        // deposit lowers it by 20.
        QVERIFY(std::abs(c->getTotalCurrentBalance().total - (balance + multiplier * base)) < 1e-9);
        QVERIFY(!station->fakeUi().isDialogOpen());
        QCOMPARE(station->fakeUi().snackbars.first().title, translate(alertTitle));
        // The typed amount is back to 0, so the next dialog does not begin with it.
        QCOMPARE(c->inputAmount(), 0.0);

        const Json h = station->history(QStringLiteral("Add ") + type);
        QVERIFY(text(h, "description").startsWith(QStringLiteral("User admin Add ") + type + QStringLiteral(" on ")));
        // The history shows the amount in its own currency, not converted to dollars.
        QVERIFY(text(h, "description")
                    .endsWith(QStringLiteral(", Amount: ") + App::currencyFormat(currencyId, amount.toDouble())));
        QCOMPARE(histories(*station->bo, QStringLiteral("Add ") + type).size(), 1);

        // The server keeps it: the next read of the statement has it too.
        wait(c->onInitState());
        // Looked up by the server's id in a newly read statement, so a row merely added on the
        // station would not pass.
        QVERIFY(rowWithId(c, added.id.value_or(QString())));
    }

    void editingPostsOnceWithItsHistory()
    {
        CashDrawerController *c = openDrawer();
        QVERIFY(c);
        // Copied before the edit, since the old values are needed after the row in the list has
        // changed.
        const CashDrawerAmountInfoModel cashOut = *firstOfType(c, cash_drawer::cashOut);
        c->onSelected(QStringLiteral("edit"), cashOut);
        const auto *dialog = station->fakeUi().lastOpened(cash_drawer_dialog::name);
        QVERIFY(dialog);
        QCOMPARE(
            dialog->args.value(cash_drawer_dialog::argTitle).toString(), translate(QStringLiteral("edit_cash_out")));
        // The dialog starts with the row's own currency, so nothing has to be chosen before
        // saving.
        QCOMPARE(c->currency()->id, std::optional<int>(1));
        c->onAmountValueChanged(QStringLiteral("7"));
        // What is typed stays in the dialog's copy until the save succeeds.
        QCOMPARE(rowWithId(c, cashOut.id.value_or(QString()))->amount, std::optional<double>(5.0));
        QVERIFY(wait(c->onAcceptPressed()));

        const QList<Json> saves = posted(*station->bo, QStringLiteral("CashDrawerAmount/Save"));
        QCOMPARE(saves.size(), 1);
        // The row's own id goes out, where a new movement sends the empty one; that is what makes
        // this save an update.
        QCOMPARE(text(saves[0], "id"), cashOut.id.value_or(QString()));
        QCOMPARE(number(saves[0], "amount"), 7.0);
        QCOMPARE(rowWithId(c, cashOut.id.value_or(QString()))->amount, std::optional<double>(7.0));
        // The row is changed where it stands. An edit that appended would make nine.
        QCOMPARE(c->cashDrawerAmountInfos().size(), size_t(8));
        QCOMPARE(station->fakeUi().snackbars.first().title, translate(QStringLiteral("cash_in")));
        QCOMPARE(station->fakeUi().snackbars.first().message, translate(QStringLiteral("edit_success")));

        const Json h = station->history(QStringLiteral("Edit Cash Out"));
        // Both sums are in the entry, 5 and then 7, so the old amount must be kept until the
        // history has been written.
        QVERIFY(text(h, "description")
                    .contains(QStringLiteral(", Old Amount: ") + App::currencyFormat(1, 5.0)
                        + QStringLiteral(", Amount: ") + App::currencyFormat(1, 7.0)));
        QCOMPARE(histories(*station->bo, QStringLiteral("Edit Cash Out")).size(), 1);
    }

    void closingTheDialogKeepsTheRow()
    {
        CashDrawerController *c = openDrawer();
        QVERIFY(c);
        // Shadows the cashIn() helper of this file; here it is the stored row to compare with
        // afterwards.
        const CashDrawerAmountInfoModel cashIn = *firstOfType(c, cash_drawer::cashIn);
        c->onEditPressed(cashIn);
        c->onAmountValueChanged(QStringLiteral("999"));
        c->onClosePressed();
        QVERIFY(!station->fakeUi().isDialogOpen());
        // Closing throws the draft away: the typed 999 is gone, the row has its old amount, and
        // nothing was posted.
        QCOMPARE(c->inputAmount(), 0.0);
        QCOMPARE(rowWithId(c, cashIn.id.value_or(QString()))->amount, cashIn.amount);
        QVERIFY(posted(*station->bo, QStringLiteral("CashDrawerAmount/Save")).isEmpty());
    }

    void deletingPostsOnceWithItsHistory_data()
    {
        QTest::addColumn<bool>("askReason");
        QTest::newRow("with a reason") << true;
        QTest::newRow("without") << false;
    }
    void deletingPostsOnceWithItsHistory()
    {
        QFETCH(bool, askReason);
        QVERIFY(station->bo->listen() != 0);
        // Setting 14 decides whether a reason is asked for, "1" yes and "0" no. It is set before
        // openDrawer() signs in, so the station starts with it.
        station->bo->setSetting(14, askReason ? QStringLiteral("1") : QStringLiteral("0"));
        CashDrawerController *c = openDrawer();
        QVERIFY(c);
        // The fake screen's answers are given after openDrawer(), because that resets the fake
        // screen.
        station->fakeUi().confirmAnswer = FakeUi::ConfirmAnswer::Yes;
        // The note screen hands its text over through the callback in its arguments; the returned
        // value is left empty.
        station->fakeUi().answer(note_screen::route, [](const QVariantMap &args) {
            args.value(note_screen::argOnAccept).value<UiValueCallback>()(QStringLiteral("Counted twice"));
            return QVariant();
        });
        // A copy, as the row leaves the list during the test.
        const CashDrawerAmountInfoModel cashOut = *firstOfType(c, cash_drawer::cashOut);
        const QString id = cashOut.id.value_or(QString());
        c->onSelected(QStringLiteral("delete"), cashOut);
        QCOMPARE(station->fakeUi().confirms.size(), 1);
        QCOMPARE(station->fakeUi().confirms[0].title, App::currencyFormat(1, 5.0));
        QCOMPARE(station->fakeUi().confirms[0].message, translate(QStringLiteral("do_you_want_to_delete")));
        // onSelected() returns before the delete has finished, so the test waits for the row to
        // go. In one data row the note screen comes in between.
        QVERIFY(QTest::qWaitFor([&] { return !rowWithId(c, id); }, 5000));

        const auto *note = station->fakeUi().lastOpened(note_screen::route);
        // Checks both directions: the note screen must open when a reason is wanted and must stay
        // away otherwise.
        QCOMPARE(note != nullptr, askReason);
        if (note) {
            QCOMPARE(note->args.value(note_screen::argCategoryNoteId).toInt(), 13);
            QCOMPARE(note->args.value(note_screen::argProductId).toInt(), 0);
            // The reason is marked as required and starts out empty, so the cashier has to type
            // one.
            QVERIFY(note->args.value(note_screen::argIsRequired).toBool());
            QCOMPARE(note->args.value(note_screen::argNoteText).toString(), QString());
        }
        const QList<Json> deletes = posted(*station->bo, QStringLiteral("CashDrawerAmount/delete"));
        QCOMPARE(deletes.size(), 1);
        QCOMPARE(text(deletes[0], "id"), id);
        QCOMPARE(text(deletes[0], "deleted_by"), QStringLiteral("admin"));
        QVERIFY(!text(deletes[0], "deleted_date").isEmpty());
        JCOMPARE(deletes[0]["deleted_note"], Json(nullptr)); // the reason goes to the history only
        // The fixture has a single cash out, so with it gone the type's total is zero.
        QVERIFY(std::abs(c->getTotalCashOut().total) < 1e-9);

        const Json h = station->history(QStringLiteral("Delete Cash Out"));
        QVERIFY(text(h, "description").startsWith(QStringLiteral("User admin Delete Cash Out on ")));
        // Without a reason the entry is still written, with an empty note.
        QCOMPARE(text(h, "note"), askReason ? QStringLiteral("Counted twice") : QString());
        QCOMPARE(histories(*station->bo, QStringLiteral("Delete Cash Out")).size(), 1);
        QCOMPARE(station->fakeUi().snackbars.first().title, translate(QStringLiteral("delete_success")));

        // A new read shows that the server dropped the row too, not just this station's list.
        wait(c->onInitState());
        QVERIFY(!rowWithId(c, id));
    }

    // Each row pairs a setting with a user. With the setting at "0" the signed-in user's own
    // permission decides; with "1" a PIN is asked and the owner of the PIN decides.
    void theGates_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("settingId");
        QTest::addColumn<QString>("settingValue");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("pin"); // "" when no PIN is asked
        QTest::addColumn<QString>("opened"); // "dialog", "confirm" or "" (refused)
        // The user name left in App::authUserName once the gate has decided.
        QTest::addColumn<QString>("acting");
        QTest::newRow("add, own permission") << "add" << 13 << "0"
                                             << "sokha"
                                             << ""
                                             << "dialog"
                                             << "sokha";
        // Refused without a PIN: no dialog or question opens, and the signed-in user remains the
        // acting one.
        QTest::newRow("delete, no permission") << "delete" << 66 << "0"
                                               << "sokha"
                                               << ""
                                               << ""
                                               << "sokha";
        // The manager's PIN lets the delete go on to its question, and the manager becomes the
        // acting user although sokha is signed in.
        QTest::newRow("delete, by PIN") << "delete" << 66 << "1"
                                        << "sokha" << backoffice::kManagerPin << "confirm"
                                        << "manager";
        // The admin is signed in, but the waiter's PIN is what counts: the edit is refused and no
        // acting user is left.
        QTest::newRow("edit, PIN without permission") << "edit" << 13 << "1"
                                                      << "admin" << backoffice::kWaiterPin << ""
                                                      << "";
        QTest::newRow("edit, by PIN") << "edit" << 13 << "1"
                                      << "sokha" << backoffice::kAdminPin << "dialog"
                                      << "admin";
    }
    void theGates()
    {
        QFETCH(QString, action);
        QFETCH(int, settingId);
        QFETCH(QString, settingValue);
        QFETCH(QString, user);
        QFETCH(QString, pin);
        QFETCH(QString, opened);
        QFETCH(QString, acting);
        QVERIFY(station->bo->listen() != 0);
        // Set before the sign-in inside openDrawer(), so the gate meets it from the start.
        station->bo->setSetting(settingId, settingValue);
        CashDrawerController *c = openDrawer(user);
        QVERIFY(c);
        // Prepared after openDrawer() because of its reset. Rows without a PIN prepare no answer,
        // as no PIN screen should open.
        if (!pin.isEmpty())
            answerPinWith(station->fakeUi(), pin);
        const CashDrawerAmountInfoModel cashIn = *firstOfType(c, cash_drawer::cashIn);
        // Adding has its own button and takes a type and a sign; edit and delete come through a
        // row's menu by key.
        if (action == QStringLiteral("add"))
            c->onAddCashDrawerAmount(cash_drawer::cashIn, 1);
        else
            c->onSelected(action, cashIn);

        // Checked without waiting: with the fake screen answering at once, the gate has settled by
        // the time the call returns.
        QCOMPARE(station->fakeUi().lastOpened(QStringLiteral("authorize")) != nullptr, !pin.isEmpty());
        QCOMPARE(station->fakeUi().lastOpened(cash_drawer_dialog::name) != nullptr, opened == QStringLiteral("dialog"));
        QCOMPARE(station->fakeUi().confirms.size(), opened == QStringLiteral("confirm") ? 1 : 0);
        // The permission message is looked for when the user's own right was missing; a refusal
        // after a PIN is judged by nothing having opened.
        if (opened.isEmpty() && pin.isEmpty())
            QCOMPARE(station->fakeUi().lastSnackbar().title, translate(QStringLiteral("permission")));
        QCOMPARE(App::authUserName, acting);
    }

    void checksBeforeThePost_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("currencyId"); // 0: none chosen; 3: a currency without a rate; 4: rate 0
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("title"); // "" when the movement is posted
        QTest::addColumn<QString>("message");
        QTest::addColumn<QList<double>>("drawer"); // the statement's movements in dollars; none: the fixture's
        QTest::newRow("no currency") << "Cash In" << 0 << "10"
                                     << "add_cash_in"
                                     << "please_choose_currency" << QList<double> {};
        // Zero is refused for a cash in as well, where no balance limit applies.
        QTest::newRow("zero") << "Cash In" << 1 << "0"
                              << "add_cash_in"
                              << "amount_cannot_zero" << QList<double> {};
        // Text that is no number is refused with the same message as a zero.
        QTest::newRow("not a number") << "Cash In" << 1 << "1.2.3"
                                      << "add_cash_in"
                                      << "amount_cannot_zero" << QList<double> {};
        // 400 is above the 348.78 in the drawer.
        QTest::newRow("cash out above the balance") << "Cash Out" << 1 << "400"
                                                    << "cash_out"
                                                    << "cash_cannot_greater_than_current_balance" << QList<double> {};
        // Compared after conversion: 1,500,000 / 4100 is about 365.85 dollars, above 348.78.
        QTest::newRow("deposit above the balance in riel")
            << "Cash Deposit" << 2 << "1500000"
            << "cash_deposit"
            << "cash_cannot_greater_than_current_balance" << QList<double> {};
        // The balance is 348.7805, so the 348.78 shown on the page fits under it and may be taken
        // out.
        QTest::newRow("cash out of the whole balance") << "Cash Out" << 1 << "348.78"
                                                       << ""
                                                       << "" << QList<double> {};
        // Money coming in has no upper limit, even far above the balance.
        QTest::newRow("cash in of any amount") << "Cash In" << 1 << "10000"
                                               << ""
                                               << "" << QList<double> {};
        QTest::newRow("currency without a rate") << "Cash In" << 3 << "10"
                                                 << "add_cash_in"
                                                 << "rate" << QList<double> {};
        // Amounts are divided by the rate, so a rate of 0 has no usable result and is refused like
        // a missing one.
        QTest::newRow("currency with rate 0") << "Cash Out" << 4 << "10"
                                              << "add_cash_in"
                                              << "rate" << QList<double> {};
        // A drawer of 50.00 and 4.77 holds 54.769999999999996: the 54.77 it shows may all go out, a cent more may not.
        for (const char *type : { "Cash Out", "Cash Deposit" }) {
            // The title a refused movement of this type carries, used by the row that goes a cent
            // too far.
            const QString title = QString::fromLatin1(type) == cash_drawer::cashOut ? QStringLiteral("cash_out")
                                                                                    : QStringLiteral("cash_deposit");
            QTest::addRow("%s of exactly a balance of 50 + 4.77", type) << type << 1 << "54.77"
                                                                        << ""
                                                                        << "" << QList<double> { 50.0, 4.77 };
            QTest::addRow("%s a cent over a balance of 50 + 4.77", type)
                << type << 1 << "54.78" << title << "cash_cannot_greater_than_current_balance"
                << QList<double> { 50.0, 4.77 };
        }
    }
    void checksBeforeThePost()
    {
        QFETCH(QString, type);
        QFETCH(int, currencyId);
        QFETCH(QString, amount);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QFETCH(QList<double>, drawer);
        // The statement must be replaced before openDrawer(), which reads it. Rows with an empty
        // list keep the fixture's movements.
        if (!drawer.isEmpty()) {
            Json rows = Json::array();
            for (double dollars : drawer)
                rows.push_back(cashIn(dollars));
            station->bo->setProcedure(QStringLiteral("sp_get_cash_drawer_amount_info"), rows);
        }
        CashDrawerController *c = openDrawer();
        QVERIFY(c);
        // Its exchange rate is left unset; the copy below differs in having one, with the value 0.
        CurrencyModel noRate;
        noRate.id = 3;
        noRate.currency_name_en = QStringLiteral("Baht");
        noRate.currency_name_kh = QStringLiteral("Baht");
        noRate.symbol = QStringLiteral("฿");
        CurrencyModel zeroRate = noRate;
        zeroRate.id = 4;
        zeroRate.currency_name_en = QStringLiteral("Dong");
        zeroRate.currency_name_kh = QStringLiteral("Dong");
        zeroRate.exchange_rate = 0.0;
        // Added after the sign-in, so the loading of the currencies does not overwrite them.
        App::currencyList.push_back(noRate);
        App::currencyList.push_back(zeroRate);

        c->onAddCashDrawerAmount(type, type == cash_drawer::cashIn ? 1 : -1);
        // For 0 no currency is passed, leaving the draft as the dialog opened it.
        if (currencyId != 0)
            c->onCurrencySeletedValueChanged(App::getCurrency(currencyId));
        c->onAmountValueChanged(amount);
        const bool saved = wait(c->onAcceptPressed());
        // An empty expected title stands for success, so the same column decides the result and
        // the number of posts.
        QCOMPARE(saved, title.isEmpty());
        QCOMPARE(posted(*station->bo, QStringLiteral("CashDrawerAmount/Save")).size(), title.isEmpty() ? 1 : 0);
        if (title.isEmpty())
            return;
        QVERIFY(station->fakeUi().isDialogOpen()); // kept with what was typed
        const FakeUi::Snack warning = station->fakeUi().lastSnackbar();
        QCOMPARE(warning.kind, SnackbarKind::Warning);
        QCOMPARE(warning.title, translate(title));
        // "rate" is a marker of this test, not a message key: the real text starts with the
        // currency's name, so it is checked in parts.
        if (message == QStringLiteral("rate")) {
            QVERIFY(warning.message.startsWith(App::getCurrency(currencyId)->currency_name_en.value_or(QString())));
            QVERIFY(warning.message.contains(translate(QStringLiteral("not_set"))));
        } else {
            QCOMPARE(warning.message, translate(message, { { QStringLiteral("title"), translate(title) } }));
        }
    }

    // Cash leaving a drawer that another station shares is held to the balance as it stands at the save, not
    // as it was read when the page opened; a balance that cannot be read lets no cash out.
    void cashOutIsHeldToTheBalanceAtTheSave_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("readable");
        // Both types that take cash out are covered, each with a changed statement and with one
        // that cannot be read.
        for (const QString &type : { cash_drawer::cashOut, cash_drawer::cashDeposit }) {
            QTest::addRow("%s, another station took cash out", qPrintable(type)) << type << true;
            QTest::addRow("%s, the statement cannot be read", qPrintable(type)) << type << false;
        }
    }
    void cashOutIsHeldToTheBalanceAtTheSave()
    {
        QFETCH(QString, type);
        QFETCH(bool, readable);
        CashDrawerController *c = openDrawer();
        QVERIFY(c);
        // The page has loaded the full 348.78 before the drawer changes behind it, so a check
        // against that old figure would let the 100 below through.
        QVERIFY(std::abs(c->getTotalCurrentBalance().total - kBalance) < 1e-9);
        if (readable) {
            // Another station's movement, put straight into the server's store so that this
            // controller hears nothing of it. It leaves 48.78, less than the 100 to be taken.
            Json taken = Json::object();
            taken["id"] = "1f000099-0000-4000-8000-000000000099";
            // The same day and shift as the open ones, so that the statement counts it.
            taken["working_day_id"] = kDay.toStdString();
            taken["cashier_shift_id"] = kShift.toStdString();
            taken["transaction_type_name"] = "Cash Out";
            taken["amount"] = 300.0;
            taken["base_currency_amount"] = 300.0;
            taken["multiplier_value"] = -1;
            taken["currency_id"] = 1;
            taken["exchange_rate"] = 1.0;
            taken["is_deleted"] = false;
            taken["created_date"] = "2024-06-01T09:00:00.000";
            station->bo->collection(QStringLiteral("CashDrawerAmount")).push_back(taken);
        } else {
            // Set once the page is open: the balance on screen is good, but the read made for the
            // save fails.
            station->bo->setFault(QStringLiteral("GetData"), BackOffice::Fault::withStatus(500));
        }
        c->onAddCashDrawerAmount(type, -1);
        c->onCurrencySeletedValueChanged(App::getCurrency(1));
        c->onAmountValueChanged(QStringLiteral("100"));
        QVERIFY(!wait(c->onAcceptPressed()));
        QVERIFY(posted(*station->bo, QStringLiteral("CashDrawerAmount/Save")).isEmpty());
        // The dialog stays open after the refusal, so the typed amount can be corrected.
        QVERIFY(station->fakeUi().isDialogOpen());
        if (!readable) {
            // A failed read is reported as an error, unlike the warning for a balance that is too
            // low.
            QCOMPARE(station->fakeUi().lastSnackbar().kind, SnackbarKind::Error);
            return;
        }
        // The refused save still brought the page up to date: it now shows 48.78.
        QVERIFY(std::abs(c->getTotalCurrentBalance().total - (kBalance - 300.0)) < 1e-9);
        QCOMPARE(station->fakeUi().lastSnackbar().message,
            translate(QStringLiteral("cash_cannot_greater_than_current_balance"),
                { { QStringLiteral("title"), translate(cash_drawer::titleKey(type)) } }));
    }

    void anEditGivesBackItsOldAmountInItsOwnCurrency()
    {
        // The deposit of 20,500 riel (5 dollars) may grow by the balance, not by 20,500 dollars.
        CashDrawerController *c = openDrawer();
        QVERIFY(c);
        // Kept in riel, the case where an amount and its dollar value differ.
        const CashDrawerAmountInfoModel deposit = *firstOfType(c, cash_drawer::cashDeposit);
        const double balance = c->getTotalCurrentBalance().total;

        c->onEditPressed(deposit);
        // The limit is the balance plus the old 5 dollars, 353.78 or 1,450,500 riel. This types
        // 1,860,500, which is 100 dollars over; counting the old 20,500 as dollars would let it
        // pass.
        c->onAmountValueChanged(QString::number((balance + 5.0 + 100.0) * 4100.0, 'f', 0));
        QVERIFY(!wait(c->onAcceptPressed()));
        QCOMPARE(station->fakeUi().lastSnackbar().message,
            translate(QStringLiteral("cash_cannot_greater_than_current_balance")));
        // Clears the warning before the second attempt.
        station->fakeUi().finishSnackbars();

        // One dollar below the limit, 1,446,400 riel, so the save goes through and about one
        // dollar is left in the drawer.
        c->onAmountValueChanged(QString::number((balance + 5.0 - 1.0) * 4100.0, 'f', 0));
        QVERIFY(wait(c->onAcceptPressed()));
        // One post in total, so the refused attempt sent nothing.
        QCOMPARE(posted(*station->bo, QStringLiteral("CashDrawerAmount/Save")).size(), 1);
        QVERIFY(c->getTotalCurrentBalance().total > 0.0);
    }

    void aSecondPressWhileTheFirstPostsPostsNothing()
    {
        CashDrawerController *c = openDrawer();
        QVERIFY(c);
        // The delay holds the first save open long enough for a second press to arrive.
        station->bo->failNext(QStringLiteral("CashDrawerAmount/Save"), BackOffice::Fault::delay(300));
        c->onAddCashDrawerAmount(cash_drawer::cashIn, 1);
        c->onCurrencySeletedValueChanged(App::getCurrency(1));
        c->onAmountValueChanged(QStringLiteral("3"));
        // The task starts running when called and is kept in a variable, so both presses overlap.
        auto first = c->onAcceptPressed();
        // Waits for the posting flag; pressing earlier might meet the first save before it had
        // begun to post.
        QVERIFY(QTest::qWaitFor([c] { return c->isPosting(); }, 5000));
        // The second press returns false without a post, and the first still ends in success.
        QVERIFY(!wait(c->onAcceptPressed()));
        QVERIFY(wait(std::move(first)));
        QCOMPARE(posted(*station->bo, QStringLiteral("CashDrawerAmount/Save")).size(), 1);

        station->bo->failNext(QStringLiteral("CashDrawerAmount/delete"), BackOffice::Fault::delay(300));
        const CashDrawerAmountInfoModel cashIn = *firstOfType(c, cash_drawer::cashIn);
        // Called directly, past the gate, the question and the reason. The second call follows
        // with no wait, so the guard has to be up as soon as the first returns its task.
        auto deleting = c->_onApiDelete(cashIn, QString());
        QVERIFY(!wait(c->_onApiDelete(cashIn, QString())));
        QVERIFY(wait(std::move(deleting)));
        QCOMPARE(posted(*station->bo, QStringLiteral("CashDrawerAmount/delete")).size(), 1);
    }

    void failuresKeepWhatWasThere()
    {
        CashDrawerController *c = openDrawer();
        QVERIFY(c);
        // The server answers the save with a conflict, and its message word is shown translated.
        station->bo->failNext(
            QStringLiteral("CashDrawerAmount/Save"), BackOffice::Fault::withStatus(409, "{\"message\":\"conflict\"}"));
        c->onAddCashDrawerAmount(cash_drawer::cashIn, 1);
        c->onCurrencySeletedValueChanged(App::getCurrency(1));
        c->onAmountValueChanged(QStringLiteral("3"));
        QVERIFY(!wait(c->onAcceptPressed()));
        QCOMPARE(station->fakeUi().lastSnackbar().kind, SnackbarKind::Error);
        QCOMPARE(station->fakeUi().lastSnackbar().title, translate(QStringLiteral("cash_in_add_error")));
        QCOMPARE(station->fakeUi().lastSnackbar().message, translate(QStringLiteral("conflict")));
        QVERIFY(station->fakeUi().isDialogOpen());
        // Nothing was added on the station and no history entry was written, so the entry depends
        // on a successful save.
        QCOMPARE(c->cashDrawerAmountInfos().size(), size_t(8));
        QVERIFY(histories(*station->bo, QStringLiteral("Add Cash In")).isEmpty());
        // Puts the save's error away, so the delete's error is the one looked at next.
        station->fakeUi().finishSnackbars();

        station->bo->failNext(QStringLiteral("CashDrawerAmount/delete"), BackOffice::Fault::withStatus(500));
        const CashDrawerAmountInfoModel cashOut = *firstOfType(c, cash_drawer::cashOut);
        // A failed delete returns false and the row stays in the list.
        QVERIFY(!wait(c->_onApiDelete(cashOut, QString())));
        QVERIFY(rowWithId(c, cashOut.id.value_or(QString())));
        // Read back still listed: the server did not keep the delete.
        QCOMPARE(station->fakeUi().lastSnackbar().kind, SnackbarKind::Error);
        QCOMPARE(station->fakeUi().lastSnackbar().message,
            translate(QStringLiteral("save_not_kept_by_server"),
                { { QStringLiteral("reason"), translate(QStringLiteral("internal_server_error")) } }));
    }

    void theOnScreenKeyboards()
    {
        CashDrawerController *c = openDrawer();
        QVERIFY(c);
        // One answer serves both kinds of sheet: a number when the numeric flag is set, otherwise
        // text. As with the note screen, the result goes back through the accept callback.
        station->fakeUi().answer(keyboard_sheet::name, [](const QVariantMap &args) {
            const QString typed = args.value(keyboard_sheet::argIsNumeric).toBool() ? QStringLiteral("12.5")
                                                                                    : QStringLiteral("Safe box");
            args.value(keyboard_sheet::argOnAccept).value<UiValueCallback>()(typed);
            return QVariant();
        });
        // Opens the deposit draft that the keyboard handlers below write to; without a draft they
        // would have nothing to fill.
        c->_onAddCashDrawerAmount(cash_drawer::cashDeposit, -1, {});
        c->onKeyboardAmountPressed(QStringLiteral("Amount"));
        const auto *sheet = station->fakeUi().lastOpened(keyboard_sheet::name);
        QVERIFY(sheet->args.value(keyboard_sheet::argIsNumeric).toBool());
        QVERIFY(sheet->args.value(keyboard_sheet::argReadOnly).toBool());
        // No amount has been entered yet, so the sheet starts blank instead of showing a zero.
        QCOMPARE(sheet->args.value(keyboard_sheet::argText).toString(), QString());
        // The accepted text ends up in the draft as a number and in inputAmount(), which must
        // agree.
        QCOMPARE(c->cashDrawerAmount()->amount, std::optional<double>(12.5));
        QCOMPARE(c->inputAmount(), 12.5);
        // The text already in the field is passed along, so the sheet opens with "Bank" and the
        // accepted text replaces it.
        c->onKeyboardDepositPressed(QStringLiteral("Cash Deposit To"), QStringLiteral("Bank"));
        QCOMPARE(station->fakeUi().lastOpened(keyboard_sheet::name)->args.value(keyboard_sheet::argText).toString(),
            QStringLiteral("Bank"));
        QCOMPARE(c->cashDrawerAmount()->cash_deposit_to, QStringLiteral("Safe box"));
        c->onKeyboardNotePressed(QStringLiteral("Note"), QString());
        QCOMPARE(c->cashDrawerAmount()->note, QStringLiteral("Safe box"));
    }

    void theWindowMenu_data()
    {
        // `calls` lists what the fake window should record; a key outside the menu leaves it
        // empty.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("minimize") << "minimize" << QStringList { "minimize" };
        QTest::newRow("exit") << "exit" << QStringList { "exit:0" };
        QTest::newRow("other") << "update_menu" << QStringList {};
    }
    void theWindowMenu()
    {
        QFETCH(QString, key);
        QFETCH(QStringList, calls);
        // Set before the controller is made, since its menu depends on the platform; elsewhere the
        // menu is empty.
        station->platform->info->currentOs = IPlatformInfo::Os::Windows;
        CashDrawerController *c = openDrawer();
        QVERIFY(c);
        QStringList keys;
        for (const PopupMenuItemModel &item : c->popupMenuItems())
            keys << item.key.value_or(QString());
        QCOMPARE(keys, (QStringList { "minimize", "exit" }));
        // Forgets window calls made while opening, so what remains comes from the chosen item.
        station->platform->window->calls.clear();
        PopupMenuItemModel item;
        item.key = key;
        c->onPopupSelected(item);
        QCOMPARE(station->platform->window->calls, calls);
        // Returns whether the key was handled. It comes after the comparison above because it
        // carries out the action a second time.
        QCOMPARE(window_menu::onPopupSelected(item), !calls.isEmpty());
    }

private:
    // Signs in, reads the period and loads the controller. Null means that a step failed or took
    // over ten seconds, so callers check the pointer first. Settings, statements and the platform
    // have to be prepared before this call, fake answers after it.
    CashDrawerController *openDrawer(const QString &user = QStringLiteral("admin"))
    {
        if (!station->start(user) || !readOpenPeriod(*station))
            return nullptr;
        // As the home screen's cash-drawer entry leaves it.
        App::cashDrawerUser = App::currentUser;
        App::cashDrawerUserName = user;
        auto *c = Registry::instance().put<CashDrawerController>();
        if (!QTest::qWaitFor([c] { return !c->isLoading(); }, 10000))
            return nullptr;
        // Last of all, the requests and screen events of the opening are dropped; the counts of
        // posts and the first snackbar in the tests depend on it.
        station->bo->clear();
        station->fakeUi().reset();
        return c;
    }

    std::unique_ptr<Station> station;
};

ORLIX_REGISTER_GUI_TEST(TstCashDrawerController)
#include "tst_cash_drawer_controller.moc"
