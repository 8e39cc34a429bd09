/*
 * Turns key presses into edits at the end of the text, or into a change of shift or language. The
 * shift flag is kept twice: isShift picks which of a key's two texts is typed, the copy in
 * layoutKeys picks the rows drawn, so both must change together. Accept and close take the same
 * step here and leave the text as it is.
 */
#include "core/controllers/keyboard_controllers/keyboard_controller.h"

#include "core/app/ui_port.h"

namespace {
void closeSheet()
{
    if (ui_port::isInstalled() && ui_port::get().isBottomSheetOpen())
        ui_port::get().closeBottomSheet();
}
} // namespace

void KeyboardController::onInitState()
{
    isShift = false;
    layoutKeys.update([](CustomLayoutKeys &k) { k.isShift = false; });
}

void KeyboardController::onKeyPress(const KeyboardKey &key)
{
    using Action = KeyboardKey::Action;
    switch (key.action) {
    case Action::Text:
    case Action::Space:
        text = text() + (isShift() ? key.capsText : key.text);
        break;
    case Action::Backspace:
        // One UTF-16 unit: a key that typed two code points takes two presses.
        if (!text().isEmpty())
            text = text().chopped(1);
        break;
    case Action::Return:
        text = text() + QLatin1Char('\n');
        break;
    case Action::Shift: {
        // Shift stays on after a typed key, until it is pressed again or the state is reset.
        const bool on = !isShift();
        isShift = on;
        layoutKeys.update([on](CustomLayoutKeys &k) { k.isShift = on; });
        break;
    }
    case Action::SwitchLanguage:
        onSwitchLanguage();
        break;
    }
}

void KeyboardController::onSwitchLanguage()
{
    layoutKeys.update([](CustomLayoutKeys &k) { k.switchLanguage(); });
}

void KeyboardController::onAcceptPressed()
{
    closeSheet();
}

void KeyboardController::onClosePressed()
{
    closeSheet();
}

const KeyboardLayout &KeyboardController::activeLayout(bool isNumeric) const
{
    return isNumeric ? CustomLayoutKeys::numericLayout() : layoutKeys().activeLayout();
}
