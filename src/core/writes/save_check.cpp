/*
 * Turns the stages of a save check into cashier messages; it keeps no state and leaves the stored
 * post alone, as unsettled::settle passes in what the check answered.
 */
#include "core/writes/save_check.h"

#include "core/app/app.h"
#include "core/languages/language.h"

namespace save_check {

QString notThere(int statusCode, const QString &reply)
{
    // A 503 shows the server's own reason; a 404, or a 200 whose body was not the record, falls to
    // the text below.
    if (statusCode >= 500 && statusCode < 600)
        return translate(QStringLiteral("save_not_kept_by_server"), { { QStringLiteral("reason"), reply } });
    return translate(QStringLiteral("save_not_reached_server"));
}

void sayChecking(const QString &title)
{
    // Queued even behind another text: the cashier must learn that the save is not known yet.
    if (ui_port::isInstalled())
        ui_port::get().showSnackbar(SnackbarKind::Warning, title, translate(QStringLiteral("save_outcome_unknown")));
}

QCoro::Task<void> clearChecking()
{
    co_await App::onCloseSnackBar();
}

void sayNotFound(const QString &title, bool read, const QString &failureMessage)
{
    // failureMessage is a translation key, looked up only when the read succeeded.
    if (read)
        App::error(title, translate(failureMessage));
    else
        App::error(title, translate(QStringLiteral("save_outcome_still_unknown")));
}

void sayNotRead(const QString &title, const QString &failure, const QString &what)
{
    if (failure.isEmpty()) {
        // With read false the empty key is never translated.
        sayNotFound(title, false, QString());
        return;
    }
    App::error(title,
        translate(QStringLiteral("save_check_could_not_read"),
            { { QStringLiteral("reason"), failure }, { QStringLiteral("what"), what } }));
}

} // namespace save_check
