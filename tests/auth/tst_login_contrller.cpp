/*
 * Runs LoginContrller against a local BackOffice server, with fakes standing in for the user
 * interface, platform and clock. Before a test, init() builds the fixtures, points the stores at
 * the server and lets AppController settle. The test then puts a LoginContrller in the Registry,
 * which also starts background work, drives it as the login screen would, and waits on futures or
 * work counters. Outcomes are read from the shared App state, the recorded snackbars and the
 * requests the server received. Since App and the Registry outlive a single test, cleanup() lets
 * background work finish before the fixtures go.
 */
#include "configured_station.h"
#include "core/controllers/app_controller/app_controller.h"
#include "core/controllers/app_controller/window_menu.h"
#include "core/controllers/auth_controller/login_contrller.h"
#include "core/languages/language.h"
#include "core/services/api_service/api.h"
#include "fake_clock.h"
#include "fake_platform.h"
#include "fake_ui.h"
#include "wait_until.h"
#include "models/test_registry.h"

#include <QTest>
#include <algorithm>

namespace {
// Loading and background work are tracked separately, so both must be over before the application
// counts as idle. On timeout the false result fails the caller's QVERIFY.
bool waitIdle(AppController *app)
{
    return waitUntil([app] { return !app->isLoading() && app->backgroundWork() == 0; }, 15000);
}

// True means that the login attempt has ended, not that it succeeded: refused PINs complete the
// future as well. Callers check isLoggedIn() or the snackbars for the outcome.
bool waitLogin(LoginContrller *c)
{
    bool done = false;
    c->onLoginPressed().then([&] { done = true; });
    return waitUntil([&] { return done; }, 10000);
}

// Null code, PIN or password means the field is absent, which the table tests as a case of its own
// beside an empty string. The password is given as the user list holds it, in Base64.
UserModel user(int id, const QString &name, std::optional<QString> code, std::optional<QString> pin,
    std::optional<QString> password)
{
    UserModel u;
    u.id = id;
    u.username = name;
    u.user_code = std::move(code);
    u.pin_code = std::move(pin);
    u.password = std::move(password);
    return u;
}

// Expected value of an HTTP Basic authorization header: name and password joined by a colon, then
// Base64 over the UTF-8 bytes. For example, name "a" and password "b" give "Basic YTpi".
QByteArray basic(const QString &name, const QString &password)
{
    return "Basic " + (name + u':' + password).toUtf8().toBase64();
}
} // namespace

