/*
 * Tests the PIN check behind the authorization dialog without any widgets: who may approve an
 * option, and what becomes of the dialog, the entry and the callback afterwards. The table test
 * calls onAuthorized() directly to see the decision alone. The dialog tests open it through
 * App::authorized(), type digits and then await onAuthorizePressed(), which adds the closing, the
 * clearing and the callback. Users come from App::userList, refilled in init(); the approving user
 * appears in App::authUser and App::authUserName, while App::currentUser has to stay as it was.
 */
#include "configured_station.h"
#include "core/controllers/auth_controller/authorize_contrller.h"
#include "core/languages/language.h"
#include "fake_clock.h"
#include "fake_platform.h"
#include "fake_ui.h"
#include "wait_until.h"
#include "models/test_registry.h"

#include <QTest>

namespace {
// The fixture restaurant's users, as the reference load gives them.
std::vector<UserModel> fixtureUsers(const BackOffice &bo)
{
    // Keeps the order of the rows, which matters: the search takes the first match, and a test
    // below picks dara by index 2.
    std::vector<UserModel> users;
    const Json rows = bo.configData(QStringLiteral("user"));
    for (const Json &row : rows)
        users.push_back(UserModel::fromJson(row));
    return users;
}

// What a user types is user_code followed by pin_code, so code 5 with pin 5555 signs as 55555.
// Permissions are passed as raw text and can be absent altogether, which is why they are optional
// here.
UserModel plainUser(
    int id, const QString &name, const QString &code, const QString &pin, std::optional<QString> permissions)
{
    UserModel u;
    u.id = id;
    u.username = name;
    u.user_code = code;
    u.pin_code = pin;
    u.permission_options = std::move(permissions);
    return u;
}

// Sends the digits one at a time, as the screen keys do, so the controller has to put the entry
// together itself. onPINValueChanged() in the table test hands over the whole text instead.
void type(AuthorizeContrller *c, const QString &digits)
{
    for (const QChar d : digits)
        c->onKeyPressed(QString(d));
}
} // namespace

