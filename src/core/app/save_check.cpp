#include "core/app/save_check.h"

#include "core/app/app.h"
#include "core/languages/language.h"

namespace save_check {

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
    if (read)
        App::error(title, translate(failureMessage));
    else
        App::error(title, translate(QStringLiteral("save_outcome_still_unknown")));
}

} // namespace save_check
