// Station utilities of the home screen: the Wi-Fi password, the database backup, the customer
// display and the help page.

#include "core/app/app.h"
#include "core/app/locator.h"
#include "core/app/platform_ports.h"
#include "core/controllers/home_controllers/home_controller.h"
#include "core/controllers/home_controllers/home_routes.h"
#include "core/languages/language.h"
#include "core/services/api_service/api.h"
#include "core/services/api_service/api_post_message.h"
#include "core/services/print_service/print_request.h"

#include <QDir>
#include <QUrl>

// --- Wi-Fi password

QCoro::Task<void> HomeController::onWifiPasswordPressed()
{
    QPointer<HomeController> self(this);
    auto closing = App::onCloseSnackBar();
    co_await closing;
    // The later ui_port::get() relies on this test: without an installed port there is nothing to
    // show the dialog with.
    if (!self || !ui_port::isInstalled())
        co_return;
    // Two copies are kept: wifiPassword follows the edits in the dialog, while App::wifiPassword
    // holds the last accepted one. Starting from the latter drops edits left over from a cancelled
    // dialog.
    wifiPassword = App::wifiPassword;

    QVariantMap args;
    args.insert(home_wifi_dialog::argPassword, App::wifiPassword);
    // The dialog may still be open when the controller is gone, so each callback checks self. They
    // are wrapped in QVariant because the argument map holds nothing else.
    args.insert(home_wifi_dialog::argOnChanged, QVariant::fromValue(UiValueCallback([self](const QVariant &v) {
        if (self)
            self->onWifiPasswordChanged(v.toString());
    })));
    args.insert(home_wifi_dialog::argOnSave, QVariant::fromValue(UiCallback([self] {
        if (self)
            self->onWifiSavePressed();
    })));
    args.insert(home_wifi_dialog::argOnPrint, QVariant::fromValue(UiCallback([self] {
        if (self)
            self->onWifiPrintPressed();
    })));
    args.insert(home_wifi_dialog::argOnCancel, QVariant::fromValue(UiCallback([self] {
        if (self)
            self->onWifiCancelPressed();
    })));
    ui_port::get().showDialog(home_wifi_dialog::name, args);
}

void HomeController::onWifiPasswordChanged(const QString &text)
{
    wifiPassword = text;
}

void HomeController::onWifiSavePressed()
{
    // The save is started but not awaited: the dialog closes at once and the outcome is reported
    // later by a message.
    _onWifiPasswordSubmit(wifiPassword());
    App::onCloseDialog();
}

void HomeController::onWifiPrintPressed()
{
    _onWifiPasswordPrinted(wifiPassword());
    App::onCloseDialog();
}

QCoro::Task<void> HomeController::onWifiCancelPressed()
{
    auto closing = App::onCloseSnackBar();
    co_await closing;
    // App::wifiPassword was not touched by the edits, so closing is all that cancelling takes.
    App::onCloseDialog();
}

// The password is taken by value because the callers do not wait: the coroutine keeps its own copy
// across the await. App::wifiPassword changes only after the server's success. silent suppresses
// both messages, for a caller that reports in its own way.
QCoro::Task<bool> HomeController::_onWifiPasswordSubmit(QString password, bool silent)
{
    // The password travels only as the encoded query value; it is never logged or shown in a message.
    auto saving = API::POST(App::localApi, QStringLiteral("SaveWifiPassword?value=") + API::encodeQueryValue(password));
    const POSTResponse r = co_await saving;
    if (r.isSuccess) {
        App::wifiPassword = password;
        if (!silent)
            App::alert(translate(QStringLiteral("wifi")), translate(QStringLiteral("wifi_password_save_success")));
        co_return true;
    }
    if (!silent)
        App::error(translate(QStringLiteral("wifi")), translate(QStringLiteral("wifi_password_save_error")));
    co_return false;
}

