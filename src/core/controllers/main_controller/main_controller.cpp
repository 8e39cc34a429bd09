#include "core/controllers/main_controller/main_controller.h"

#include "core/app/app.h"
#include "core/app/local_store.h"
#include "core/app/registry.h"
#include "core/controllers/app_controller/app_controller.h"
#include "core/languages/language.h"

MainController::MainController()
{
    appController = Registry::instance().put<AppController>();
}

void MainController::onInit()
{
    Controller::onInit();
    _onInitState();
}

void MainController::_onInitState()
{
    LocalStore &config = LocalStore::get(QStringLiteral("appConfig"));
    const auto stored = config.read(QStringLiteral("currentLanguage"));
    QString language = QStringLiteral("kh");
    if (stored) {
        language = (stored->is_string()) ? json::str(stored->get<std::string>()) : QString();
        appController->locale = language == QStringLiteral("en") ? Language::englishLocale : Language::khmerLocale;
    } else {
        config.write(QStringLiteral("currentLanguage"), Json("kh"));
    }
    App::currentLanguage = stored ? language : QStringLiteral("kh");
    Language::setCurrent(App::currentLanguage);
}
