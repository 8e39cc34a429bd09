#include "core/controllers/auth_controller/login_contrller.h"

#include "core/app/app.h"
#include "core/app/locator.h"
#include "core/app/registry.h"
#include "core/controllers/app_controller/app_controller.h"
#include "core/controllers/app_controller/window_menu.h"
#include "core/controllers/auth_controller/user_pin.h"
#include "core/extensions/formatting.h"
#include "core/languages/language.h"
#include "core/models/clock.h"
#include "core/services/load_data_service/i_load_data_service.h"

#include <QByteArray>
#include <QPointer>

namespace {

void warnLogin(const QString &messageKey)
{
    App::warning(translate(QStringLiteral("login")), translate(messageKey));
}

// Posted and forgotten: a lost entry is never shown. Kept out of the coroutine so that no
// temporary of the call lives across a suspension.
void postLoginHistory(const QString &userName)
{
    const DateTime now = clock_source::now();
    App::saveHistory(userName,
        QStringLiteral("User ") + userName + QStringLiteral(" was login to Orlix on ") + App::dateTimeFormat(now),
        QStringLiteral("Login"), now);
}

} // namespace

LoginContrller::LoginContrller() : appController(Registry::instance().put<AppController>())
{
    // Signing out drops this controller, so the next sign-in screen starts afresh.
    connect(appController, &AppController::loggedOut, this, [] { Registry::instance().remove<LoginContrller>(); });
}

void LoginContrller::onInit()
{
    Controller::onInit();
    onInitState();
    isLoading = false;
}

QCoro::Task<void> LoginContrller::onInitState()
{
    const auto items = window_menu::items();
    popupMenuItems = QList<PopupMenuItemModel>(items.begin(), items.end());

    QPointer<LoginContrller> self(this);
    ++m_backgroundWork;
    auto reload = locator().get<ILoadDataService>().onLoadMenuProduct();
    const bool ok = co_await std::move(reload);
    if (!self)
        co_return;
    --m_backgroundWork;
    if (!ok && appController)
        appController->isConfigError = true;
}

void LoginContrller::onPINValueChanged(const QString &text)
{
    pinInput = text;
}

void LoginContrller::onKeyPressed(const QString &digit)
{
    pinCode = pinCode() + digit;
    pinInput = pinCode();
}

void LoginContrller::onClearPINValuePressed()
{
    pinInput.clear();
    // Always tell the field: it may hold text typed on a hardware keyboard while pinCode was empty.
    pinCode.raw().clear();
    pinCode.refresh();
}

bool LoginContrller::canLogin() const
{
    return appController && !appController->isConfigError();
}

QCoro::Task<void> LoginContrller::onLoginPressed()
{
    QPointer<LoginContrller> self(this);
    // The screen greys the login key during a configuration error; the rule holds here too.
    if (!canLogin())
        co_return;
    co_await App::onCloseSnackBar();
    if (!self)
        co_return;

    pinCode = pinInput;
    const QString refusal = user_pin::formatRefusal(pinCode());
    if (!refusal.isEmpty()) {
        warnLogin(refusal);
        co_return;
    }

    isLoading = true;
    if (App::userList.empty()) {
        warnLogin(QStringLiteral("system_have_no_users_to_login"));
    } else if (const UserModel *user = user_pin::findUser(App::userList, pinCode())) {
        std::optional<QString> plain;
        if (!user->password) {
            plain = QString();
        } else {
            const auto decoded
                = QByteArray::fromBase64Encoding(user->password->toUtf8(), QByteArray::AbortOnBase64DecodingErrors);
            if (decoded)
                plain = QString::fromUtf8(*decoded);
        }
        if (plain)
            signIn(*user, *plain);
        else // an unreadable password: nobody is signed in, nothing is half set
            App::error(translate(QStringLiteral("login")), translate(QStringLiteral("error")));
    } else {
        warnLogin(QStringLiteral("incorrect_pin_code"));
    }
    isLoading = false;
}

void LoginContrller::signIn(const UserModel &user, const QString &plainPassword)
{
    // A copy through JSON: the reference list keeps the Base64 text.
    UserModel copy;
    try {
        copy = UserModel::fromJson(user.toJson());
    } catch (const JsonError &) {
        App::error(translate(QStringLiteral("login")), translate(QStringLiteral("error")));
        return;
    }
    copy.password = plainPassword;
    App::currentUser = copy;
    appController->isLoggedIn = true;
    postLoginHistory(copy.username.value_or(QString()));
}

QCoro::Task<void> LoginContrller::onPopupSelected(PopupMenuItemModel item)
{
    auto run = window_menu::onSelected(item.key.value_or(QString()), appController, &isLoading);
    co_await std::move(run);
}

QCoro::Task<void> LoginContrller::onReloadDataPressed()
{
    auto reload = window_menu::reloadData(appController, &isLoading);
    co_await std::move(reload);
}

void LoginContrller::onLanguageChanged(const QString &language)
{
    pinCode = pinInput;
    appController->onChangeLanguage(language);
}

QString LoginContrller::appTitle()
{
    const auto title = App::settingValue(45);
    return title ? *title : QStringLiteral("Orlix");
}

QString LoginContrller::serverAddressText()
{
    return formatting::serverAddressText(App::localApi);
}
