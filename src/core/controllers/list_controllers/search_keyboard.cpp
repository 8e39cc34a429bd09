/*
 * Opens the app's keyboard on a search keyword and guards the callback with a QPointer, since the
 * user may accept after the list's controller is gone.
 */
#include "core/controllers/list_controllers/search_keyboard.h"

#include "core/app/locator.h"
#include "core/languages/language.h"
#include "core/services/app_service/i_app_service.h"

#include <QPointer>

void search_keyboard::show(QObject *owner, const QString &keyword, std::function<void(const QString &)> onText)
{
    QPointer<QObject> self(owner);
    locator().get<IAppService>().onKeyboardShow(
        translate(QStringLiteral("search")),
        [self, onText = std::move(onText)](const QString &text) {
            if (self)
                onText(text);
        },
        keyword);
}
