#include "configured_station.h"
#include "core/controllers/app_controller/app_controller.h"
#include "core/controllers/auth_controller/login_contrller.h"
#include "core/controllers/main_controller/main_controller.h"
#include "core/languages/language.h"
#include "core/services/load_data_service/load_data_service.h"
#include "core/writes/unsettled_posts.h"
#include "fake_clock.h"
#include "fake_platform.h"
#include "fake_ui.h"
#include "nested_json.h"
#include "wait_until.h"

#include <QFile>
#include <QTcpSocket>
#include <QTest>

#include <algorithm>

namespace {
// Started, and done with what it started in the background.
bool waitStarted(AppController *c)
{
    // The end of loading is not enough, since work begun by the start can still be running in the
    // background. The result is false after 15 seconds, so callers wrap this in QVERIFY.
    return waitUntil([c] { return !c->isLoading() && c->backgroundWork() == 0; }, 15000);
}
} // namespace

// Qt Test calls init() and cleanup() around each test function and around each row of a
// data-driven one, so a fault or store value set for one row is not carried to the next by these
// fixtures. Static state in App and in the loading service is not part of them.
class TstAppController : public QObject
{
    Q_OBJECT
    // The station's stores opened again over a store file holding `text`.
    bool startWithStoreFile(const QString &path, const QByteArray &text)
    {
        // The bytes go straight to the file, past the store's own writer, so the text can be
        // something no JSON writer would produce.
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        f.write(text);
        // Closing flushes what QFile still buffers. Without it the stores opened below could find
        // a shorter file than the test meant to give them.
        f.close();
        LocalStore::closeAll();
        LocalStore::openAll(stores->dir.path());
        return true;
    }

private Q_SLOTS:
    void initTestCase()
    {
        setupLocator();
        // Port 0 asks the system for a free port, so a run does not depend on a fixed one. The
        // display test asks the server which port it got.
        AppController::customerDisplayPort = 0;
    }

    void init()
    {
        stores = std::make_unique<StationStores>();
        ui = std::make_unique<ScopedFakeUi>();
        platform = std::make_unique<FakePlatform>();
        bo = std::make_unique<BackOffice>();
        // A server that could not listen fails the test here, not later as a start that finds no
        // server.
        QVERIFY(bo->listen() != 0);
    }
    void cleanup()
    {
        // The stores go first and the fake UI last, so the server, the platform and the UI still
        // exist while the stores are torn down.
        stores.reset();
        bo.reset();
        platform.reset();
        ui.reset();
    }

    void anEmptyStoreIsNotConfiguredAndStartsInKhmer()
    {
        auto *main = Registry::instance().put<MainController>();
        AppController *app = main->appController;
        QVERIFY(waitStarted(app));
        QVERIFY(!app->isConfigured());
        QVERIFY(!app->isConfigError());
        // The default language is written to the store as well as used, so the next start reads
        // "kh" and no longer meets an empty setting.
        QCOMPARE(stores->config().readString(QStringLiteral("currentLanguage")),
            std::optional<QString>(QStringLiteral("kh")));
        QCOMPARE(App::currentLanguage, QStringLiteral("kh"));
        QCOMPARE(app->locale(), Language::khmerLocale);
        QVERIFY(bo->requests().isEmpty()); // nothing to ask a server yet
    }