QCoro::Task<void> HomeController::_onWifiPasswordPrinted(QString password)
{
    // Saving comes first because the print request below carries only its name and no password.
    // The silent save keeps the success message away when the user asked for a print.
    auto saving = _onWifiPasswordSubmit(password, true);
    const bool saved = co_await saving;
    if (!saved) {
        // Printing a password the server did not take would hand guests a wrong one.
        App::error(translate(QStringLiteral("wifi")), translate(QStringLiteral("wifi_password_save_error")));
        co_return;
    }
    auto sending = PrintRequest::send(PrintRequest::make(QStringLiteral("print_wifi_password")));
    const PrintOutcome outcome = co_await sending;
    // A request written to the watcher folder needs no word; one that reached nothing does.
    if (outcome != PrintOutcome::Written)
        PrintRequest::showFeedback(outcome);
}

// --- backup

QCoro::Task<void> HomeController::onBackup()
{
    QPointer<HomeController> self(this);
    auto closing = App::onCloseSnackBar();
    co_await closing;
    if (!self)
        co_return;
    // Stays on until the server has answered and the result was shown. If the controller is gone
    // by then, the early return leaves the flag alone, as it no longer exists.
    isLoading = true;
    auto backup = api_post::withServerMessage(App::localApi, QStringLiteral("BackupDatabase"));
    const POSTResponse r = co_await backup;
    if (!self)
        co_return;
    if (r.isSuccess) {
        // The location is only shown to the user, not used for the backup; a missing setting
        // leaves that part of the message blank.
        const QString location = App::settingValue(35).value_or(QString());
        const QString message = translate(QStringLiteral("backup_request_has_been_submitted_success"))
            + QStringLiteral(" \n")
            + translate(QStringLiteral("backup_location"), { { QStringLiteral("location"), location } })
            + QStringLiteral(" \n") + translate(QStringLiteral("please_copy_file_to_safe"));
        App::alert(translate(QStringLiteral("backup")), message);
    } else {
        // The server's message is passed through translate, so it can be a translation key.
        App::error(translate(QStringLiteral("backup")), translate(r.message));
    }
    isLoading = false;
}

// --- customer display

QString HomeController::customerDisplayProgram()
{
    // The path starts at the current working directory, not at the folder of the running program.
    // On Windows, C:/shop becomes C:\shop before the \display part is added, so the separators do
    // not mix.
    return QDir::toNativeSeparators(QDir::currentPath()) + QStringLiteral("\\display\\orlix_customer_display.exe");
}

QString HomeController::customerDisplayHost()
{
    return QStringLiteral("localhost");
}

QCoro::Task<void> HomeController::onOpenCustomerDisplay()
{
    IProcessLauncher &launcher = locator().get<IProcessLauncher>();
    const QString program = customerDisplayProgram();
    // Checked first so that a station without the display program gets a warning instead of a
    // failed start.
    if (!launcher.exists(program)) {
        App::warning(translate(QStringLiteral("warning")), QStringLiteral("Display not found."));
        co_return;
    }
    launcher.start(program, { customerDisplayHost() });
}

// --- help

void HomeController::onHelpAndSupportPressed()
{
    const QString address = App::settingValue(32).value_or(QString());
    // The platform service is optional: where none is registered the press does nothing, and get
    // is not called.
    if (!locator().isRegistered<IPlatformInfo>())
        return;
    const IPlatformInfo::Os os = locator().get<IPlatformInfo>().os();
    if (os != IPlatformInfo::Os::Windows && os != IPlatformInfo::Os::Android)
        return;
    _launchInBrowser(address);
}

// StrictMode rejects malformed text instead of repairing it, so blanks around the address are
// trimmed first. A bare host name has no scheme, counts as relative and is refused, and an empty
// setting is refused too.
bool HomeController::_launchInBrowser(const QString &address)
{
    // Only a web page: a server setting must never start a program or open a local file.
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.isRelative() || url.host().isEmpty()
        || (scheme != QStringLiteral("http") && scheme != QStringLiteral("https")))
        return false; // "Could not launch <address>": nothing is shown
    return locator().get<IUrlLauncher>().open(url);
}
