#include "core/controllers/widget_controllers/number_input_controller.h"

#include "core/app/ui_port.h"

#include <QLocale>
#include <QVariantMap>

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

double NumberInputController::entryValue() const
{
    const QString text = entry().isEmpty() ? QStringLiteral("0") : entry();
    bool ok = false;
    const double v = QLocale::c().toDouble(text, &ok);
    return ok ? v : 0.0;
}

void NumberInputController::onAcceptPressed(bool isUseGetBack, const std::function<void(double)> &onAccept)
{
    const double value = entryValue();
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
