/*
 * Starts the application: the constructor creates the application controller, then onInit sets the
 * language and queues one warning about setting files that could not be read. The language must be
 * set before the warning is built, because its lines are translated.
 */
#include "core/controllers/main_controller/main_controller.h"

#include "core/app/app.h"
#include "core/app/local_store.h"
#include "core/app/registry.h"
#include "core/controllers/app_controller/app_controller.h"
#include "core/languages/language.h"
#include "core/writes/unsettled_posts.h"

#include <QStringList>
#include <QTimer>

MainController::MainController()
{
    // Done here and not in onInit, so the pointer is set before _onInitState writes the locale
    // through it.
    appController = Registry::instance().put<AppController>();
}

void MainController::onInit()
{
    Controller::onInit();
    _onInitState();
    // Once the window is up: a snackbar added while the root view is still being built would run out unseen.
    QTimer::singleShot(0, this, &MainController::_onWarnUnreadStores);
}

void MainController::_onWarnUnreadStores()
{
    QStringList lines;
    const QString unsettledFile = QString::fromUtf16(unsettled::kStoreName) + QStringLiteral(".json");
    std::optional<LocalStore::Unread> unsettledStore;
    for (const LocalStore::Unread &store : LocalStore::takeUnread()) {
        // The saves that may have gone through are told by the record that kept them.
        if (store.file == unsettledFile) {
            // Held back from the general lines, so the same file is not reported twice.
            unsettledStore = store;
            continue;
        }
        // A file that was set aside is named by the copy it was kept as; in the other cases the
        // file's own name is told.
        if (store.opened == LocalStore::Opened::SetAside)
            lines << translate(
                QStringLiteral("station_setting_file_kept_as_bad"), { { QStringLiteral("file"), store.keptAs } });
        else
            lines << translate(
                QStringLiteral("station_setting_file_cannot_be_read"), { { QStringLiteral("file"), store.file } });
    }
    // Asked even when the loop found no such store, as the notice may have its own reason; an
    // empty one adds no line.
    if (const QString notice = unsettled::takeDamageNotice(unsettledStore); !notice.isEmpty())
        lines << notice;
    // All lines go into one warning, one below the other.
    if (!lines.isEmpty())
        App::warning(translate(QStringLiteral("warning")), lines.join(QLatin1Char('\n')));
}

void MainController::_onInitState()
{
    LocalStore &config = LocalStore::get(QStringLiteral("appConfig"));
    const auto stored = config.read(QStringLiteral("currentLanguage"));
    QString language = QStringLiteral("kh");
    if (stored) {
        language = (stored->is_string()) ? json::str(stored->get<std::string>()) : QString();
        // Only "en" picks the English locale; any other stored value, one that is not a string
        // included, picks Khmer.
        appController->locale = language == QStringLiteral("en") ? Language::englishLocale : Language::khmerLocale;
    } else {
        // On a first start the default is written, so the next start finds a stored language. The
        // controller's locale is left as it was created.
        config.write(QStringLiteral("currentLanguage"), Json("kh"));
    }
    App::currentLanguage = stored ? language : QStringLiteral("kh");
    Language::setCurrent(App::currentLanguage);
}