class TstAuthorizeContrller : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { setupLocator(); }

    void init()
    {
        stores = std::make_unique<StationStores>();
        ui = std::make_unique<ScopedFakeUi>();
        platform = std::make_unique<FakePlatform>();
        // ScopedClock is given a plain pointer, so the clock has to be made first.
        clock = std::make_unique<FakeClock>();
        scopedClock = std::make_unique<ScopedClock>(clock.get());
        // Refilled before each row, because rows empty the list or add users to it.
        App::userList = fixtureUsers(bo);
        // Guards the at(2) further down and catches a fixture that failed to load.
        QVERIFY(App::userList.size() >= 4);
        // Language and App each keep a current language, and both are set so that they agree while
        // texts are compared.
        Language::setCurrent(QStringLiteral("en"));
        App::currentLanguage = QStringLiteral("en");
    }
    void cleanup()
    {
        stores.reset();
        // Before the clock itself, since it still holds the pointer to it.
        scopedClock.reset();
        clock.reset();
        platform.reset();
        ui.reset();
    }

    // The users column names a change to the fixture list: none, bare, garbled or shadow; other
    // values leave the list alone. Title, message and acting user are the expected outcome, with
    // title and message given as translation keys.
    void whoMayAuthorise_data()
    {
        QTest::addColumn<QString>("users");
        QTest::addColumn<QString>("pin");
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("title"); // "" when authorised
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("actingUser");
        // The title tells two kinds of refusal apart: "login" when the PIN leads to no user,
        // "permission" when a user was found but lacks the option.
        const QString login = QStringLiteral("login");
        const QString permission = QStringLiteral("permission");
        const QString noPermission = QStringLiteral("you_do_not_have_permission_to_perform_this_action");
        QTest::newRow("manager voids") << ""
                                       << "44444"
                                       << "void_item"
                                       << ""
                                       << ""
                                       << "manager";
        QTest::newRow("admin voids") << ""
                                     << "11234"
                                     << "void_item"
                                     << ""
                                     << ""
                                     << "admin";
        QTest::newRow("waiter may not void") << ""
                                             << "33333"
                                             << "void_item" << permission << noPermission << "";
        // The same PIN passes with void_item in the first row, so the capital letters alone cause
        // the refusal.
        QTest::newRow("option names are exact") << ""
                                                << "44444"
                                                << "Void_Item" << permission << noPermission << "";
        QTest::newRow("empty") << ""
                               << ""
                               << "void_item" << login << "pin_code_cannot_be_empty"
                               << "";
        // One character that is not a digit gives a message of its own, different from that for a
        // number nobody has.
        QTest::newRow("not digits") << ""
                                    << "44#44"
                                    << "void_item" << login << "invalid_pin_code"
                                    << "";
        QTest::newRow("no users") << "none"
                                  << "44444"
                                  << "void_item" << login << "system_have_no_users_to_login"
                                  << "";
        // Made of digits and the same length as valid PINs, but matching no user.
        QTest::newRow("wrong") << ""
                               << "40404"
                               << "void_item" << login << "incorrect_pin_code"
                               << "";
        QTest::newRow("no permission text") << "bare"
                                            << "55555"
                                            << "void_item" << permission << noPermission << "";
        // The text is not valid JSON. It has to count as holding no permissions, and so refuse
        // like the row above.
        QTest::newRow("unreadable permissions") << "garbled"
                                                << "55555"
                                                << "void_item" << permission << noPermission << "";
        // Only the first user with that text counts, even when a later one holds the option.
        QTest::newRow("first match only") << "shadow"
                                          << "44444"
                                          << "void_item" << permission << noPermission << "";
    }
    void whoMayAuthorise()
    {
        QFETCH(QString, users);
        QFETCH(QString, pin);
        QFETCH(QString, option);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QFETCH(QString, actingUser);
        // bare and garbled go to the end of the list and sign as 5 + 5555 = 55555, which no
        // fixture user needs to share. shadow signs as 44 + 444 = 44444, the manager's PIN, and
        // goes to the front: the search meets it first, finds only make_order among its options
        // and must refuse without looking further.
        if (users == "none")
            App::userList.clear();
        else if (users == "bare")
            App::userList.push_back(
                plainUser(5, QStringLiteral("bare"), QStringLiteral("5"), QStringLiteral("5555"), std::nullopt));
        else if (users == "garbled")
            App::userList.push_back(plainUser(5, QStringLiteral("garbled"), QStringLiteral("5"), QStringLiteral("5555"),
                QStringLiteral("{not a list")));
        else if (users == "shadow")
            App::userList.insert(App::userList.begin(),
                plainUser(6, QStringLiteral("shadow"), QStringLiteral("44"), QStringLiteral("444"),
                    QStringLiteral("[{\"option_name\":\"make_order\"}]")));
        // Signs in the last user of the list. The empty case is handled apart because back() on an
        // empty vector is undefined.
        App::currentUser = App::userList.empty() ? UserModel {} : App::userList.back();
        const auto signedIn = App::currentUser.username;

        auto *c = Registry::instance().put<AuthorizeContrller>();
        c->onPINValueChanged(pin);
        const bool ok = c->onAuthorized(option);
        QCOMPARE(ok, title.isEmpty());
        // The decision itself leaves the entry alone; it is onAuthorizePressed() that empties it,
        // as the tests below show.
        QCOMPARE(c->pinCode(), pin);
        if (ok) {
            QVERIFY(ui->ui.snackbars.isEmpty());
            QCOMPARE(App::authUserName, actingUser);
            QCOMPARE(App::authUser.username, std::optional<QString>(actingUser));
            // The acting user is the reference record itself, password still in Base64.
            const auto it = std::find_if(App::userList.begin(), App::userList.end(),
                [&](const UserModel &u) { return u.username == actingUser; });
            QCOMPARE(App::authUser.password, it->password);
        } else {
            // Exactly one warning: a check that went on after the first refusal would add another.
            QCOMPARE(ui->ui.snackbars.size(), 1);
            QCOMPARE(ui->ui.snackbars.first().kind, SnackbarKind::Warning);
            QCOMPARE(ui->ui.snackbars.first().title, translate(title));
            QCOMPARE(ui->ui.snackbars.first().message, translate(message));
            // A refusal must leave no trace of a user, in the name or in the record.
            QCOMPARE(App::authUserName, QString());
            QVERIFY(!App::authUser.id.has_value());
        }
        QCOMPARE(App::currentUser.username, signedIn); // the signed-in user never changes
    }

    void aGrantedPinClosesTheDialogThenRunsTheCallback()
    {
        // Somebody other than the manager, so that the acting user and the signed-in user can be
        // told apart at the end.
        App::currentUser = App::userList.at(2); // dara is signed in
        App::authUserName = QStringLiteral("left over");
        QStringList steps;
        App::authorized([&] { steps << (ui->ui.isDialogOpen() ? "callback, dialog open" : "callback"); },
            QStringLiteral("void_item"));
        QCOMPARE(App::authUserName, QString()); // opening clears the acting user
        const auto *opened = ui->ui.lastOpened(QStringLiteral("authorize"));
        QVERIFY(opened);
        QCOMPARE(opened->args.value(QStringLiteral("title")).toString(), translate(QStringLiteral("enter_pin_code")));
        QCOMPARE(opened->args.value(QStringLiteral("permission")).toString(), QStringLiteral("void_item"));
        // Taken out of the dialog's arguments, so the test passes on the very callback that
        // App::authorized() stored there, next to the title and the option.
        const auto callback = opened->args.value(QStringLiteral("onAuthorized")).value<UiCallback>();

        auto *c = Registry::instance().put<AuthorizeContrller>();
        type(c, QStringLiteral("44444"));
        QCOMPARE(c->pinCode(), QStringLiteral("44444"));
        // The controller leaves the registry when the dialog closes, so c must not be read after
        // the press. This copy follows each change while the controller lives and keeps the last
        // value.
        QString shownPin = c->pinCode();
        connect(&c->pinCode, &ObservableBase::changed, this, [&] { shownPin = c->pinCode(); });
        // A snackbar still up is closed first, and only then the dialog.
        ui->ui.setSnackbarState(true, 0);
        bool done = false;
        // The press only starts the work; the continuation sets done, and the wait lets the steps
        // in between run.
        c->onAuthorizePressed(QStringLiteral("void_item"), callback).then([&] { done = true; });
        QVERIFY(waitUntil([&] { return done; }, 5000));
        // The plain "callback" shows that the dialog was already closed when it ran; otherwise the
        // entry would read "callback, dialog open".
        QCOMPARE(steps, QStringList { "callback" });
        QVERIFY(!ui->ui.isDialogOpen());
        QVERIFY(!ui->ui.hasQueuedSnackbars());
        // The whole press pauses once, on the fake clock, so the test does not wait for it in real
        // time.
        QCOMPARE(clock->sleeps(), 1);
        QCOMPARE(App::authUserName, QStringLiteral("manager"));
        QCOMPARE(App::currentUser.username, std::optional<QString>(QStringLiteral("dara")));
        QCOMPARE(shownPin, QString());
        // The next dialog gets a controller of its own.
        QVERIFY(!Registry::instance().isRegistered<AuthorizeContrller>());
    }

    void aRefusedPinKeepsTheDialogOpenWithAnEmptyEntry()
    {
        // Counts runs of either callback, the one given to App::authorized() and those passed with
        // the presses, so zero rules out both.
        int runs = 0;
        App::authorized([&] { ++runs; }, QStringLiteral("delete_bill"));
        auto *c = Registry::instance().put<AuthorizeContrller>();
        type(c, QStringLiteral("33333"));
        bool done = false;
        c->onAuthorizePressed(QStringLiteral("delete_bill"), [&] { ++runs; }).then([&] { done = true; });
        QVERIFY(waitUntil([&] { return done; }, 5000));
        QCOMPARE(runs, 0);
        QVERIFY(ui->ui.isDialogOpen());
        QCOMPARE(ui->ui.lastSnackbar().title, translate(QStringLiteral("permission")));
        // The dialog stays open, so its controller does too and c can still be read here, unlike
        // after a granted PIN. pinCode and pinInput are separate values and both have to be
        // emptied.
        QCOMPARE(c->pinCode(), QString());
        QCOMPARE(c->pinInput, QString());
        QCOMPARE(App::authUserName, QString());

        // Pressing again without typing: the entry was emptied.
        ui->ui.finishSnackbars();
        // Left at true from the first press, it would end the next wait at once, before the second
        // press had finished.
        done = false;
        c->onAuthorizePressed(QStringLiteral("delete_bill"), [&] { ++runs; }).then([&] { done = true; });
        QVERIFY(waitUntil([&] { return done; }, 5000));
        // The message about an empty PIN, and not the one about permission, proves that 33333 was
        // not kept for a second try.
        QCOMPARE(ui->ui.lastSnackbar().message, translate(QStringLiteral("pin_code_cannot_be_empty")));
        QCOMPARE(runs, 0);
        QVERIFY(ui->ui.isDialogOpen());
    }

    void aNewControllerClearsTheActingUserName()
    {
        App::authUserName = QStringLiteral("manager");
        // Creating the controller is enough: the name left from an earlier approval goes without a
        // key press or an open dialog, so it cannot pass for the result of the next one.
        Registry::instance().put<AuthorizeContrller>();
        QCOMPARE(App::authUserName, QString());
    }

private:
    // Made once for the class and never told to listen: these tests use it only as the source of
    // the fixture's user rows.
    BackOffice bo;
    std::unique_ptr<StationStores> stores;
    std::unique_ptr<ScopedFakeUi> ui;
    std::unique_ptr<FakePlatform> platform;
    // Declared before scopedClock, so that implicit destruction, like cleanup(), releases the
    // clock after the object that points to it.
    std::unique_ptr<FakeClock> clock;
    std::unique_ptr<ScopedClock> scopedClock;
};

ORLIX_REGISTER_TEST(TstAuthorizeContrller)
#include "tst_authorize_contrller.moc"
