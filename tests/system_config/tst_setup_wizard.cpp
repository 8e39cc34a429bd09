/*
 * Drives the setup wizard through the application window, against back offices listening on
 * loopback addresses. Each test gets fresh stores, a fake platform and one server from init(),
 * opens the window with startRoot() and acts on it by clicks, keys and dropdown choices. The
 * wizard is redrawn as its state changes, so widgets are looked up again through shown() and
 * shownNamed() instead of being kept. cleanup() lets running work end before it takes the fixture
 * down.
 */
#include "configured_station.h"
#include "core/constants/app_fonts.h"
#include "core/controllers/app_controller/app_controller.h"
#include "core/controllers/auth_controller/login_contrller.h"
#include "core/controllers/system_config_controllers/system_config_controller.h"
#include "core/languages/language.h"
#include "fake_platform.h"
#include "models/test_registry.h"
#include "screenshot.h"
#include "ui/app/main_app.h"
#include "ui/app/widget_ui.h"
#include "ui/screens/auth_screens/auth_screens.h"
#include "ui/screens/system_config_screens/first_step_screen.h"
#include "ui/screens/system_config_screens/getting_start_screen.h"
#include "ui/screens/system_config_screens/getting_start_small_screen.h"
#include "ui/screens/system_config_screens/second_step_screen.h"
#include "ui/screens/system_config_screens/stepper_business_branch_info_widget.h"
#include "ui/screens/system_config_screens/stepper_widget.h"
#include "ui/screens/system_config_screens/toggle_switch_widget.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/tap_surface.h"
#include "ui/widgets/text_input/dropdown_button_widget.h"
#include "ui/widgets/text_input/text_field_widget.h"
#include "ui/widgets/text_widget.h"
#include "wait_until.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {
const QString kServerHost = QStringLiteral("127.0.0.57");

// Clicks the centre of a widget. A failed QVERIFY returns from this helper only, and the calling
// test goes on with its next line.
void tap(QWidget *w)
{
    QVERIFY(w);
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

// Chooses an entry of a dropdown as a finger does.
void choose(DropdownBase *box, int index)
{
    QVERIFY(box);
    QVERIFY(box->comboBox()->count() > index);
    box->comboBox()->setCurrentIndex(index);
    // setCurrentIndex() does not emit activated(), which Qt keeps for a user's choice, so the
    // signal is sent by hand. This also covers choosing index 0 when it is already the current
    // one.
    Q_EMIT box->comboBox()->activated(index);
}
} // namespace

