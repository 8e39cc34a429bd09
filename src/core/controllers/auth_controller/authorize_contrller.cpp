#include "core/controllers/auth_controller/authorize_contrller.h"

#include "core/app/app.h"
#include "core/app/registry.h"
#include "core/controllers/app_controller/app_controller.h"
#include "core/controllers/auth_controller/user_pin.h"
#include "core/languages/language.h"

#include <QPointer>

AuthorizeContrller::AuthorizeContrller() : appController(Registry::instance().put<AppController>())
{
}

void AuthorizeContrller::onInit()
{
    Controller::onInit();
    App::authUserName.clear();
}

void AuthorizeContrller::onPINValueChanged(const QString &text)
{
    pinInput = text;
}

void AuthorizeContrller::onKeyPressed(const QString &digit)
{
    pinCode = pinCode() + digit;
    pinInput = pinCode();
}

void AuthorizeContrller::onClearPINValuePressed()
{
    clearEntry();
}

void AuthorizeContrller::clearEntry()
{
    pinInput.clear();
    // Always tell the field: it may hold text typed on a hardware keyboard while pinCode was empty.
    pinCode.raw().clear();
    pinCode.refresh();
}

bool AuthorizeContrller::onAuthorized(const QString &option)
{
    pinCode = pinInput;
    const auto warnLogin = [](const QString &key) { App::warning(translate(QStringLiteral("login")), translate(key)); };
    const QString refusal = user_pin::formatRefusal(pinCode());
    if (!refusal.isEmpty()) {
        warnLogin(refusal);
        return false;
    }
    if (App::userList.empty()) {
        warnLogin(QStringLiteral("system_have_no_users_to_login"));
        return false;
    }
    const UserModel *user = user_pin::findUser(App::userList, pinCode());
    if (!user) {
        warnLogin(QStringLiteral("incorrect_pin_code"));
        return false;
    }
    // Only the first matching user is asked; the permission check warns when it is missing.
    if (!App::checkUserPermission(option, *user))
        return false;
    App::authUserName = user->username.value_or(QString());
    App::authUser = *user;
    return true;
}

QCoro::Task<void> AuthorizeContrller::onAuthorizePressed(QString option, UiCallback callback)
{
    QPointer<AuthorizeContrller> self(this);
    if (!onAuthorized(option)) {
        clearEntry();
        co_return;
    }
    co_await App::onCloseSnackBar();
    // The dialog went away meanwhile (dismissed): the action does not go on.
    if (!self)
        co_return;
    clearEntry();
    // This dialog is done; a dialog the callback opens gets a controller of its own.
    if (Registry::instance().find<AuthorizeContrller>() == this)
        Registry::instance().remove<AuthorizeContrller>();
    App::onCloseDialog();
    if (callback)
        callback();
}
