// The station utilities of the home screen: Wi-Fi password, backup, customer display, help.

#include "core/app/setup_locator.h"
#include "core/controllers/home_controllers/home_routes.h"
#include "home_fixture.h"
#include "wait_until.h"
#include "models/test_registry.h"

#include <QDir>
#include <QTemporaryDir>

using namespace home_fixture;

namespace {
// Plays the part of a dialog button: takes the callback stored under the given argument name and
// runs it. A missing or empty callback fails the test, but QVERIFY returns just from this helper,
// so the caller goes on to its next line.
void press(const FakeUi::Opened *dialog, const QString &arg)
{
    const UiCallback cb = dialog->args.value(arg).value<UiCallback>();
    QVERIFY(cb);
    cb();
}

// Hands over the whole text as one change, where a real field would report it key by key.
void type(const FakeUi::Opened *dialog, const QString &text)
{
    const UiValueCallback cb = dialog->args.value(home_wifi_dialog::argOnChanged).value<UiValueCallback>();
    QVERIFY(cb);
    cb(text);
}

// Lists names, not full paths, so a caller has to join them with the folder again. An empty folder
// gives an empty list.
QStringList jsonFiles(const QTemporaryDir &dir)
{
    return QDir(dir.path()).entryList({ QStringLiteral("*.json") }, QDir::Files);
}
} // namespace