class TstSetupWizard : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // These settings hold for the whole process, so they are made once. What differs between
    // tests, such as scanPort, is set in init().
    void initTestCase()
    {
        QVERIFY(registerAppFonts());
        QVERIFY(registerWidgetFonts());
        setupLocator();
        AppController::customerDisplayPort = 0;
        SystemConfigController::scanTimeout = std::chrono::milliseconds(1000);
        TapSurface::setDoubleTapTimeout(60);
        registerAuthScreenBuilders();
    }

    void init()
    {
        stores = std::make_unique<StationStores>();
        platform = std::make_unique<FakePlatform>();
        // The scan takes its subnet from this address, so another one here would make the tests
        // probe machines outside loopback.
        QCOMPARE(platform->network->addresses, QList<QHostAddress> { QHostAddress(QStringLiteral("127.0.0.1")) });
        bo = std::make_unique<BackOffice>();
        // listen() picks a port and returns it, 0 meaning that it failed. The scan has to be
        // pointed at that port before a window is created.
        const quint16 port = bo->listen(QHostAddress(kServerHost));
        QVERIFY(port != 0);
        SystemConfigController::scanPort = port;
        // Texts such as "Cashier 1" are expected in English until a test switches the language.
        stores->config().write(QStringLiteral("currentLanguage"), Json("en"));
    }
    void cleanup()
    {
        // What a function started must end while its back office still answers: a reload failing
        // later would put its error on the next function's screen.
        QVERIFY(waitIdle());
        // The window goes first, while the stores, servers and platform it was running on still
        // exist.
        root.reset();
        stores.reset();
        extra.clear();
        bo.reset();
        platform.reset();
    }

    // Walks the whole path from the scan to the sign-in screen, then starts a second time on the
    // same stores to show that the setup lasts.
    void theWizardFindsTheServerAndTheStationComesUpOnTheSignInScreen()
    {
        startRoot();
        QVERIFY(waitUntil([&] { return root->currentTop() == MainApp::Top::Setup; }, 10000));
        auto *wizard = root->findChild<GettingStartScreen *>();
        QVERIFY(wizard);
        auto *large = root->findChild<StepperWidget *>();
        QVERIFY(large);
        // Either the landing page is up or the check is already over. Asking for the landing page
        // alone would make the result depend on the speed of the scan.
        QVERIFY(large->isShowingLanding() || !wizard->controller()->appController->isCheckingClientAPI());
        SystemConfigController *c = wizard->controller();
        // The long limit covers a scan of the subnet followed by step 0, which asks the server for
        // its data.
        QVERIFY(waitUntil([&] { return !c->appController->isCheckingClientAPI() && !c->isLoading(); }, 20000));
        QVERIFY(!large->isShowingLanding());

        // The scan found the one server and step 0 ran with it: the outlet and station step shows.
        QCOMPARE(c->currentStep(), 1);
        QVERIFY(waitUntil([&] { return shown<SecondStepScreen>() != nullptr; }, 3000));
        auto *header = shown<StepperBusinessBranchInfoWidget>();
        QVERIFY(header);
        const QStringList lines = header->lines();
        QCOMPARE(lines.first(), QStringLiteral("Orlix Demo Restaurant"));
        QVERIFY(lines.contains(QStringLiteral("Tel : 023 456 789 \\ 012 345 678")));
        QVERIFY(lines.contains(QStringLiteral("Email : hello@orlix.test")));
        QVERIFY(saveScreenshots(root.get(), QStringLiteral("wizard_step1")));

        auto *second = shown<SecondStepScreen>();
        // No outlet is chosen yet, so there are no stations to offer.
        QCOMPARE(second->stationList()->comboBox()->count(), 0);
        choose(second->outletList(), 0);
        // Choosing an outlet redraws the step, so the wait asks for another instance than the one
        // held in `second`, with the outlet's two stations filled in.
        QVERIFY(waitUntil(
            [&] {
                auto *s = shown<SecondStepScreen>();
                return s && s != second && s->stationList()->comboBox()->count() == 2;
            },
            3000));
        second = shown<SecondStepScreen>();
        QCOMPARE(second->stationList()->comboBox()->itemText(0), QStringLiteral("Cashier 1"));
        choose(second->stationList(), 0);
        QVERIFY(waitUntil([&] { return c->selectedStation().has_value(); }, 3000));
        QVERIFY(saveScreenshots(root.get(), QStringLiteral("wizard_step1_chosen")));

        tap(nextButton());
        // The step number and the loading flag are waited for together, since a press of "next" is
        // ignored while a step is still running.
        QVERIFY(waitUntil([&] { return c->currentStep() == 2 && !c->isLoading(); }, 10000));
        QVERIFY(saveScreenshots(root.get(), QStringLiteral("wizard_step2")));

        tap(nextButton());
        QVERIFY(waitUntil([&] { return c->currentStep() == 3 && !c->isLoading(); }, 10000));
        // Passing step 2 is what puts the machine setting into the store, and the restart below
        // depends on finding it there.
        QVERIFY(stores->config().contains(QStringLiteral("_machine")));
        QVERIFY(saveScreenshots(root.get(), QStringLiteral("wizard_step3")));

        // The last step has a button with a name of its own. It is waited for because the redraw
        // may come after the step number has changed.
        QVERIFY(waitUntil([&] { return shownNamed(QStringLiteral("stepperButton_done")) != nullptr; }));
        tap(shownNamed(QStringLiteral("stepperButton_done")));
        // Done: the start-up check runs again and the sign-in screen follows.
        QVERIFY(waitUntil([&] { return root->currentTop() == MainApp::Top::Login; }, 15000));
        QVERIFY(root->appController()->isConfigured());
        QVERIFY(!root->appController()->isConfigError());
        // Background loading is let finish first, so that the window is not deleted below with
        // work still running.
        QVERIFY(waitUntil([&] { return root->appController()->backgroundWork() == 0; }, 15000));
        QVERIFY(!Registry::instance().isRegistered<SystemConfigController>());

        // A restart of the program comes up configured, on the sign-in screen.
        root.reset();
        // A restart is imitated by dropping the window, the registered controllers and the App
        // state, while the stores and the server live on. The second start therefore knows only
        // what was saved.
        Registry::instance().clear();
        App::resetForTests();
        bo->clear();
        startRoot();
        QVERIFY(waitUntil([&] { return root->currentTop() == MainApp::Top::Login; }, 15000));
        QVERIFY(root->appController()->isConfigured());
        QVERIFY(!root->appController()->isConfigError());
        QVERIFY(bo->lastRequest(QStringLiteral("CurrentBusinessBranch")));
        QCOMPARE(App::currentStation.id, std::optional<QString>(QString::fromLatin1(backoffice::kStationId)));
        QVERIFY(waitUntil([&] { return root->appController()->backgroundWork() == 0; }, 15000));
    }

    void theAddressStepOffersTheServersFoundOrAField()
    {
        auto second = std::make_unique<BackOffice>();
        // The second server differs from the first by address only and has to share its port,
        // because the scan tries one port on the addresses of the subnet.
        QVERIFY(second->listen(QHostAddress(QStringLiteral("127.0.0.58")), SystemConfigController::scanPort) != 0);
        extra.push_back(std::move(second));
        startRoot();
        QVERIFY(waitUntil([&] { return root->currentTop() == MainApp::Top::Setup; }, 10000));
        SystemConfigController *c = root->findChild<GettingStartScreen *>()->controller();
        QVERIFY(waitUntil([&] { return !c->appController->isCheckingClientAPI() && !c->isLoading(); }, 20000));
        // With two servers found the wizard does not pick one, so step 0 stays and waits for a
        // choice.
        QCOMPARE(c->currentStep(), 0);
        QVERIFY(waitUntil(
            [&] {
                auto *f = shown<FirstStepScreen>();
                return f && f->serverList();
            },
            3000));
        auto *first = shown<FirstStepScreen>();
        // Both servers are offered. A server of another test process listening on 127.0.0.1 may have drawn the same
        // port number there, so only these two are looked for.
        QStringList offered;
        for (int i = 0; i < first->serverList()->comboBox()->count(); ++i)
            offered << first->serverList()->comboBox()->itemText(i);
        // filter() matches parts of a text. A size of 1 means that the server is listed and is not
        // listed twice.
        QVERIFY2(offered.filter(kServerHost).size() == 1 && offered.filter(QStringLiteral("127.0.0.58")).size() == 1,
            qPrintable(offered.join(u',')));
        QVERIFY(saveScreenshots(root.get(), QStringLiteral("wizard_step0_found")));

        // The switch off: the typed address, starting from the loopback address.
        tap(first->modeSwitch());
        QVERIFY(waitUntil(
            [&] {
                auto *f = shown<FirstStepScreen>();
                return f && f->addressField();
            },
            3000));
        // Flipping the switch redraws the step, so `first` is fetched again before its field is
        // used.
        first = shown<FirstStepScreen>();
        QCOMPARE(first->addressField()->text(),
            QStringLiteral("http://localhost:%1/api/").arg(SystemConfigController::scanPort));
        QVERIFY(saveScreenshots(root.get(), QStringLiteral("wizard_step0_typed")));

        // A typed address without a scheme is refused at once.
        QLineEdit *field = first->addressField()->lineEdit();
        // The keys typed next replace the selection. Without it they would be inserted into the
        // loopback address that already stands in the field.
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("127.0.0.58:%1/api/").arg(SystemConfigController::scanPort));
        tap(nextButton());
        QVERIFY(waitUntil([&] { return root->ui()->currentSnackbar() != nullptr; }, 5000));
        QCOMPARE(root->ui()->currentSnackbar()->findChild<QLabel *>(QStringLiteral("snackbarMessage"))->text(),
            translate(QStringLiteral("invalid_local_api_url_connection")));
        QVERIFY(saveScreenshots(root.get(), QStringLiteral("wizard_step0_refused")));
        QCOMPARE(c->currentStep(), 0);

        // Back to the found servers; choosing one and "next" checks it.
        tap(shown<FirstStepScreen>()->modeSwitch());
        QVERIFY(waitUntil(
            [&] {
                auto *f = shown<FirstStepScreen>();
                return f && f->serverList();
            },
            3000));
        auto *list = shown<FirstStepScreen>()->serverList();
        // findText() compares whole entries, so the list has to show the bare address, without
        // scheme or port.
        const int at = list->comboBox()->findText(QStringLiteral("127.0.0.58"));
        QVERIFY(at >= 0);
        choose(list, at);
        tap(nextButton());
        QVERIFY(waitUntil([&] { return c->currentStep() == 1 && !c->isLoading(); }, 10000));
        QVERIFY(extra.front()->lastRequest(QStringLiteral("Sync/GetRemoteData")));

        // Khmer: outlet names follow the language.
        tap(shownNamed(QStringLiteral("khmerButton")));
        QVERIFY(waitUntil(
            [&] {
                auto *s = shown<SecondStepScreen>();
                return s && s->outletList()->comboBox()->count() == 1
                    && s->outletList()->comboBox()->itemText(0) == QString::fromUtf8("មាត់ទន្លេ");
            },
            3000));
        QVERIFY(waitUntil(
            [&] {
                auto *t = qobject_cast<QLabel *>(shownNamed(QStringLiteral("appBarTitle")));
                return t && t->text() == translate(QStringLiteral("system_config"));
            },
            3000));
        QVERIFY(saveScreenshots(root.get(), QStringLiteral("wizard_step1_kh")));
    }