// Qt Test calls initTestCase() once, and init() and cleanup() around each test function and each
// data row. A row of pinTable therefore starts with newly built fixtures and may change the user
// list freely.
class TstLoginContrller : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // The locator and the port are process-wide and must be in place before the first init()
        // creates the AppController.
        setupLocator();
        AppController::customerDisplayPort = 0;
    }

    void init()
    {
        // The order matters. ScopedClock holds a plain pointer to the clock, so the clock comes
        // first, and the stores, fakes and server must all be ready before AppController is put,
        // because it starts working at once.
        stores = std::make_unique<StationStores>();
        ui = std::make_unique<ScopedFakeUi>();
        platform = std::make_unique<FakePlatform>();
        clock = std::make_unique<FakeClock>();
        scopedClock = std::make_unique<ScopedClock>(clock.get());
        bo = std::make_unique<BackOffice>();
        // The server knows its port only after listen(), so this has to come before the stores are
        // configured from it. A result of 0 means that listening failed.
        QVERIFY(bo->listen() != 0);
        stores->configureFor(*bo);
        app = Registry::instance().put<AppController>();
        // Start-up must be over before a test records requests or changes App state, or late
        // results of the start could mix with those of the test.
        QVERIFY(waitIdle(app));
        QVERIFY(app->isConfigured());
        QVERIFY(!app->isConfigError());
        // Set again for each test because the language is global: the language change test leaves
        // it at "kh", and the expected snackbar texts go through translate().
        Language::setCurrent(QStringLiteral("en"));
        App::currentLanguage = QStringLiteral("en");
    }
    void cleanup()
    {
        // Uses find() rather than put(), since a test may not have created the controller and
        // creating one here would start new work. The wait keeps running requests from outliving
        // the server they talk to.
        if (auto *c = Registry::instance().find<LoginContrller>())
            QVERIFY(waitUntil([c] { return c->backgroundWork() == 0; }, 10000));
        stores.reset();
        bo.reset();
        // The scope goes before the clock it points to.
        scopedClock.reset();
        clock.reset();
        platform.reset();
        ui.reset();
    }

    // Every way a PIN is refused, and who a PIN signs in.
    void pinTable_data()
    {
        // Empty leaves the reference users alone; the other words pick a branch in pinTable().
        QTest::addColumn<QString>("users"); // how the reference users are changed first
        QTest::addColumn<QString>("pin");
        QTest::addColumn<QString>("warning"); // "" when the PIN signs in
        QTest::addColumn<QString>("signedIn");
        QTest::addColumn<QString>("password");
        QTest::newRow("empty") << ""
                               << ""
                               << "pin_code_cannot_be_empty"
                               << ""
                               << "";
        // The text is checked before the users are searched: a letter makes the whole PIN invalid
        // rather than merely unknown.
        QTest::newRow("letter") << ""
                                << "11a34"
                                << "invalid_pin_code"
                                << ""
                                << "";
        // Blanks are not stripped out; otherwise this would turn into the valid "1134" and be
        // looked up.
        QTest::newRow("blank inside") << ""
                                      << "11 34"
                                      << "invalid_pin_code"
                                      << ""
                                      << "";
        // These characters are decimal digits in Unicode, so a check such as QChar::isDigit()
        // would let them through. Only the ASCII digits count.
        QTest::newRow("khmer digits") << "" << QString::fromUtf8("១១២៣៤") << "invalid_pin_code"
                                      << ""
                                      << "";
        // The PIN is well formed and would sign in admin, so the refusal can come only from the
        // empty list.
        QTest::newRow("no users") << "none"
                                  << "11234"
                                  << "system_have_no_users_to_login"
                                  << ""
                                  << "";
        QTest::newRow("wrong") << ""
                               << "99999"
                               << "incorrect_pin_code"
                               << ""
                               << "";
        // What is typed is the user code followed by the PIN. The code by itself must not match,
        // even though a user with that code exists.
        QTest::newRow("code alone") << ""
                                    << "1"
                                    << "incorrect_pin_code"
                                    << ""
                                    << "";
        QTest::newRow("admin") << ""
                               << "11234"
                               << ""
                               << "admin"
                               << "admin@123";
        QTest::newRow("waiter") << ""
                                << "33333"
                                << ""
                                << "dara"
                                << "dara@123";
        // xavier has code "112" and PIN "34", which join to the same "11234" that signs in admin.
        // The typed text does not show where the code ends, so the order of the list decides:
        // placed at the front, xavier is signed in.
        QTest::newRow("two match, shorter code listed first") << "twoFirst"
                                                              << "11234"
                                                              << ""
                                                              << "xavier"
                                                              << "x";
        // The same two users with xavier at the end: now admin is found first.
        QTest::newRow("two match, admin listed first") << "twoLast"
                                                       << "11234"
                                                       << ""
                                                       << "admin"
                                                       << "admin@123";
        // The added user has PIN "55555" but a null code. The refusal shows that a missing code is
        // not treated as an empty one, which would make the PIN alone enough.
        QTest::newRow("user without code") << "noCode"
                                           << "55555"
                                           << "incorrect_pin_code"
                                           << ""
                                           << "";
        // The mirror case: code "6" with a null PIN. If null counted as empty, typing just the
        // code would sign in.
        QTest::newRow("user without PIN") << "noPin"
                                          << "6"
                                          << "incorrect_pin_code"
                                          << ""
                                          << "";
        // Code "7" and PIN "7777" match. A missing password does not block signing in; the
        // signed-in user gets an empty password, which is still a set value and not null.
        QTest::newRow("absent password") << "noPassword"
                                         << "77777"
                                         << ""
                                         << "nopass"
                                         << "";
        // Code "8" and PIN "8888" match, so the failure comes later, when the stored password is
        // decoded. It is reported as an error, unlike the other refusals, which are warnings, and
        // nobody is signed in.
        QTest::newRow("password not Base64") << "badPassword"
                                             << "88888"
                                             << "error"
                                             << ""
                                             << "";
    }
    void pinTable()
    {
        QFETCH(QString, users);
        QFETCH(QString, pin);
        QFETCH(QString, warning);
        QFETCH(QString, signedIn);
        QFETCH(QString, password);
        // "eA==" is Base64 for "x", the password the table expects once xavier is signed in.
        const UserModel xavier
            = user(9, QStringLiteral("xavier"), QStringLiteral("112"), QStringLiteral("34"), QStringLiteral("eA=="));
        if (users == "none")
            App::userList.clear();
        else if (users == "twoFirst")
            App::userList.insert(App::userList.begin(), xavier);
        else if (users == "twoLast")
            App::userList.push_back(xavier);
        else if (users == "noCode")
            App::userList.push_back(user(8, QStringLiteral("nocode"), std::nullopt, QStringLiteral("55555"), {}));
        else if (users == "noPin")
            App::userList.push_back(user(8, QStringLiteral("nopin"), QStringLiteral("6"), std::nullopt, {}));
        else if (users == "noPassword")
            App::userList.push_back(
                user(7, QStringLiteral("nopass"), QStringLiteral("7"), QStringLiteral("7777"), std::nullopt));
        else if (users == "badPassword")
            App::userList.push_back(user(6, QStringLiteral("broken"), QStringLiteral("8"), QStringLiteral("8888"),
                QStringLiteral("%%not base64%%")));
        // Copied after the row's change, so the check at the end compares with the list the login
        // really worked on.
        const std::vector<UserModel> before = App::userList;

        auto *c = Registry::instance().put<LoginContrller>();
        int busySets = 0;
        // Counts only the notifications that turn the busy state on. Looking at isLoading after
        // the login could not show a busy state that came and went in between.
        connect(&c->isLoading, &ObservableBase::changed, this, [&] { busySets += c->isLoading() ? 1 : 0; });
        c->onPINValueChanged(pin);
        QVERIFY(waitLogin(c));

        QVERIFY(!c->isLoading());
        // The text was handed in through onPINValueChanged(), which fills pinInput only. That
        // pinCode holds it too afterwards shows that the login attempt takes it over.
        QCOMPARE(c->pinCode(), pin); // neither sign-in nor refusal empties the PIN
        QCOMPARE(c->pinInput, pin);
        if (warning.isEmpty()) {
            QVERIFY(ui->ui.snackbars.isEmpty());
            QVERIFY(app->isLoggedIn());
            QCOMPARE(App::currentUser.username, std::optional<QString>(signedIn));
            // The signed-in user carries the decoded password, whereas App::userList keeps the
            // Base64 form.
            QCOMPARE(App::currentUser.password, std::optional<QString>(password));
        } else {
            // Exactly one message per refusal: a second one would mean that the attempt went on
            // after it was refused.
            QCOMPARE(ui->ui.snackbars.size(), 1);
            const auto snack = ui->ui.snackbars.first();
            QCOMPARE(snack.title, translate(QStringLiteral("login")));
            QCOMPARE(snack.message, translate(warning));
            QCOMPARE(snack.kind, warning == "error" ? SnackbarKind::Error : SnackbarKind::Warning);
            QVERIFY(!app->isLoggedIn());
            QVERIFY(!App::currentUser.id.has_value());
        }
        // Refusals of the text itself never show the busy state.
        if (warning == "pin_code_cannot_be_empty" || warning == "invalid_pin_code")
            QCOMPARE(busySets, 0);
        // The reference users keep the Base64 passwords.
        QCOMPARE(App::userList.size(), before.size());
        // Decoding must work on a copy. If it wrote back into the list, the next login of the same
        // user would decode an already decoded password.
        for (std::size_t i = 0; i < before.size(); ++i)
            QCOMPARE(App::userList[i].password, before[i].password);
    }

    void signedInCallsCarryTheDecodedPasswordAndALoginEntry()
    {
        auto *c = Registry::instance().put<LoginContrller>();
        // Creating the controller starts requests of its own. They must be finished so that the
        // loop below sees all of them, and so that none of them lands in the records after
        // clear().
        QVERIFY(waitUntil([c] { return c->backgroundWork() == 0; }, 10000));
        // Before signing in, nothing is authorised.
        for (const auto &r : bo->requests())
            QVERIFY(!r.hasHeader("authorization"));
        bo->clear();

        c->onPINValueChanged(QStringLiteral("22222"));
        QVERIFY(waitLogin(c));
        QVERIFY(app->isLoggedIn());
        // The history entry is not part of what the login future waits for, so its arrival is
        // awaited separately.
        QVERIFY(waitUntil([&] { return bo->lastRequest(QStringLiteral("History/Save")).has_value(); }, 5000));
        const auto history = *bo->lastRequest(QStringLiteral("History/Save"));
        QCOMPARE(history.header("authorization"), basic(QStringLiteral("sokha"), QStringLiteral("sokha@123")));
        const Json body = history.json();
        QCOMPARE(body["title"].get<std::string>(), std::string("Login"));
        QCOMPARE(body["created_by"].get<std::string>(), std::string("sokha"));
        const QString description = QString::fromStdString(body["description"].get<std::string>());
        // The time in the text comes from the fake clock, which is why it can be compared exactly.
        QCOMPARE(description, QStringLiteral("User sokha was login to Orlix on ") + App::dateTimeFormat(clock->now()));
        // The password belongs in the header only, not in the stored entry.
        QVERIFY(!history.body.contains("sokha@123"));

        // Any later call through API must carry the same credentials, not just the history entry
        // that belongs to the login.
        bool got = false;
        API::GET(App::localApi, QStringLiteral("shift")).then([&](GETResponse) { got = true; });
        QVERIFY(waitUntil([&] { return got; }, 5000));
        QCOMPARE(bo->lastRequest(QStringLiteral("shift"))->header("authorization"),
            basic(QStringLiteral("sokha"), QStringLiteral("sokha@123")));
    }

    void aConfigurationErrorDisablesSigningIn()
    {
        auto *c = Registry::instance().put<LoginContrller>();
        app->isConfigError = true;
        QVERIFY(!c->canLogin());
        // A key may carry more than one character and is appended as it is: "1" followed by "1234"
        // gives "11234".
        c->onKeyPressed(QStringLiteral("1"));
        c->onKeyPressed(QStringLiteral("1234"));
        QCOMPARE(c->pinCode(), QStringLiteral("11234")); // the keys still fill the field
        // The attempt still completes its future, but it neither signs in nor shows a message.
        QVERIFY(waitLogin(c));
        QVERIFY(!app->isLoggedIn());
        QVERIFY(!App::currentUser.id.has_value());
        QVERIFY(ui->ui.snackbars.isEmpty());

        // No key is pressed again: the PIN outlasted the blocked attempt, so lifting the error is
        // enough for the same text to sign in.
        app->isConfigError = false;
        QVERIFY(c->canLogin());
        QVERIFY(waitLogin(c));
        QVERIFY(app->isLoggedIn());
    }

    void aFailedMenuReloadAtTheStartSetsTheConfigurationError()
    {
        // Must be set before put(), because creating the controller is what starts the menu
        // reload.
        bo->setFault(QStringLiteral("Menu"), BackOffice::Fault::withStatus(500));
        auto *c = Registry::instance().put<LoginContrller>();
        QVERIFY(!c->isLoading()); // the start does not wait for the reload
        // The failure is known only when the background work is over; checking the error flag
        // earlier would race with the request.
        QVERIFY(waitUntil([c] { return c->backgroundWork() == 0; }, 10000));
        QVERIFY(app->isConfigError());
        QVERIFY(!c->canLogin());
    }

    void keysBuildThePinAndBackspaceEmptiesIt()
    {
        auto *c = Registry::instance().put<LoginContrller>();
        int redraws = 0;
        // Counts the signals of pinCode, through which the input field learns about a change.
        connect(&c->pinCode, &ObservableBase::changed, this, [&] { ++redraws; });
        for (const char *d : { "1", "1", "2" })
            c->onKeyPressed(QString::fromLatin1(d));
        QCOMPARE(c->pinCode(), QStringLiteral("112"));
        QCOMPARE(c->pinInput, QStringLiteral("112"));
        c->onClearPINValuePressed();
        QCOMPARE(c->pinCode(), QString());
        QCOMPARE(c->pinInput, QString());

        // Text typed on a hardware keyboard is not in pinCode; backspace still tells the field to empty.
        c->onPINValueChanged(QStringLiteral("99"));
        // The key presses and the first clearing have been counted already; only the next clearing
        // matters.
        redraws = 0;
        c->onClearPINValuePressed();
        // pinCode was empty before this backspace, so a signal sent only on a real change would
        // not come and the field would keep showing "99". Exactly one is expected.
        QCOMPARE(redraws, 1);
        QCOMPARE(c->pinInput, QString());
    }

    void aHardwareTypedPinSurvivesALanguageChangeAndSignsIn()
    {
        auto *c = Registry::instance().put<LoginContrller>();
        c->onPINValueChanged(QStringLiteral("44444"));
        // Typing reaches pinInput only; pinCode stays empty until something takes the text over.
        QCOMPARE(c->pinCode(), QString());
        // The language change copies the typed text into pinCode, so the PIN is kept. The choice
        // goes both to the global setting and to the stored configuration.
        c->onLanguageChanged(QStringLiteral("kh"));
        QCOMPARE(c->pinCode(), QStringLiteral("44444"));
        QCOMPARE(App::currentLanguage, QStringLiteral("kh"));
        QCOMPARE(stores->config().readString(QStringLiteral("currentLanguage")),
            std::optional<QString>(QStringLiteral("kh")));
        QVERIFY(waitLogin(c));
        QCOMPARE(App::currentUser.username, std::optional<QString>(QStringLiteral("manager")));
    }

    void theWindowMenuFollowsTheSystem_data()
    {
        QTest::addColumn<bool>("windows");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("linux") << false << QStringList { "update_menu", "update_database" };
        QTest::newRow("windows") << true << QStringList { "update_menu", "update_database", "minimize", "exit" };
    }
    void theWindowMenuFollowsTheSystem()
    {
        QFETCH(bool, windows);
        QFETCH(QStringList, keys);
        // The system is chosen before the controller is created, so whatever it derives from it
        // sees the right value.
        platform->info->currentOs = windows ? IPlatformInfo::Os::Windows : IPlatformInfo::Os::Linux;
        auto *c = Registry::instance().put<LoginContrller>();
        QStringList shown;
        for (const auto &item : c->popupMenuItems()) {
            shown.append(item.key.value_or(QString()));
            QVERIFY(item.isVisable.value_or(false));
        }
        QCOMPARE(shown, keys);
        QCOMPARE(c->popupMenuItems().first().iconCode, window_menu::kUpdateMenuIcon);
        if (!windows)
            return;
        // Positions 2 and 3 are "minimize" and "exit", as the comparison with the expected keys
        // has just confirmed.
        c->onPopupSelected(c->popupMenuItems().at(2));
        QCOMPARE(platform->window->calls.last(), QStringLiteral("minimize"));
        c->onPopupSelected(c->popupMenuItems().at(3));
        QCOMPARE(platform->window->exitCode, 0);
    }

    void updateDatabaseSyncsThenReloads()
    {
        auto *c = Registry::instance().put<LoginContrller>();
        // Requests from the controller's start must not be taken for those of the update, so they
        // are finished and then cleared.
        QVERIFY(waitUntil([c] { return c->backgroundWork() == 0; }, 10000));
        bo->clear();
        // Only the key is filled in: it alone selects the action.
        PopupMenuItemModel item;
        item.key = QStringLiteral("update_database");
        bool done = false;
        c->onPopupSelected(item).then([&] { done = true; });
        // Checked without letting the event loop run: the busy state is already on when the call
        // returns, so the screen is blocked from the first moment.
        QVERIFY(c->isLoading());
        QVERIFY(waitUntil([&] { return done; }, 10000));
        QVERIFY(!c->isLoading());
        const auto sync = bo->lastRequest(QStringLiteral("sync/GetRemoteData"));
        QVERIFY(sync);
        QCOMPARE(sync->methodName, QStringLiteral("POST"));
        QCOMPARE(sync->query, QString()); // not the first-setup sync
        QVERIFY(bo->lastRequest(QStringLiteral("CurrentBusinessBranch"))); // the configuration check ran again
        QCOMPARE(ui->ui.lastSnackbar().kind, SnackbarKind::Success);
        QCOMPARE(ui->ui.lastSnackbar().message, translate(QStringLiteral("update_database_success")));
        // The reload may leave work running in the application after the future is done. It has to
        // end before cleanup() removes the server.
        QVERIFY(waitUntil([&] { return app->backgroundWork() == 0; }, 10000));
    }

    // The sync posts no body, so its failure message is the status key.
    void aFailedUpdateDatabaseShowsTheFailure()
    {
        auto *c = Registry::instance().put<LoginContrller>();
        bo->setFault(QStringLiteral("sync/GetRemoteData"),
            BackOffice::Fault::withStatus(500, QByteArrayLiteral("{\"message\":\"sync_refused\"}")));
        // clear() drops the recorded requests but not the faults, so the failure set above still
        // applies.
        bo->clear();
        PopupMenuItemModel item;
        item.key = QStringLiteral("update_database");
        bool done = false;
        c->onPopupSelected(item).then([&] { done = true; });
        QVERIFY(waitUntil([&] { return done; }, 10000));
        QVERIFY(!c->isLoading());
        QCOMPARE(ui->ui.lastSnackbar().kind, SnackbarKind::Error);
        QCOMPARE(ui->ui.lastSnackbar().title, translate(QStringLiteral("update_database_error")));
        // The server's message, not the status.
        QCOMPARE(ui->ui.lastSnackbar().message, QStringLiteral("sync_refused"));
        QVERIFY(!bo->lastRequest(QStringLiteral("CurrentBusinessBranch"))); // nothing reloaded
    }

    void updateMenuRunsTheConfigurationCheck()
    {
        auto *c = Registry::instance().put<LoginContrller>();
        // Set by hand so that the final check means something: the flag can be down again only if
        // the update has really run the check.
        app->isConfigError = true;
        PopupMenuItemModel item;
        item.key = QStringLiteral("update_menu");
        bool done = false;
        c->onPopupSelected(item).then([&] { done = true; });
        QVERIFY(c->isLoading());
        QVERIFY(waitUntil([&] { return done; }, 10000));
        QVERIFY(!c->isLoading());
        QVERIFY(!app->isConfigError()); // the healthy server clears it
        QVERIFY(waitUntil([&] { return app->backgroundWork() == 0; }, 10000));
    }

    void signingOutDropsTheController()
    {
        auto *c = Registry::instance().put<LoginContrller>();
        c->onPINValueChanged(QStringLiteral("11234"));
        QVERIFY(waitLogin(c));
        QVERIFY(waitUntil([c] { return c->backgroundWork() == 0; }, 10000));
        // QPointer turns null when the object is destroyed, so the test can watch for the deletion
        // without touching freed memory through c.
        QPointer<LoginContrller> old = c;
        app->onLogoutPressed();
        QVERIFY(!app->isLoggedIn());
        // The registry forgets the controller at once, while the object itself may be deleted a
        // little later, hence the wait that follows. From then on c must not be used.
        QVERIFY(!Registry::instance().isRegistered<LoginContrller>());
        QVERIFY(waitUntil([&] { return old.isNull(); }, 2000));
        // The next person to sign in must not find the PIN of the last one, so a newly created
        // controller has to start empty.
        auto *fresh = Registry::instance().put<LoginContrller>();
        QCOMPARE(fresh->pinCode(), QString());
        QCOMPARE(fresh->pinInput, QString());
    }

    void theTitleComesFromSetting45()
    {
        // Removes the setting wherever it stands, so that the fallback title is tested even if the
        // loaded settings contain one.
        App::settingList.erase(std::remove_if(App::settingList.begin(), App::settingList.end(),
                                   [](const SettingModel &s) { return s.id == 45; }),
            App::settingList.end());
        QCOMPARE(LoginContrller::appTitle(), QStringLiteral("Orlix"));
        SettingModel s;
        s.id = 45;
        s.setting_value = QStringLiteral("Riverside POS");
        App::settingList.push_back(s);
        QCOMPARE(LoginContrller::appTitle(), QStringLiteral("Riverside POS"));
        // The text for display keeps host and port and leaves out the scheme and the "/api/" path.
        App::localApi = QStringLiteral("http://10.0.0.5:1111/api/");
        QCOMPARE(LoginContrller::serverAddressText(), QStringLiteral("10.0.0.5:1111"));
    }

private:
    // Members are destroyed in reverse order, so scopedClock goes before the clock it refers to
    // even where cleanup() has not released them.
    std::unique_ptr<StationStores> stores;
    std::unique_ptr<ScopedFakeUi> ui;
    std::unique_ptr<FakePlatform> platform;
    std::unique_ptr<FakeClock> clock;
    std::unique_ptr<ScopedClock> scopedClock;
    std::unique_ptr<BackOffice> bo;
    // Borrowed from the Registry and fetched again by each init(); this class does not delete it.
    AppController *app = nullptr;
};

ORLIX_REGISTER_TEST(TstLoginContrller)
#include "tst_login_contrller.moc"