// Tests the HomeController without widgets. The fake UI records dialogs and snackbars, the back
// office records requests, and the fake platform records started programs and opened addresses. A
// test sets up faults or settings, calls the controller and then reads those records. Each one
// gets a new Station, so the records start empty.
class TstHomeUtilities : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { setupLocator(); }
    void init() { station = std::make_unique<Station>(); }
    void cleanup() { station.reset(); }

    void theWifiPasswordIsSavedExactlyAsTyped_data()
    {
        QTest::addColumn<QString>("typed"); // "" : save without typing
        QTest::addColumn<QString>("saved");
        QTest::newRow("unchanged") << ""
                                   << "guest-2024";
        QTest::newRow("plain") << "newpass"
                               << "newpass";
        // These characters have a meaning inside a query: & splits items, # starts the fragment, +
        // can be read as a space and % starts an escape. The password survives only if it is
        // encoded on the way out.
        QTest::newRow("query characters") << "a&b=c#d+e f%"
                                          << "a&b=c#d+e f%";
        QTest::newRow("khmer") << QStringLiteral("ពាក្យសម្ងាត់") << QStringLiteral("ពាក្យសម្ងាត់");
    }
    void theWifiPasswordIsSavedExactlyAsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        QVERIFY(station->start());
        // Each row starts from this password. The "unchanged" row types nothing and expects the
        // same value to be sent and kept.
        App::wifiPassword = QStringLiteral("guest-2024");
        HomeController *home = station->home();
        auto open = home->onWifiPasswordPressed();
        // The coroutine ends while the dialog is still open, as checked below. It does not wait
        // for an answer; the rest happens in the callbacks stored with the dialog.
        QCoro::waitFor(std::move(open));
        FakeUi &ui = station->fakeUi();
        const FakeUi::Opened *dialog = ui.lastOpened(home_wifi_dialog::name);
        QVERIFY(dialog);
        QCOMPARE(dialog->args.value(home_wifi_dialog::argPassword).toString(), QStringLiteral("guest-2024"));
        QVERIFY(ui.isDialogOpen());
        if (!typed.isEmpty())
            type(dialog, typed);
        press(dialog, home_wifi_dialog::argOnSave);
        QVERIFY(!ui.isDialogOpen()); // closes at once, the save goes on
        // Waits for the message because the save finishes after the dialog has closed. It comes
        // after the reply, so the request can be read right away below.
        QVERIFY(waitUntil([&] { return ui.snackbars.size() == 1; }, 5000));
        QCOMPARE(ui.lastSnackbar().kind, SnackbarKind::Success);
        QCOMPARE(ui.lastSnackbar().message, translate(QStringLiteral("wifi_password_save_success")));
        // The message stays on screen for others to see, so it must not contain the password.
        QVERIFY(!ui.lastSnackbar().message.contains(saved));
        const auto post = station->bo->lastRequest(QStringLiteral("SaveWifiPassword"));
        QVERIFY(post);
        QCOMPARE(post->methodName, QStringLiteral("POST"));
        // The password travels as a query item and the body stays empty. queryItem() has to give
        // back exactly what was typed, special characters included.
        QCOMPARE(post->queryItem(QStringLiteral("value")), saved);
        QVERIFY(post->body.isEmpty());
        QCOMPARE(App::wifiPassword, saved);
    }

    void aRefusedSaveKeepsThePassword()
    {
        QVERIFY(station->start());
        App::wifiPassword = QStringLiteral("old");
        HomeController *home = station->home();
        station->bo->setFault(QStringLiteral("SaveWifiPassword"), BackOffice::Fault::withStatus(500));
        // Calls the submit step directly, without a dialog, to get at its result. With the server
        // answering 500 it must be false, and the stored password must still be "old".
        auto save = home->_onWifiPasswordSubmit(QStringLiteral("new"));
        QVERIFY(!QCoro::waitFor(std::move(save)));
        QCOMPARE(App::wifiPassword, QStringLiteral("old"));
        QCOMPARE(station->fakeUi().lastSnackbar().kind, SnackbarKind::Error);
        QCOMPARE(station->fakeUi().lastSnackbar().message, translate(QStringLiteral("wifi_password_save_error")));
    }

    void printingSavesSilentlyThenSendsTheRequest_data()
    {
        QTest::addColumn<bool>("local");
        QTest::addColumn<bool>("folderExists");
        QTest::addColumn<bool>("saveFails");
        QTest::addColumn<int>("files");
        QTest::addColumn<bool>("posted");
        QTest::addColumn<QString>("snackbar"); // message key, "" for none
        // A print through the folder that works shows no message at all, not even for the save.
        // The file is the only sign of it.
        QTest::newRow("watcher folder") << true << true << false << 1 << false << "";
        QTest::newRow("watcher folder missing") << true << false << false << 0 << false << "print_error";
        // With local printing off the folder plays no part: no file is written and the request is
        // posted to the server.
        QTest::newRow("server") << false << true << false << 0 << true << "print_success";
        // The save comes first. When it is refused, neither a file nor a request follows, although
        // the folder is there, and the one message is about the save.
        QTest::newRow("save refused: nothing printed")
            << true << true << true << 0 << false << "wifi_password_save_error";
    }
    void printingSavesSilentlyThenSendsTheRequest()
    {
        QFETCH(bool, local);
        QFETCH(bool, folderExists);
        QFETCH(bool, saveFails);
        QFETCH(int, files);
        QFETCH(bool, posted);
        QFETCH(QString, snackbar);
        QVERIFY(station->start());
        QTemporaryDir watcher;
        App::isPrintOnLocal = local;
        // "gone" is a path inside the temporary folder that is not created. The file count still
        // looks at the outer folder, so it would also notice a file written beside the missing
        // one.
        App::localPath = folderExists ? watcher.path() : watcher.filePath(QStringLiteral("gone"));
        App::defaultPrinterName = QStringLiteral("Kitchen Printer");
        if (saveFails)
            station->bo->setFault(QStringLiteral("SaveWifiPassword"), BackOffice::Fault::withStatus(500));
        HomeController *home = station->home();
        auto open = home->onWifiPasswordPressed();
        QCoro::waitFor(std::move(open));
        const FakeUi::Opened *dialog = station->fakeUi().lastOpened(home_wifi_dialog::name);
        QVERIFY(dialog);
        type(dialog, QStringLiteral("printed-pass"));
        press(dialog, home_wifi_dialog::argOnPrint);
        QVERIFY(!station->fakeUi().isDialogOpen());

        // All rows save before they print, the refused one included, so this request is the first
        // thing to wait for.
        QVERIFY(
            waitUntil([&] { return station->bo->lastRequest(QStringLiteral("SaveWifiPassword")).has_value(); }, 5000));
        // What marks the end depends on the row: a message if one is expected, otherwise the
        // number of files.
        if (!snackbar.isEmpty())
            QVERIFY(waitUntil([&] { return !station->fakeUi().snackbars.isEmpty(); }, 5000));
        else
            QVERIFY(waitUntil([&] { return jsonFiles(watcher).size() == files; }, 5000));
        // The waits above stop at the first match. The exact counts are compared after settle(),
        // so that something arriving late is counted too.
        QVERIFY(station->settle());
        QCOMPARE(jsonFiles(watcher).size(), files);
        const auto print = station->bo->lastRequest(QStringLiteral("PrintRequest"));
        // Checked before print is used below. The pointer access there is valid because posted and
        // has_value() are equal from here on.
        QCOMPARE(print.has_value(), posted);
        if (files) {
            QFile f(watcher.filePath(jsonFiles(watcher).first()));
            QVERIFY(f.open(QIODevice::ReadOnly));
            // The request carries no password.
            QCOMPARE(f.readAll(), QByteArray("{\"action\":\"print_wifi_password\",\"default_printer_name\":\"NONE\"}"));
        }
        // The printer name differs by route: the posted request carries the configured "Kitchen
        // Printer", while the file above says "NONE" although the same printer is set.
        if (posted)
            QCOMPARE(print->body,
                QByteArray("{\"action\":\"print_wifi_password\",\"default_printer_name\":\"Kitchen Printer\"}"));
        // Exactly one message or none. In the "server" row a separate message for the save would
        // make it two and fail.
        QCOMPARE(station->fakeUi().snackbars.size(), snackbar.isEmpty() ? 0 : 1);
        if (!snackbar.isEmpty())
            QCOMPARE(station->fakeUi().lastSnackbar().message, translate(snackbar));
    }

    void cancelClosesTheDialogWithoutSaving()
    {
        QVERIFY(station->start());
        HomeController *home = station->home();
        auto open = home->onWifiPasswordPressed();
        QCoro::waitFor(std::move(open));
        const FakeUi::Opened *dialog = station->fakeUi().lastOpened(home_wifi_dialog::name);
        // Something is typed first, so that a save made by mistake on cancel would have a changed
        // value to send.
        type(dialog, QStringLiteral("never"));
        press(dialog, home_wifi_dialog::argOnCancel);
        QVERIFY(waitUntil([&] { return !station->fakeUi().isDialogOpen(); }, 5000));
        // The absence of a request proves something only once pending work has had time to finish,
        // so settle() comes before the check.
        QVERIFY(station->settle());
        QVERIFY(!station->bo->lastRequest(QStringLiteral("SaveWifiPassword")));
    }

    void backupReportsWhatTheServerAnswered_data()
    {
        QTest::addColumn<QByteArray>("refusal"); // the body of a 500, empty: accepted
        QTest::addColumn<QString>("message");
        QTest::newRow("accepted") << QByteArray()
                                  << QStringLiteral(
                                         "Backup request has been submitted successfully \nBackup Location: "
                                         "D:\\Backup\\Orlix \nPlease copy backup file to  store in the safe place.");
        // The message is taken out of the JSON body and shown as it is.
        QTest::newRow("refused with the server's message")
            << QByteArray("{\"message\":\"The backup folder is full\"}") << QStringLiteral("The backup folder is full");
        // This body is not JSON. The user gets a general text, not the raw "Server Error".
        QTest::newRow("refused without a message")
            << QByteArray("Server Error") << QStringLiteral("Internal server error");
    }
    void backupReportsWhatTheServerAnswered()
    {
        QFETCH(QByteArray, refusal);
        QFETCH(QString, message);
        QVERIFY(station->start());
        if (!refusal.isEmpty())
            station->bo->setFault(QStringLiteral("BackupDatabase"), BackOffice::Fault::withStatus(500, refusal));
        // The title and messages are compared with fixed English text, so the language must be
        // English whatever an earlier test left behind.
        App::currentLanguage = QStringLiteral("en");
        Language::setCurrent(QStringLiteral("en"));
        HomeController *home = station->home();
        auto backup = home->onBackup();
        QCoro::waitFor(std::move(backup));
        // The loading state must be cleared after a refusal as well as after a success, or the
        // page would stay busy.
        QVERIFY(!home->isLoading());
        // One request in every row: a refused backup is not sent again.
        QCOMPARE(station->bo->requestsTo(QStringLiteral("BackupDatabase")).size(), 1);
        const FakeUi::Snack s = station->fakeUi().lastSnackbar();
        QCOMPARE(station->fakeUi().snackbars.size(), 1);
        QCOMPARE(s.title, QStringLiteral("Backup"));
        QCOMPARE(s.kind, refusal.isEmpty() ? SnackbarKind::Success : SnackbarKind::Error);
        QCOMPARE(s.message, message);
    }

    void theCustomerDisplayProgram_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::newRow("installed") << true;
        QTest::newRow("missing") << false;
    }
    void theCustomerDisplayProgram()
    {
        QFETCH(bool, installed);
        QVERIFY(station->start());
        const QString program = HomeController::customerDisplayProgram();
        // Just the end of the path is compared, because the folder before it depends on where the
        // program runs.
        QVERIFY(program.endsWith(QStringLiteral("\\display\\orlix_customer_display.exe")));
        // The fake process list decides which programs exist. Without this entry the controller
        // must start nothing and show a warning instead.
        if (installed)
            station->platform->processes->existing << program;
        HomeController *home = station->home();
        auto open = home->onOpenCustomerDisplay();
        QCoro::waitFor(std::move(open));
        const auto &started = station->platform->processes->started;
        QCOMPARE(started.size(), installed ? 1 : 0);
        if (installed) {
            QCOMPARE(started.first().program, program);
            // The display program gets "localhost" as its single argument.
            QCOMPARE(started.first().arguments, QStringList { QStringLiteral("localhost") });
            QVERIFY(station->fakeUi().snackbars.isEmpty());
        } else {
            QCOMPARE(station->fakeUi().lastSnackbar().kind, SnackbarKind::Warning);
            QCOMPARE(station->fakeUi().lastSnackbar().title, translate(QStringLiteral("warning")));
            QCOMPARE(station->fakeUi().lastSnackbar().message, QStringLiteral("Display not found."));
        }
    }

    void helpOpensOnlyAWebAddress_data()
    {
        QTest::addColumn<int>("os");
        QTest::addColumn<QString>("address"); // "-" : the setting is missing
        QTest::addColumn<QString>("opened");
        QTest::newRow("windows, http") << int(IPlatformInfo::Os::Windows) << "http://127.0.0.1/help"
                                       << "http://127.0.0.1/help";
        QTest::newRow("android, https") << int(IPlatformInfo::Os::Android) << "https://127.0.0.1/support?x=1"
                                        << "https://127.0.0.1/support?x=1";
        // The same address opens on Windows, so here the platform alone makes the difference.
        QTest::newRow("linux: nothing") << int(IPlatformInfo::Os::Linux) << "http://127.0.0.1/help"
                                        << "";
        QTest::newRow("missing setting") << int(IPlatformInfo::Os::Windows) << "-"
                                         << "";
        QTest::newRow("a program") << int(IPlatformInfo::Os::Windows) << "C:\\Windows\\System32\\calc.exe"
                                   << "";
        QTest::newRow("a local file") << int(IPlatformInfo::Os::Windows) << "file:///etc/passwd"
                                      << "";
        QTest::newRow("another scheme") << int(IPlatformInfo::Os::Windows) << "ms-settings:network"
                                        << "";
        QTest::newRow("no scheme") << int(IPlatformInfo::Os::Android) << "127.0.0.1/help"
                                   << "";
    }
    void helpOpensOnlyAWebAddress()
    {
        QFETCH(int, os);
        QFETCH(QString, address);
        QFETCH(QString, opened);
        // Listening comes first, so the setting can be changed or removed before the station
        // starts and reads it.
        QVERIFY(station->bo->listen() != 0);
        if (address == QStringLiteral("-"))
            station->bo->removeSetting(32);
        else
            station->bo->setSetting(32, address);
        QVERIFY(station->start());
        // The column holds the platform as an int, which is turned back into the enum here, before
        // the call that depends on it.
        station->platform->info->currentOs = IPlatformInfo::Os(os);
        HomeController *home = station->home();
        // A plain call with nothing to wait for: the address must have been handed over by the
        // time it returns, since the list is read straight after.
        home->onHelpAndSupportPressed();
        const auto &urls = station->platform->urls->opened;
        QCOMPARE(urls.size(), opened.isEmpty() ? 0 : 1);
        if (!opened.isEmpty())
            QCOMPARE(urls.first().toString(), opened);
        // An address that is not opened is passed over silently, without a warning to the user.
        QVERIFY(station->fakeUi().snackbars.isEmpty());
    }

private:
    std::unique_ptr<Station> station;
};

ORLIX_REGISTER_GUI_TEST(TstHomeUtilities)
#include "tst_home_utilities.moc"
