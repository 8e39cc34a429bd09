/*
 * Drives the real main window through sign-in and the authorization dialog with simulated clicks
 * and keystrokes, against a local back office server. init() configures a station, starts the
 * application and waits until the login screen is on top and start-up work has ended, so a test
 * begins on a quiet screen. From there input goes in through the widgets, and the results are read
 * from widget texts, the controllers and the static fields of App. Pauses run on a fake clock
 * shared by the whole class, while the window, server and stores are built anew for each test.
 * Screenshots are saved at the points of interest.
 */
#include "configured_station.h"
#include "core/constants/app_fonts.h"
#include "core/controllers/app_controller/app_controller.h"
#include "core/controllers/auth_controller/login_contrller.h"
#include "core/languages/language.h"
#include "fake_clock.h"
#include "fake_platform.h"
#include "screenshot.h"
#include "ui/app/main_app.h"
#include "ui/app/widget_ui.h"
#include "ui/screens/auth_screens/app_bar_frame.h"
#include "ui/screens/auth_screens/auth_screens.h"
#include "ui/screens/auth_screens/authorize_widget.h"
#include "ui/screens/auth_screens/login_app_bar_action_widget.h"
#include "ui/screens/auth_screens/login_keypad_widget.h"
#include "ui/screens/auth_screens/login_screen.h"
#include "ui/screens/home_screens/home_app_bar_system_configuration_widget.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/loading_overlay_widget.h"
#include "ui/widgets/text_input/text_field_widget.h"
#include "ui/widgets/text_widget.h"
#include "wait_until.h"
#include "models/test_registry.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolButton>

namespace {
// Clicks the middle of the widget. A null pointer, as from a findChild() that found nothing, is
// recorded as a failure, but the return leaves only tap(): the calling test goes on to its next
// line.
void tap(QWidget *w)
{
    QVERIFY(w);
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}
} // namespace