private:
    // True once the work a test may have started has ended: loading in the application, a wizard
    // step or scan, and background work of the sign-in controller. The last two controllers are
    // looked up anew on every pass, because either may be absent or go away during the wait.
    // Without a window there is nothing to wait for.
    bool waitIdle()
    {
        return waitUntil(
            [&] {
                if (!root)
                    return true;
                if (root->appController()
                    && (root->appController()->isLoading() || root->appController()->backgroundWork() > 0))
                    return false;
                if (auto *c = Registry::instance().find<SystemConfigController>();
                    c && (c->isLoading() || c->isScanning()))
                    return false;
                auto *login = Registry::instance().find<LoginContrller>();
                return !login || login->backgroundWork() == 0;
            },
            20000);
    }

    // Opens the application as a program start does, on whatever the stores hold at that moment,
    // so a test can call it again to imitate a restart.
    void startRoot()
    {
        root = std::make_unique<MainApp>();
        // Done before the window is shown, since a configured station goes on to the sign-in
        // screen without a tap.
        registerAuthScreens(*root->ui());
        root->resize(1280, 800);
        root->show();
        QVERIFY(QTest::qWaitForWindowExposed(root.get()));
    }

    // The instance on screen: a redraw leaves the old one hidden until it is deleted.
    template <class T> T *shown() const
    {
        for (T *w : root->findChildren<T *>()) {
            if (w->isVisible())
                return w;
        }
        return nullptr;
    }

    // Follows the same rule as shown(): the hidden leftover of a redraw can carry the same object
    // name, so a plain findChild() might return the old widget.
    QWidget *shownNamed(const QString &name) const
    {
        for (QWidget *w : root->findChildren<QWidget *>(name)) {
            if (w->isVisible())
                return w;
        }
        return nullptr;
    }
    QWidget *nextButton() const { return shownNamed(QStringLiteral("stepperButton_next")); }

    // Members are destroyed in reverse order, so the window still goes before the servers,
    // platform and stores if cleanup() stops early.
    std::unique_ptr<StationStores> stores;
    std::unique_ptr<FakePlatform> platform;
    std::unique_ptr<BackOffice> bo;
    // Further servers of a test, kept here so that they answer until cleanup() has waited for the
    // work to end.
    std::vector<std::unique_ptr<BackOffice>> extra;
    std::unique_ptr<MainApp> root;
};

ORLIX_REGISTER_GUI_TEST(TstSetupWizard)
#include "tst_setup_wizard.moc"
