/*
 * Keeps the number pad's entry as text and turns it into a number only when it is accepted. A
 * preset starts the entry, key presses replace or extend it, and accepting either warns about
 * unreadable text or closes the dialog and passes the number on. The function at the end opens the
 * pad by name and wraps the caller's callback for the Ui port.
 */
#include "core/controllers/widget_controllers/number_input_controller.h"

#include "core/app/app.h"
#include "core/app/ui_port.h"
#include "core/languages/language.h"

#include <QLocale>
#include <QVariantMap>
#include <cmath>

namespace {
const QString kPoint = QStringLiteral(".");
}

void NumberInputController::onInitState(const QString &preset)
{
    entry = preset;
    isFirstKey = true;
}

void NumberInputController::onKeypress(const QString &key)
{
    if (isFirstKey) {
        isFirstKey = false;
        // With a preset of "25", the keys "7", "." and "5" give "7", "7." and "7.5"; a first "."
        // gives "0.".
        entry = key == kPoint ? QStringLiteral("0.") : key;
        return;
    }
    if (key == kPoint) {
        if (entry().contains(kPoint))
            return;
        if (entry().isEmpty()) {
            entry = QStringLiteral("0.");
            return;
        }
    }
    entry = entry() + key;
}

std::optional<double> NumberInputController::entryValue() const
{
    const QString text = entry().isEmpty() ? QStringLiteral("0") : entry();
    bool ok = false;
    // The C locale reads "." as the decimal point whatever the system's language is.
    const double v = QLocale::c().toDouble(text, &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

void NumberInputController::onAcceptPressed(bool isUseGetBack, const std::function<void(double)> &onAccept)
{
    const std::optional<double> entered = entryValue();
    // Read as 0 it would set a price or an amount of nothing.
    if (!entered) {
        App::warning(translate(QStringLiteral("warning")), translate(QStringLiteral("number_is_not_valid")));
        return;
    }
    const double value = *entered;
    // Closing comes before onAccept, so a dialog that the callback opens is not the one closed
    // here. At 0 or below the pad stays open, yet onAccept still runs.
    if (!isUseGetBack && value > 0 && ui_port::isInstalled() && ui_port::get().isDialogOpen())
        ui_port::get().closeDialog();
    if (onAccept)
        onAccept(value);
}

void NumberInputController::onCancelPressed()
{
    if (ui_port::isInstalled() && ui_port::get().isDialogOpen())
        ui_port::get().closeDialog();
}

QCoro::Task<QVariant> showNumberInputDialog(
    QString title, QString preset, std::function<void(double)> onAccept, bool isUseGetBack)
{
    if (!ui_port::isInstalled())
        co_return QVariant();
    QVariantMap args;
    args.insert(number_input_dialog::argTitle, title);
    args.insert(number_input_dialog::argText, preset);
    args.insert(number_input_dialog::argIsUseGetBack, isUseGetBack);
    if (onAccept) {
        UiValueCallback cb = [onAccept = std::move(onAccept)](const QVariant &v) { onAccept(v.toDouble()); };
        args.insert(number_input_dialog::argOnAccept, QVariant::fromValue(std::move(cb)));
    }
    const QVariant result = co_await ui_port::get().showDialog(number_input_dialog::name, args);
    co_return result;
}