class TstAuthScreens : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Process-wide set-up that the windows made in init() share. The screen builders are
    // registered here once, whereas registerAuthScreens() is called in init() because it needs the
    // UI object of the new window.
    void initTestCase()
    {
        QVERIFY(registerAppFonts());
        QVERIFY(registerWidgetFonts());
        setupLocator();
        AppController::customerDisplayPort = 0;
        TapSurface::setDoubleTapTimeout(60);
        registerAuthScreenBuilders();
    }

    void init()
    {
        stores = std::make_unique<StationStores>();
        platform = std::make_unique<FakePlatform>();
        bo = std::make_unique<BackOffice>();
        QVERIFY(bo->listen() != 0);
        // The station and its language are written before MainApp is constructed, because start-up
        // has to find a configured station to arrive at the login screen. English matters too:
        // tests compare texts such as the "SERVER:" line.
        stores->configureFor(*bo);
        stores->config().write(QStringLiteral("currentLanguage"), Json("en"));
        root = std::make_unique<MainApp>();
        registerAuthScreens(*root->ui());
        root->resize(1280, 800);
        root->show();
        QVERIFY(QTest::qWaitForWindowExposed(root.get()));
        app = root->appController();
        // The waits build on one another: the login widget can be looked up only after Login is on
        // top, and its controller only through that widget. Waiting for both controllers to run
        // out of background work keeps late start-up results from landing in the middle of a test.
        QVERIFY(waitUntil([&] { return root->currentTop() == MainApp::Top::Login; }, 15000));
        QVERIFY(waitUntil([&] { return app->backgroundWork() == 0; }, 15000));
        login = root->findChild<LoginScreenWidget *>();
        QVERIFY(login);
        QVERIFY(waitUntil([&] { return login->controller()->backgroundWork() == 0; }, 15000));
        QVERIFY(!app->isConfigError());
    }
    // The window goes first, while the stores, server and platform it works with still exist. app
    // and login were obtained from it, so they must not be used again until init() has set them.
    void cleanup()
    {
        root.reset();
        stores.reset();
        bo.reset();
        platform.reset();
    }

    void theKeysSignInAndTheHomeScreenFollows()
    {
        // Built from the same setting and fallback, so the check holds whether or not the fixture
        // gives a title.
        QCOMPARE(login->titleText()->text(), App::settingValue(45).value_or(QStringLiteral("Orlix")));
        QCOMPARE(login->serverText()->text(), QStringLiteral("SERVER: 127.0.0.1:%1").arg(bo->port()));
        // alignment() also carries the vertical flags; the mask leaves just the horizontal part to
        // compare.
        QCOMPARE(login->serverText()->alignment() & Qt::AlignHorizontal_Mask, Qt::Alignment(Qt::AlignLeft));
        QVERIFY(login->outletStationLine()->text().contains(QStringLiteral("Riverside")));
        QVERIFY(login->outletStationLine()->text().contains(QStringLiteral("Cashier 1")));
        QVERIFY(waitUntil([&] { return login->findChild<CoverPictureWidget *>()->hasPicture(); }, 5000));
        QVERIFY(saveScreenshots(root.get(), QStringLiteral("login_en")));

        LoginKeypadWidget *keypad = login->keypad();
        QCOMPARE(keypad->pinField()->lineEdit()->echoMode(), QLineEdit::Password);
        for (const char *d : { "1", "1", "2", "3", "4" })
            tap(keypad->digitKey(QString::fromLatin1(d)));
        // Tapped digits must reach two places, the visible field and the controller's pinInput,
        // which would drift apart if one of them missed a key.
        QCOMPARE(keypad->pinField()->text(), QStringLiteral("11234"));
        QCOMPARE(login->controller()->pinInput, QStringLiteral("11234"));
        QVERIFY(keypad->loginKey()->isTapEnabled());
        QCOMPARE(keypad->loginKey()->contentColor(), QColor(0x1f, 0x3e, 0xf9));
        tap(keypad->loginKey());
        // Signing in and changing the screen are separate steps, so each gets its own wait.
        QVERIFY(waitUntil([&] { return app->isLoggedIn(); }, 5000));
        QCOMPARE(App::currentUser.username, std::optional<QString>(QStringLiteral("admin")));
        QVERIFY(waitUntil([&] { return root->currentTop() == MainApp::Top::Home; }, 5000));
    }

    void khmerSignInScreen()
    {
        tap(login->findChild<QWidget *>(QStringLiteral("khmerButton")));
        QCOMPARE(App::currentLanguage, QStringLiteral("kh"));
        // The screen was drawn anew in Khmer.
        QVERIFY(waitUntil(
            [&] {
                // The language change may replace the login widget, so it is looked up again at
                // each poll and may be missing for a moment. The pointer saved in init() is not
                // used after the change for the same reason.
                auto *l = root->findChild<LoginScreenWidget *>();
                return l && l->serverText() && !l->serverText()->text().startsWith(QStringLiteral("SERVER"));
            },
            3000));
        QVERIFY(saveScreenshots(root.get(), QStringLiteral("login_kh")));
        // Again found through the window. It also puts the static App::currentLanguage back to
        // English.
        tap(root->findChild<QWidget *>(QStringLiteral("englishButton")));
        QCOMPARE(App::currentLanguage, QStringLiteral("en"));
    }

    void aConfigurationErrorGreysTheLoginKeyAndEnterDoesNothing()
    {
        // The flag is set directly on the controller, and the key must follow at once: the checks
        // below do not wait.
        app->isConfigError = true;
        LoginKeypadWidget *keypad = login->keypad();
        QVERIFY(!keypad->loginKey()->isTapEnabled());
        QCOMPARE(keypad->loginKey()->contentColor(), QColor(0xE0, 0xE0, 0xE0));
        QVERIFY(saveScreenshots(root.get(), QStringLiteral("login_config_error")));
        QLineEdit *field = keypad->pinField()->lineEdit();
        field->setFocus();
        // Digits come from both sources, the keyboard and a screen key. After 1123 typed and 4
        // tapped, pinCode is 4 and not 11234.
        QTest::keyClicks(field, QStringLiteral("1123"));
        tap(keypad->digitKey(QStringLiteral("4")));
        QCOMPARE(login->controller()->pinCode(), QStringLiteral("4")); // the keys still work
        QTest::keyClick(field, Qt::Key_Return);
        tap(keypad->loginKey());
        // That nothing happened can be shown only once no sleep or request is pending; checked
        // earlier, a sign-in still on its way would go unnoticed.
        QVERIFY(waitSettled());
        QVERIFY(!app->isLoggedIn());

        app->isConfigError = false;
        QVERIFY(keypad->loginKey()->isTapEnabled());
        // Removes what the first half left behind, so the entry is exactly 44444. Return, which
        // did nothing under the error, now signs the manager in.
        field->clear();
        QTest::keyClicks(field, QStringLiteral("44444"));
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(waitUntil([&] { return app->isLoggedIn(); }, 5000));
        QCOMPARE(App::currentUser.username, std::optional<QString>(QStringLiteral("manager")));
    }

    void theBackspaceIconEmptiesTheWholePin()
    {
        LoginKeypadWidget *keypad = login->keypad();
        QLineEdit *field = keypad->pinField()->lineEdit();
        QTest::keyClicks(field, QStringLiteral("987"));
        QCOMPARE(login->controller()->pinInput, QStringLiteral("987"));
        QVERIFY(keypad->pinField()->iconButton());
        // One tap takes 987 to an empty field, not to 98, and the controller's copy is emptied
        // with it.
        tap(keypad->pinField()->iconButton());
        QCOMPARE(field->text(), QString());
        QCOMPARE(login->controller()->pinInput, QString());
    }

    void aWrongPinWarnsAndKeepsTheField()
    {
        LoginKeypadWidget *keypad = login->keypad();
        for (const char *d : { "5", "5" })
            tap(keypad->digitKey(QString::fromLatin1(d)));
        tap(keypad->loginKey());
        auto *ui = root->ui();
        QVERIFY(waitUntil([&] { return ui->currentSnackbar() != nullptr; }, 3000));
        QCOMPARE(ui->currentSnackbar()->findChild<QLabel *>(QStringLiteral("snackbarMessage"))->text(),
            translate(QStringLiteral("incorrect_pin_code")));
        QVERIFY(saveScreenshots(root.get(), QStringLiteral("login_wrong_pin")));
        // Unlike the authorization dialog, which empties its field after a refusal, the login
        // screen leaves the 55 in place.
        QCOMPARE(keypad->pinField()->text(), QStringLiteral("55"));
        QVERIFY(!app->isLoggedIn());
        // The busy overlay handed focus back without selecting the PIN: a typed digit adds to it.
        QLineEdit *field = keypad->pinField()->lineEdit();
        // Polled, since focus may return a little after the snackbar appears. With the text still
        // selected, the next 5 would replace it and leave 5 where 555 is expected.
        QTRY_VERIFY_WITH_TIMEOUT(!field->hasSelectedText(), 1000);
        QTest::keyClicks(field, QStringLiteral("5"));
        QCOMPARE(field->text(), QStringLiteral("555"));
    }

    void theWindowMenuListsItsEntries()
    {
        QMenu *menu = login->actions()->menu();
        QStringList names;
        for (QAction *a : menu->actions())
            names.append(a->objectName());
        // Object names do not change with the language, so this pins which entries exist and in
        // what order; the text is checked apart from that.
        QCOMPARE(names, (QStringList { "update_menu", "update_database" }));
        QCOMPARE(menu->actions().first()->text(), translate(QStringLiteral("update_menu")));
        QVERIFY(login->actions()->menuButton()->isVisible());
        // Set by hand to stand in for running work: the menu button must disappear and the overlay
        // must turn busy without any wait.
        login->controller()->isLoading = true;
        QVERIFY(!login->actions()->menuButton()->isVisible());
        QVERIFY(login->overlay()->isBusy());
        login->controller()->isLoading = false;
    }

    void theAuthorizationDialogRunsTheActionAfterClosing()
    {
        WidgetUi *ui = root->ui();
        QStringList calls;
        // The callback notes whether a dialog is still up at the moment it runs, so the single
        // entry "closed" proves both the order and that it ran once.
        App::authorized([&] { calls << (ui->currentDialog() ? "open" : "closed"); }, QStringLiteral("void_item"));
        QWidget *dialog = ui->currentDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->findChild<TextWidget *>(QStringLiteral("authorizeTitle"))->text(),
            translate(QStringLiteral("enter_pin_code")));
        auto *body = dialog->findChild<AuthorizeWidget *>();
        QVERIFY(body);
        QLineEdit *field = body->keypad()->pinField()->lineEdit();
        QTRY_VERIFY_WITH_TIMEOUT(field->hasFocus(), 2000); // a hardware keyboard types straight away
        QVERIFY(saveScreenshots(root.get(), QStringLiteral("authorize_dialog")));

        // A user without the permission: warned, the dialog stays with an empty field.
        QTest::keyClicks(field, QStringLiteral("33333"));
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(waitUntil([&] { return ui->currentSnackbar() != nullptr; }, 3000));
        QCOMPARE(ui->currentSnackbar()->findChild<QLabel *>(QStringLiteral("snackbarMessage"))->text(),
            translate(QStringLiteral("you_do_not_have_permission_to_perform_this_action")));
        QVERIFY(saveScreenshots(root.get(), QStringLiteral("authorize_dialog_refused")));
        QCOMPARE(field->text(), QString());
        // Comparing pointers shows that the same dialog stayed up, and was not closed and opened
        // again.
        QCOMPARE(ui->currentDialog(), dialog);
        QVERIFY(calls.isEmpty());

        for (const char *d : { "4", "4", "4", "4", "4" })
            tap(body->keypad()->digitKey(QString::fromLatin1(d)));
        // The digits went into the dialog that had just refused 33333. Had that entry not been
        // emptied, the field would now hold ten digits.
        QCOMPARE(field->text(), QStringLiteral("44444"));
        tap(body->keypad()->loginKey());
        QVERIFY(waitUntil([&] { return !calls.isEmpty(); }, 5000));
        QCOMPARE(calls, QStringList { "closed" });
        // The acting user is kept under authUserName; the manager has approved the action without
        // signing in.
        QCOMPARE(App::authUserName, QStringLiteral("manager"));
    }

    void dismissingTheDialogRunsNothing_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("close button") << false;
        QTest::newRow("escape key") << true;
    }
    // Runs once for the close button and once for Escape, both with a half-typed PIN, and expects
    // the same outcome: no callback and no acting user.
    void dismissingTheDialogRunsNothing()
    {
        QFETCH(bool, escape);
        WidgetUi *ui = root->ui();
        int runs = 0;
        App::authorized([&] { ++runs; }, QStringLiteral("void_item"));
        QWidget *dialog = ui->currentDialog();
        QVERIFY(dialog);
        QLineEdit *field = dialog->findChild<AuthorizeWidget *>()->keypad()->pinField()->lineEdit();
        QTest::keyClicks(field, QStringLiteral("444"));
        if (escape)
            QTest::keyClick(field, Qt::Key_Escape);
        else
            tap(dialog->findChild<QToolButton *>(QStringLiteral("authorizeClose")));
        QVERIFY(waitUntil([&] { return ui->currentDialog() == nullptr; }, 2000));
        // The dialog may vanish before pending work has ended. Waiting until all is quiet gives a
        // wrongly started callback the time to show up in the count.
        QVERIFY(waitSettled());
        QCOMPARE(runs, 0);
        QCOMPARE(App::authUserName, QString());

        // The next dialog starts with an empty field.
        App::authorized([&] { ++runs; }, QStringLiteral("void_item"));
        QVERIFY(ui->currentDialog());
        QCOMPARE(ui->currentDialog()->findChild<AuthorizeWidget *>()->keypad()->pinField()->text(), QString());
        // Closes the second dialog, so cleanup() does not tear down the window with one open.
        App::onCloseDialog();
    }

private:
    // Nothing started is still waiting on the clock or the server.
    bool waitSettled()
    {
        // Both conditions must hold in the same poll, as a finished request may start a sleep and
        // the other way round. Gives false when the time limit of waitUntil() passes, so callers
        // wrap it in QVERIFY.
        return waitUntil([&] { return clock.pendingSleeps() == 0 && isNetworkIdle(); });
    }

    // The start-up and sign-in pauses pass at once.
    FakeClock clock;
    // Declared after clock, and therefore destroyed before it, so the pointer it was given stays
    // valid for its whole life.
    ScopedClock scopedClock { &clock };
    std::unique_ptr<StationStores> stores;
    std::unique_ptr<FakePlatform> platform;
    std::unique_ptr<BackOffice> bo;
    // Declared after the other owners, so that the window is also the first of them to go if the
    // object is destroyed without cleanup().
    std::unique_ptr<MainApp> root;
    // Borrowed from the window and not owned here; init() sets both again for each test.
    AppController *app = nullptr;
    LoginScreenWidget *login = nullptr;
};

ORLIX_REGISTER_GUI_TEST(TstAuthScreens)
#include "tst_auth_screens.moc"