    void storedLanguageDecides_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("locale");
        QTest::newRow("en") << "en" << Language::englishLocale;
        QTest::newRow("kh") << "kh" << Language::khmerLocale;
        // A language without a locale of its own here and an empty text both fall back to the
        // Khmer locale.
        QTest::newRow("fr") << "fr" << Language::khmerLocale;
        QTest::newRow("empty") << "" << Language::khmerLocale;
    }
    void storedLanguageDecides()
    {
        QFETCH(QString, stored);
        QFETCH(QString, locale);
        stores->config().write(QStringLiteral("currentLanguage"), Json(stored.toStdString()));
        auto *main = Registry::instance().put<MainController>();
        // Checked before waiting for the start: the language is already in force when put()
        // returns, so the first screen can use it.
        QCOMPARE(main->appController->locale(), locale);
        // Only the locale falls back. For "fr" the current language stays "fr" while the locale is
        // the Khmer one.
        QCOMPARE(App::currentLanguage, stored);
        // Two truths are compared, so the line tests both directions: "en" must give "Yes", and
        // "kh", "fr" and the empty text must not.
        QCOMPARE(translate(QStringLiteral("yes")) == QStringLiteral("Yes"), stored == QStringLiteral("en"));
        QVERIFY(waitStarted(main->appController));
    }

    void aConfiguredStationWithAHealthyServerLoadsEverything()
    {
        stores->configureFor(*bo);
        auto *app = Registry::instance().put<AppController>();
        QVERIFY(waitStarted(app));
        QVERIFY(app->isConfigured());
        QVERIFY(!app->isConfigError());
        QCOMPARE(App::localApi, bo->baseUrl());
        QCOMPARE(App::currentStation.id, std::optional<QString>(QString::fromLatin1(backoffice::kStationId)));
        QCOMPARE(app->station().id, App::currentStation.id);
        QVERIFY(!App::userList.empty());
        QVERIFY(bo->lastRequest(QStringLiteral("GetServerAPIURL")));
        const auto branch = bo->lastRequest(QStringLiteral("CurrentBusinessBranch"));
        QVERIFY(branch);
        // The whole query is compared, so an added parameter fails the test as much as a wrong
        // branch id.
        QCOMPARE(
            branch->query, QStringLiteral("businessBranchId=") + QString::fromLatin1(backoffice::kBusinessBranchId));
        // The local settings are read and written back in the background.
        QVERIFY(waitUntil([&] { return stores->setting().contains(QStringLiteral("menuGridCount")); }, 5000));
        QCOMPARE(
            stores->setting().readString(QStringLiteral("menuLang")), std::optional<QString>(QStringLiteral("en")));
    }

    // What a start sends, the sign-in screen's menu reload included: the three menu loads run beside each
    // other, so only the order of the configuration check's requests is fixed.
    void aStartSendsTheSameRequests()
    {
        stores->configureFor(*bo);
        // The counter runs on across tests in the same process, so only its growth from here says
        // anything about this start.
        const quint64 loadsBefore = LoadDataService::menuLoadsEnded();
        auto *app = Registry::instance().put<AppController>();
        QVERIFY(waitStarted(app));
        Registry::instance().put<LoginContrller>();
        // The sign-in controller adds its menu reload to the loads of the start. All three must
        // have ended before the requests are listed, or the list could miss the last ones.
        QVERIFY(waitUntil([&] { return LoadDataService::menuLoadsEnded() == loadsBefore + 3; }, 15000));
        QVERIFY(!app->isConfigError());

        QStringList sent;
        for (const auto &r : bo->requests())
            sent << r.methodName + u' ' + r.target();
        const QString menus = QStringLiteral("GET Menu");
        const QString placements = QStringLiteral("GET ") + LoadDataService::productMenuQuery();
        // Eight requests in a fixed order. The last two are the first menu load's pair, so of the
        // three loads' six requests four are left for the unordered remainder.
        const QStringList check = { QStringLiteral("GET GetServerAPIURL"),
            QStringLiteral("GET CurrentBusinessBranch?businessBranchId=")
                + QString::fromLatin1(backoffice::kBusinessBranchId),
            QStringLiteral("GET ConfigData"), QStringLiteral("GET Note/Category"), QStringLiteral("GET SaleStatus"),
            QStringLiteral("GET SaleProductStatus"), menus, placements };
        QCOMPARE(sent.mid(0, check.size()), check);
        // Everything after the first eight is taken, so a request nobody expected fails the
        // comparison too. Both sides are sorted because the loads still running may interleave:
        // menu, menu, placements, placements is as good as any other order.
        QStringList rest = sent.mid(check.size());
        rest.sort();
        QStringList expectedRest = { menus, menus, placements, placements };
        expectedRest.sort();
        QCOMPARE(rest, expectedRest);
    }

    void startUpFailuresSetTheConfigurationError_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<bool>("snackbar");
        QTest::newRow("undecryptable station setting") << "machine" << true; // the menu load finds no server
        QTest::newRow("branch answers false") << "branch-false" << true;
        // The one row that expects the configuration error without a snackbar.
        QTest::newRow("branch check fails") << "branch-500" << false;
        QTest::newRow("reference load fails") << "config" << true;
        QTest::newRow("menu reply nested too deeply") << "deep-menu" << true;
    }
    void startUpFailuresSetTheConfigurationError()
    {
        QFETCH(QString, failure);
        QFETCH(bool, snackbar);
        stores->configureFor(*bo);
        // Each branch spoils one thing in an otherwise working setup, so it must come after
        // configureFor() and before the controller is made. The last branch serves the "config"
        // row.
        if (failure == "machine")
            stores->config().write(QStringLiteral("_machine"), Json("bm90IGEgc2V0dGluZw=="));
        else if (failure == "branch-false")
            bo->route(QStringLiteral("CurrentBusinessBranch"),
                [](const BackOffice::Request &) { return BackOffice::Reply::text("false"); });
        else if (failure == "branch-500")
            bo->setFault(QStringLiteral("CurrentBusinessBranch"), BackOffice::Fault::withStatus(500));
        else if (failure == "deep-menu")
            bo->setFault(QStringLiteral("ProductMenu"),
                BackOffice::Fault::withStatus(200, nested_json::deepModifierReply(10000)));
        else
            bo->setFault(QStringLiteral("ConfigData"), BackOffice::Fault::withStatus(500));

        auto *app = Registry::instance().put<AppController>();
        QVERIFY(waitStarted(app));
        // Being configured and having a configuration error are separate answers. A station that
        // was set up stays configured when its server or its setting fails.
        QVERIFY(app->isConfigured());
        QVERIFY(app->isConfigError());
        // Compared as a truth value, so a snackbar in the silent row fails just as a missing one
        // does in the others.
        QCOMPARE(!ui->ui.snackbars.isEmpty(), snackbar);
        if (failure == "branch-false")
            QCOMPARE(ui->ui.snackbars.first().message,
                translate(QStringLiteral("business_branch_id_not_found_in_client_api")));
    }

    // A station setting file that cannot be read is kept beside the store as <name>.json.bad and the user is
    // told once; the station then starts as if new. Text nested too deeply is refused on purpose.
    void anUnreadableStoreFileIsKeptAndToldOnce_data()
    {
        QTest::addColumn<QString>("store");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("told");
        // The outer object counts as one level, so 64 lists make a depth of 65, which is refused,
        // and 63 lists make 64, which is still read. The brackets are balanced, so depth is the
        // only thing wrong with the text.
        const auto nested = [](int lists) -> QByteArray {
            return "{\"_machine\":\"abc\",\"x\":" + QByteArray(lists, '[') + QByteArray(lists, ']') + "}";
        };
        QTest::newRow("config cut short") << "appConfig" << QByteArray("{\"_machine\": \"abc") << true;
        // The length is given because the text starts with a zero byte; without it QByteArray
        // would stop there and the row would test an empty file.
        QTest::newRow("config garbage") << "appConfig" << QByteArray("\x00\x13garbage", 9) << true;
        QTest::newRow("config nested 65 deep") << "appConfig" << nested(64) << true;
        // The byte 0xFF never occurs in valid UTF-8, though the JSON around it is well formed.
        QTest::newRow("config bad UTF-8") << "appConfig" << QByteArray("{\"_machine\":\"\xff\"}") << true;
        // This parses as JSON, but a store has to be an object, so it is treated as unreadable
        // like the others.
        QTest::newRow("config not an object") << "appConfig" << QByteArray("[1]") << true;
        QTest::newRow("setting garbage") << "appSetting" << QByteArray("not json") << true;
        QTest::newRow("config nested 64 deep") << "appConfig" << nested(63) << false;
        QTest::newRow("config good") << "appConfig" << QByteArray("{\"currentLanguage\":\"en\"}") << false;
        QTest::newRow("setting good") << "appSetting" << QByteArray("{\"menuLang\":\"en\"}") << false;
    }
    void anUnreadableStoreFileIsKeptAndToldOnce()
    {
        QFETCH(QString, store);
        QFETCH(QByteArray, text);
        QFETCH(bool, told);
        const QString path = stores->dir.filePath(store + QStringLiteral(".json"));
        QVERIFY(startWithStoreFile(path, text));

        // Only warnings are counted, so snackbars of other kinds do not disturb the count.
        const auto warnings = [&] {
            return std::count_if(ui->ui.snackbars.cbegin(), ui->ui.snackbars.cend(),
                [](const FakeUi::Snack &s) { return s.kind == SnackbarKind::Warning; });
        };
        auto *main = Registry::instance().put<MainController>();
        QVERIFY(waitStarted(main->appController));
        if (told) {
            // The warning may come after the start is over, so the count is tried again for a
            // while.
            QTRY_COMPARE(warnings(), 1);
            QCOMPARE(ui->ui.snackbars.first().title, translate(QStringLiteral("warning")));
            QCOMPARE(ui->ui.snackbars.first().message,
                translate(QStringLiteral("station_setting_file_kept_as_bad"),
                    { { QStringLiteral("file"), store + QStringLiteral(".json.bad") } }));
            QFile kept(path + QStringLiteral(".bad"));
            QVERIFY(kept.open(QIODevice::ReadOnly));
            // The copy must match byte for byte, so what the station could not read is still there
            // for someone to recover.
            QCOMPARE(kept.readAll(), text);
            QVERIFY(!main->appController->isConfigured());
        } else {
            // Nothing signals that a warning will not come, so a short wait gives a late one the
            // chance to show up.
            QTest::qWait(50);
            QCOMPARE(warnings(), 0);
            QVERIFY(!QFile::exists(path + QStringLiteral(".bad")));
        }

        // Once: the setup wizard's restart, or a second root view of the same run, says nothing more.
        ui->ui.snackbars.clear();
        // Clearing the registry makes put() build new controllers in the same process, over stores
        // that were not opened again. The count must stay at zero, also in the rows that were told
        // the first time.
        Registry::instance().clear();
        main = Registry::instance().put<MainController>();
        QVERIFY(waitStarted(main->appController));
        QTest::qWait(50);
        QCOMPARE(warnings(), 0);
    }

    // The note of saves still being checked, cut short: the start-up says that saves may have gone through, where the
    // file was kept, and lists the saves it could still read, which stay kept.
    void aDamagedNoteOfSavesIsToldAtTheStart()
    {
        const QString store = QString::fromUtf16(unsettled::kStoreName);
        const QString path = stores->dir.filePath(store + QStringLiteral(".json"));
        Json whole = Json::object();
        whole["cash_drawer/d1"] = { { "kind", "cash_drawer" }, { "key", "d1" }, { "body", "{}" }, { "id", "a1" },
            { "label", "cash_in" }, { "amount", "$7.25" }, { "kept", 1717200000000000LL } };
        whole["expense/new"] = { { "kind", "expense" }, { "key", "new" }, { "body", "{\"amount\":3}" } };
        QByteArray text = json::dumpUtf8(whole);
        // The second entry is longer than 20 bytes, so the cut falls inside it and leaves the cash
        // drawer entry before it whole.
        text.chop(20);
        QVERIFY(startWithStoreFile(path, text));

        auto *main = Registry::instance().put<MainController>();
        QVERIFY(waitStarted(main->appController));
        QTRY_VERIFY(!ui->ui.snackbars.isEmpty());
        const FakeUi::Snack told = ui->ui.snackbars.first();
        QCOMPARE(told.kind, SnackbarKind::Warning);
        const std::optional<unsettled::Post> kept
            = unsettled::find(QStringLiteral("cash_drawer"), QStringLiteral("d1"));
        // QVERIFY leaves the test when it fails, so the uses of kept further down never meet an
        // empty optional.
        QVERIFY(kept);
        QVERIFY(!unsettled::find(QStringLiteral("expense"), QStringLiteral("new")));
        QVERIFY2(told.message.contains(translate(QStringLiteral("unsettled_posts_set_aside"),
                     { { QStringLiteral("file"), store + QStringLiteral(".json.bad") } })),
            qPrintable(told.message));
        QVERIFY2(told.message.contains(unsettled::describe(*kept)), qPrintable(told.message));
        // This store has a notice of its own, and the general one for setting files must not be
        // added to it for the same file.
        QVERIFY(!told.message.contains(translate(QStringLiteral("station_setting_file_kept_as_bad"),
            { { QStringLiteral("file"), store + QStringLiteral(".json.bad") } })));
        unsettled::drop(*kept);
    }

    // A height no screen can draw, stored by an earlier version, is not handed to the sale screens.
    void aStoredHeightPastWhatAScreenCanDrawReadsAsTheDefault()
    {
        stores->configureFor(*bo);
        // 1e300 is a valid JSON number, so a check of the type alone would let it through; the
        // range has to be checked as well.
        stores->setting().write(QStringLiteral("menuButtonHeight"), Json(1e300));
        auto *app = Registry::instance().put<AppController>();
        QVERIFY(waitStarted(app));
        // A number out of range reads as 140, while a height stored as text, as in the next test,
        // reads as 160.
        QCOMPARE(App::menuButtonHeight, 140.0);
        QVERIFY(waitUntil(
            [&] { return stores->setting().read(QStringLiteral("menuButtonHeight"))->get<double>() == 140.0; }, 5000));
    }

    void localSettingsFallBackAndAreWrittenBack()
    {
        stores->configureFor(*bo);
        // Each bad value is wrong in its own way: an id no menu has, a number and a yes or no
        // stored as text, and an unknown printer. The grid count of 5 is valid and must survive,
        // which shows that only unusable values are replaced.
        stores->setting().write(QStringLiteral("rootMenuId"), Json(9999));
        stores->setting().write(QStringLiteral("menuButtonHeight"), Json("120"));
        stores->setting().write(QStringLiteral("isPrintOnLocal"), Json("yes"));
        stores->setting().write(QStringLiteral("menuGridCount"), Json(5));
        stores->setting().write(QStringLiteral("defaultPrinterName"), Json("No Such Printer"));
        auto *app = Registry::instance().put<AppController>();
        QVERIFY(waitStarted(app));
        // The height was stored as text, so its turning into a number shows that the corrected
        // settings have been written back. It cannot pass before that.
        QVERIFY(
            waitUntil([&] { return stores->setting().read(QStringLiteral("menuButtonHeight"))->is_number(); }, 5000));
        QCOMPARE(App::rootMenuId, backoffice::kRootMenuId);
        QCOMPARE(App::menuButtonHeight, 160.0);
        QCOMPARE(App::isPrintOnLocal, false);
        QCOMPARE(App::menuGridCount, 5);
        QCOMPARE(App::defaultPrinterName, QStringLiteral("NONE"));
        QCOMPARE(App::localPath, QStringLiteral("C:\\Program Files\\Corvane\\Orlix\\watcher"));
        QCOMPARE(stores->setting().read(QStringLiteral("rootMenuId"))->get<int>(), backoffice::kRootMenuId);
        QCOMPARE(stores->setting().read(QStringLiteral("menuButtonHeight"))->get<double>(), 160.0);

        // Starting again adds no second background entry per table group.
        const auto first = App::tablePlanBackgroundStorageList.size();
        // One entry per table group after the first start; the reload below must leave the same
        // number and not append a second set.
        QVERIFY(first == App::tableGroupList.size());
        bool reloaded = false;
        app->onReloadDataPressed().then([&] { reloaded = true; });
        QVERIFY(waitUntil([&] { return reloaded; }, 10000));
        QCOMPARE(App::tablePlanBackgroundStorageList.size(), first);
    }

    void logoutRecordsWhoLeftAndForgetsTheCredentials()
    {
        stores->configureFor(*bo);
        auto *app = Registry::instance().put<AppController>();
        QVERIFY(waitStarted(app));
        App::currentUser.id = 3;
        App::currentUser.username = QStringLiteral("dara");
        App::currentUser.password = QStringLiteral("secret");
        app->isLoggedIn = true;
        bool closed = false;
        connect(app, &AppController::loggedOut, this, [&] { closed = true; });
        // Drops the requests of the start, so what is found below was sent by the logout.
        bo->clear();
        app->onLogoutPressed();
        // Looked at without waiting: the user is signed out and the signal sent before
        // onLogoutPressed() returns, while the history entry is still on its way to the server.
        QVERIFY(!app->isLoggedIn());
        QVERIFY(closed);
        QVERIFY(waitUntil([&] { return bo->lastRequest(QStringLiteral("History/Save")).has_value(); }, 5000));
        const Json body = bo->lastRequest(QStringLiteral("History/Save"))->json();
        QCOMPARE(body["title"].get<std::string>(), std::string("Logout"));
        // Only the beginning is compared, because the time of the logout follows it.
        QVERIFY(
            json::str(body["description"].get<std::string>()).startsWith(QStringLiteral("User dara was logout on ")));
        // The logout entry still carries the authorization of the user who left, although the
        // credentials are gone afterwards. Forgetting them before the request has taken them would
        // send it without.
        QVERIFY(bo->lastRequest(QStringLiteral("History/Save"))->hasHeader("authorization"));
        QVERIFY(!App::currentUser.id);
        QVERIFY(!App::currentUser.password);
        // Later calls carry no authorization.
        bool checked = false;
        // A second entry sent through the same call. The wait matters, since lastRequest() would
        // otherwise still return the logout's own entry, which has the header.
        App::saveHistory(QStringLiteral("x"), QStringLiteral("after"), QStringLiteral("t"), clock_source::now())
            .then([&] { checked = true; });
        QVERIFY(waitUntil([&] { return checked; }, 5000));
        QVERIFY(!bo->lastRequest(QStringLiteral("History/Save"))->hasHeader("authorization"));
    }

    void languageChangeIsStored()
    {
        auto *app = Registry::instance().put<AppController>();
        QVERIFY(waitStarted(app));
        app->onChangeLanguage(QStringLiteral("en"));
        QCOMPARE(app->locale(), Language::englishLocale);
        QCOMPARE(App::currentLanguage, QStringLiteral("en"));
        // Read back at once, so the change has to be in the store when onChangeLanguage() returns.
        // No server is configured here, and none is needed.
        QCOMPARE(stores->config().readString(QStringLiteral("currentLanguage")),
            std::optional<QString>(QStringLiteral("en")));
        QCOMPARE(translate(QStringLiteral("yes")), QStringLiteral("Yes"));
        app->onChangeLanguage(QStringLiteral("kh"));
        QVERIFY(translate(QStringLiteral("yes")) != QStringLiteral("Yes"));
    }

    void theDisplayServerStartsOnlyWithTheFeature()
    {
        stores->configureFor(*bo);
        // The feature is set before the controller is made, because the start decides from it
        // whether to open the display server.
        bo->setFeature(QStringLiteral("CDS"), false);
        auto *app = Registry::instance().put<AppController>();
        QVERIFY(waitStarted(app));
        QVERIFY(!app->serverSocket);
        // The first controller has to leave the registry, so that put() makes a new one which
        // starts with the feature on.
        Registry::instance().clear();

        bo->setFeature(QStringLiteral("CDS"), true);
        app = Registry::instance().put<AppController>();
        QVERIFY(waitStarted(app));
        QVERIFY(app->serverSocket);
        QVERIFY(app->serverSocket->isListening());
        QTcpSocket display;
        display.connectToHost(QHostAddress::LocalHost, app->serverSocket->port());
        QVERIFY(display.waitForConnected(3000));
        // The display sends nothing itself: connecting is enough for the server to send its
        // configuration as the first message.
        QVERIFY(waitUntil([&] { return display.bytesAvailable() > 0; }, 3000));
        QVERIFY(display.readAll().startsWith("{\"type\":\"config\""));
    }

private:
    std::unique_ptr<StationStores> stores;
    std::unique_ptr<ScopedFakeUi> ui;
    std::unique_ptr<FakePlatform> platform;
    std::unique_ptr<BackOffice> bo;
};

// Runs with a core application and no window system, which suffices because the fake UI takes the
// messages. The application object is still needed for the event loop behind the sockets and
// timers.
QTEST_GUILESS_MAIN(TstAppController)
#include "tst_app_controller.moc"
