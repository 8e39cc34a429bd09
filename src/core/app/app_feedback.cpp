#include "core/app/app.h"

#include "core/constants/icon_codes.h"
#include "core/languages/language.h"
#include "core/languages/unsaved_work_texts.h"
#include "core/models/clock.h"

// Feedback goes to the screen through the Ui port; without one (a headless tool) it is dropped.

void App::alert(const QString &title, const QString &message)
{
    if (saysUnsavedWork(message))
        return notice(title, message);
    if (!ui_port::isInstalled() || ui_port::get().hasQueuedSnackbars())
        return;
    ui_port::get().showSnackbar(SnackbarKind::Success, title, message);
}

void App::warning(const QString &title, const QString &message)
{
    if (saysUnsavedWork(message))
        return notice(title, message);
    if (!ui_port::isInstalled() || ui_port::get().hasQueuedSnackbars())
        return;
    ui_port::get().showSnackbar(SnackbarKind::Warning, title, message);
}

void App::error(const QString &title, const QString &message)
{
    if (saysUnsavedWork(message))
        return notice(title, message);
    // A failure may wait behind others, but is not stacked on one that is on screen.
    if (!ui_port::isInstalled() || ui_port::get().isSnackbarShowing())
        return;
    ui_port::get().showSnackbar(SnackbarKind::Error, title, message);
}

void App::notice(const QString &title, const QString &message)
{
    // Work the cashier keyed is gone or waits unsaved: read at the cashier's pace, never dropped behind a snackbar.
    if (!ui_port::isInstalled())
        return;
    ui_port::get().showNotice(title, message, translate(QStringLiteral("close")));
}

QCoro::Task<void> App::onCloseSnackBar()
{
    if (!ui_port::isInstalled() || !ui_port::get().hasQueuedSnackbars())
        co_return;
    ui_port::get().closeCurrentSnackbar();
    // Let the snackbar finish closing so a following back step closes the dialog, not it.
    co_await clock_source::current().sleep(std::chrono::milliseconds(300));
}

void App::onCloseDialog()
{
    if (ui_port::isInstalled() && ui_port::get().isDialogOpen())
        ui_port::get().closeDialog();
}

void App::onCloseBottomSheet()
{
    if (ui_port::isInstalled() && ui_port::get().isBottomSheetOpen())
        ui_port::get().closeBottomSheet();
}

namespace {
ConfirmRequest baseConfirmRequest(const QString &message, const QString &title)
{
    ConfirmRequest r;
    r.title = title;
    r.message = message;
    r.cancelLabel = translate(QStringLiteral("cancel"));
    r.confirmLabel = translate(QStringLiteral("yes"));
    return r;
}
} // namespace

void App::confirmDialogBox(const QString &message, UiCallback onConfirm, const QString &title,
    std::optional<QList<DialogAction>> actions, bool canConfirm)
{
    if (!ui_port::isInstalled())
        return;
    ConfirmRequest r = baseConfirmRequest(message, title);
    r.onConfirm = std::move(onConfirm);
    r.canConfirm = canConfirm;
    r.actions = std::move(actions);
    ui_port::get().showConfirm(r);
}

void App::choiceDialogBox(const QString &message, const QString &title, const QList<DialogAction> &actions,
    int buttonHeight, bool dismissible)
{
    if (!ui_port::isInstalled())
        return;
    ConfirmRequest r = baseConfirmRequest(message, title);
    r.actions = actions;
    r.actionLayout = ConfirmRequest::ActionLayout::Column;
    r.actionHeight = buttonHeight;
    r.dismissible = dismissible;
    ui_port::get().showConfirm(r);
}

QString App::textTranslate(const std::optional<QString> &en, const std::optional<QString> &kh)
{
    if (currentLanguage == QStringLiteral("kh"))
        return kh.value_or(QString());
    return en.value_or(QString());
}

std::vector<PopupMenuItemModel> App::windowTaskBar()
{
    if (!isWindows())
        return {};
    PopupMenuItemModel minimize;
    minimize.iconCode = icon_code::minimize;
    minimize.isVisable = true;
    minimize.key = QStringLiteral("minimize");
    PopupMenuItemModel exit;
    exit.iconCode = icon_code::close;
    exit.isVisable = true;
    exit.key = QStringLiteral("exit");
    return { minimize, exit };
}

bool App::checkUserPermission(const QString &optionName, const std::optional<UserModel> &user, bool hideAlert)
{
    const UserModel &u = user ? *user : currentUser;
    bool allowed = false;
    try {
        for (const auto &p : u.permissions()) {
            if (p.option_name == optionName) {
                allowed = true;
                break;
            }
        }
    } catch (const JsonError &) {
        allowed = false; // unreadable permissions grant nothing
    }
    if (!allowed && !hideAlert)
        warning(translate(QStringLiteral("permission")),
            translate(QStringLiteral("you_do_not_have_permission_to_perform_this_action")));
    return allowed;
}

void App::authorized(UiCallback onAuthorized, const QString &optionName)
{
    authUserName.clear();
    authUser = UserModel {};
    if (!ui_port::isInstalled())
        return;
    QVariantMap args;
    args.insert(QStringLiteral("title"), translate(QStringLiteral("enter_pin_code")));
    args.insert(QStringLiteral("permission"), optionName);
    args.insert(QStringLiteral("onAuthorized"), QVariant::fromValue(std::move(onAuthorized)));
    ui_port::get().showDialog(QStringLiteral("authorize"), args);
}
