/*
 * Plugs the sign-in screen, the setup wizard and the PIN dialog into the app as factories.
 * Registering builds no widget; each factory makes a new one without a parent when it is called,
 * so the caller has to take it over.
 */
#include "ui/screens/auth_screens/auth_screens.h"

#include "ui/app/main_app.h"
#include "ui/app/widget_ui.h"
#include "ui/screens/auth_screens/authorize_widget.h"
#include "ui/screens/auth_screens/login_screen.h"
#include "ui/screens/system_config_screens/getting_start_screen.h"

void registerAuthScreenBuilders()
{
    MainApp::screens().login = [] { return new LoginScreen; };
    MainApp::screens().setup
        = [](std::function<void(bool)> onFinish) { return new GettingStartScreen(std::move(onFinish)); };
}

void registerAuthScreens(WidgetUi &ui)
{
    registerAuthScreenBuilders();
    ui.registerDialog(QStringLiteral("authorize"), [](const QVariantMap &args) -> QWidget * {
        UiCallback callback;
        const QVariant v = args.value(QStringLiteral("onAuthorized"));
        // Only an argument of exactly this type is taken; when it is absent or of another type the
        // dialog still opens, with an empty callback.
        if (v.metaType() == QMetaType::fromType<UiCallback>())
            callback = v.value<UiCallback>();
        return buildAuthorizeDialog(args.value(QStringLiteral("title")).toString(),
            args.value(QStringLiteral("permission")).toString(), std::move(callback));
    });
}
