/*
 * Packs the caller's values into a map under the names the header declares and asks the installed
 * Ui to show the sheet with them.
 */
#include "core/controllers/keyboard_controllers/keyboard_sheet.h"

#include "core/app/ui_port.h"

#include <QVariantMap>

void showKeyboardSheet(const QString &title, std::function<void(const QString &)> onAccept, const QString &text,
    bool isNumeric, bool readOnly)
{
    if (!ui_port::isInstalled())
        return;
    QVariantMap args;
    args.insert(keyboard_sheet::argTitle, title);
    args.insert(keyboard_sheet::argText, text);
    args.insert(keyboard_sheet::argIsNumeric, isNumeric);
    args.insert(keyboard_sheet::argReadOnly, readOnly);
    // With no callback the argument is left out: a wrapper around an empty std::function would
    // throw when called.
    if (onAccept) {
        UiValueCallback cb = [onAccept = std::move(onAccept)](const QVariant &v) { onAccept(v.toString()); };
        args.insert(keyboard_sheet::argOnAccept, QVariant::fromValue(std::move(cb)));
    }
    // Not awaited: the sheet reports through onAccept.
    ui_port::get().showBottomSheet(keyboard_sheet::name, args);
}
